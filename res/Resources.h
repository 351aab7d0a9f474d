// The program's resources, which its entry point registers before the framework starts.
#pragma once

#include <quibres.h>

extern const QuibResourceTable g_resources;
