#include "app/IconPlacement.h"

// int arithmetic: the division truncates toward zero, also when the icon is the larger.
CPoint CentredIconOrigin(const CRect& rcClient, int cxIcon, int cyIcon)
{
    int x = (rcClient.Width() - cxIcon + 1) / 2;
    int y = (rcClient.Height() - cyIcon + 1) / 2;
    return CPoint(x, y);
}
