// One step of the viewer, run from the application's idle processing: keyboard, camera, frame.
#include "app/ViewerDlg.h"

void CViewerDlg::Tick()
{
    // Only the focused main window is driven. Without the focus, wait a little for the next
    // message instead of returning at once, so a window in the background does not spin.
    if (CWnd::FromHandle(::GetFocus()) != this) {
        ::MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
        return;
    }

    // Each key is read on every tick: held down now, or pressed since the last tick.
    if (::GetAsyncKeyState(VK_LEFT))
        m_yaw -= 0.05;
    if (::GetAsyncKeyState(VK_RIGHT))
        m_yaw += 0.05;
    if (::GetAsyncKeyState(VK_UP))
        m_pitch -= 0.05;
    if (::GetAsyncKeyState(VK_DOWN))
        m_pitch += 0.05;
    if (::GetAsyncKeyState(VK_NEXT))
        m_camY -= 1.0;
    if (::GetAsyncKeyState(VK_PRIOR))
        m_camY += 1.0;
    if (::GetAsyncKeyState('A'))
        m_camZ -= 1.0;
    if (::GetAsyncKeyState('D'))
        m_camZ += 1.0;
    if (::GetAsyncKeyState('S'))
        m_camX -= 1.0;
    if (::GetAsyncKeyState('W'))
        m_camX += 1.0;
    if (::GetAsyncKeyState('0'))
        m_texMode = 0;
    if (::GetAsyncKeyState('1'))
        m_texMode = 1;
    if (::GetAsyncKeyState('2'))
        m_texMode = 2;
    if (::GetAsyncKeyState('3'))
        m_texMode = 3;
    if (::GetAsyncKeyState('4'))
        m_texMode = 4;

    UpdateRotation();
    RenderFrame();

    Sleep(10);
}
