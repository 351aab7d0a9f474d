// The reference photographs held as bitmap resources of the program.
#pragma once

#include <quibres.h>

// NULL with a count of 0 when the program was built without the photographs.
extern const QuibBitmapResource* const g_bitmaps;
extern const int g_bitmapCount;
