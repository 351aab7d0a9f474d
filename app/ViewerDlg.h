// The main window: a modeless dialog without controls whose client area is the 3D view. It also
// holds the whole scene: the camera, the reference-view texture coordinates, the textures and
// the Retained Mode objects of the renderer.
#pragma once

#include <afxwin.h>
#include <d3d.h>
#include <d3drm.h>

#include "res/resource.h"
#include "scene/ReferenceViews.h"
#include "textures/Texture.h"

class CViewerDlg : public CDialog {
public:
    CViewerDlg(CWnd* pParent = NULL);
    virtual ~CViewerDlg();

    enum { IDD = IDD_VIEWER_DIALOG };

    DECLARE_MESSAGE_MAP()

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void PostNcDestroy();
    virtual BOOL OnInitDialog();
    virtual void OnCancel();
    virtual void OnOK();

    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnMove(int x, int y);

public:
    // Camera (ViewerDlgCamera.cpp).
    void UpdateRotation();
    void RotatePoint(const Vec3& in, Vec3& out);
    void ProjectPoint(const Vec3& in, Vec3& out);

    // Reference-view texture coordinates (ViewerDlgScene.cpp): the tables below as the scene
    // library reads and writes them.
    void SetupScene();
    scene::TexTableView TexCoords();

    // The per-frame step (ViewerDlgTick.cpp).
    void Tick();

    // The frame (ViewerDlgFrame.cpp) and the renderer set-up that opens it (ViewerDlgRenderer.cpp).
    void RenderFrame();
    int SetupRenderer();  // 1: the frame goes on to draw; 0: a resize came meanwhile

    int m_bNeedSetup;
    double m_rot[3][3];
    double m_pitch;
    double m_roll;
    double m_yaw;
    double m_camX;
    double m_camY;
    double m_camZ;
    int m_width;
    int m_height;
    int m_texMode;
    double m_capU[4];
    double m_capV[4];
    double m_cylU[4][40][40];
    double m_cylV[4][40][40];
    double m_floorU[4][20][20];
    double m_floorV[4][20][20];
    Texture m_tex[4];
    IDirect3DRMFrame2* m_pScene;
    IDirect3DRMFrame2* m_pCamera;
    D3DMATERIAL m_bgMaterial;
    D3DMATERIALHANDLE m_hBgMaterial;
    IDirect3DMaterial2* m_pBgMaterial;
    HICON m_hIcon;
    // Whether the window's destruction deletes the object (PostNcDestroy). InitInstance clears
    // it while it creates the window, so that it alone deletes the object when Create fails.
    BOOL m_bAutoDelete;
};
