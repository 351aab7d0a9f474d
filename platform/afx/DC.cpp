// Device context objects.
#include "afx/AfxState.h"

CDC::~CDC() = default;

BOOL CDC::DrawIcon(POINT point, HICON hIcon) { return ::DrawIcon(m_hDC, point.x, point.y, hIcon); }

CPaintDC::CPaintDC(CWnd* pWnd) {
    m_hWnd = pWnd ? pWnd->m_hWnd : nullptr;
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}

// EndPaint needs the window and m_ps that BeginPaint used, so both must stay unchanged until here.
CPaintDC::~CPaintDC() {
    ::EndPaint(m_hWnd, &m_ps);
    m_hDC = nullptr;
}
