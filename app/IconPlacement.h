// Where the minimised main window draws its icon: centred in the client area, rounding the
// odd pixel toward the right and the bottom.
#pragma once

#include <afxwin.h>

CPoint CentredIconOrigin(const CRect& rcClient, int cxIcon, int cyIcon);
