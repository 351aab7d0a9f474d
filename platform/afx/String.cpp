// CString's out-of-line operations.
#include <afxwin.h>

BOOL CString::LoadStringA(UINT id) {
    const char* text = QuibFindString(id);
    // An unknown ID empties the string, so no old text remains.
    m_text = text ? text : "";
    return text ? TRUE : FALSE;
}
