// The two images of the icon IDR_MAINFRAME, large first.
#pragma once

#include <quibres.h>

extern const QuibIconImage g_mainIconImages[2];
