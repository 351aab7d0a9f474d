// The framework's extensions: everything the viewer needs is in the core framework header.
#pragma once

#include <afxwin.h>
