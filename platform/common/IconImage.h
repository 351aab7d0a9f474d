// Icons: the program's icon resources and the system's stock icons, as shared handles.
#pragma once

#include <quibres.h>
#include <wintypes.h>

namespace platform {

// LoadImage's icon case: the icon name from the program's resources (hInst non-null) or a stock
// icon (hInst null, IDI_*), choosing the image nearest cx x cy (0 x 0: the large size).
// Returns an HICON as a HANDLE, or null.
HANDLE LoadIconImage(HINSTANCE hInst, LPCSTR name, int cx, int cy, UINT flags);

// The image of icon nearest to size x size pixels, or null for a bad handle.
const QuibIconImage* IconImageForSize(HICON icon, int size);

}  // namespace platform
