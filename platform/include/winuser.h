// Windows, messages, dialogs, menus, icons and input: the window-layer subset the viewer and the
// framework use. Values are the usual numeric ones, so code written against them behaves alike.
#pragma once

#include <quibres.h>
#include <wintypes.h>

#pragma GCC visibility push(default)  // the library exports what this header declares

// ---- Messages ----
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_GETMINMAXINFO 0x0024
#define WM_ICONERASEBKGND 0x0027
#define WM_NEXTDLGCTL 0x0028
#define WM_DRAWITEM 0x002B
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_QUERYDRAGICON 0x0037
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_CONTEXTMENU 0x007B
#define WM_GETICON 0x007F
#define WM_SETICON 0x0080
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
// The two ends of the keyboard block double as inclusive limits for the filterMin and filterMax of
// GetMessageA and PeekMessageA, so WM_KEYFIRST has to equal the lowest key message.
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
// The upper limit lies above WM_SYSCHAR (0x0106), so a range test also accepts numbers that have
// no name here. A switch on the named messages still needs a default case.
#define WM_KEYLAST 0x0109
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
// The system's internal timer (caret blinking and the like); the framework's idle logic skips it.
#define WM_SYSTIMER 0x0118
#define WM_MENUSELECT 0x011F
#define WM_ENTERIDLE 0x0121
// The seven colour requests are consecutive, 0x0132 to 0x0138, so a handler can test the range or
// index by difference: WM_CTLCOLORSTATIC - WM_CTLCOLORMSGBOX is 6. Keep them in this order.
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
// Each button takes three numbers in the order down, up, double click: left 1 to 3, right 4 to 6.
// The middle button's third number, 0x0209, appears here just as WM_MOUSELAST.
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MOUSELAST 0x0209
#define WM_CAPTURECHANGED 0x0215
#define WM_ENTERSIZEMOVE 0x0231
#define WM_EXITSIZEMOVE 0x0232
// Numbers from here up belong to the window class, so one value can mean different things in two
// classes. The dialog class uses the first two itself (DM_GETDEFID, DM_SETDEFID); a dialog's
// private messages have to start higher.
#define WM_USER 0x0400
#define WM_APP 0x8000

// Dialog and control messages.
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
// Goes in the high word of the DM_GETDEFID result, with the button id in the low word: id 1 gives
// 0x534B0001. The marker tells a real answer from the 0 of a window that does not know the
// message.
#define DC_HASDEFID 0x534B
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
// The notification code travels in the high word of WM_COMMAND's wParam. As it is 0, wParam of a
// click equals the bare control id, just like a menu command; a non-zero lParam (the control's
// window) tells them apart.
#define BN_CLICKED 0
#define BST_UNCHECKED 0
#define BST_CHECKED 1
// Pushed and focus are separate bits on top of the check state, so a BM_GETSTATE result of 5 means
// checked and pushed. Mask before comparing with BST_CHECKED.
#define BST_PUSHED 4
#define BST_FOCUS 8

// WM_GETDLGCODE results.
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
// The same bit as DLGC_WANTALLKEYS under a second name; the two answers cannot be told apart.
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// WM_ACTIVATE states.
#define WA_INACTIVE 0
// Both this and WA_CLICKACTIVE mean that the window became active, so test for "not WA_INACTIVE"
// rather than for equality with WA_ACTIVE. The state is in the low word of wParam.
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// WM_SIZE kinds.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// ---- Window styles ----
#define WS_OVERLAPPED 0x00000000L
// This is bit 31, and LONG is 32 bits wide (LOGFONTA's size assertion depends on it). A popup's
// style held in a LONG, as in CREATESTRUCTA or from GetWindowLongA, is therefore negative; convert
// it to DWORD before comparing or widening it.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// Two bits, WS_BORDER and WS_DLGFRAME together. A test for a caption must compare the masked value
// with WS_CAPTION: a window with WS_BORDER alone leaves 0x00800000, which is non-zero but no
// caption.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
// WS_GROUP and WS_TABSTOP share their bits with WS_MINIMIZEBOX and WS_MAXIMIZEBOX. Controls read
// them as keyboard navigation and framed top-level windows as caption buttons, so look at WS_CHILD
// before interpreting them.
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_TILED WS_OVERLAPPED
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
// Comes to 0x00CF0000. WS_OVERLAPPED adds no bit, so an overlapped window is recognised by having
// neither WS_POPUP nor WS_CHILD.
#define WS_OVERLAPPEDWINDOW \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD

// Extended styles live in a word of their own, and their numbers overlap the ordinary ones:
// WS_EX_CONTROLPARENT equals WS_TABSTOP. A value passed in the wrong parameter compiles and
// silently means something else.
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTEXTHELP 0x00000400L
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_STATICEDGE 0x00020000L
#define WS_EX_APPWINDOW 0x00040000L

// The low 16 bits of a style belong to the window class, so DS_, SS_ and BS_ values reuse the same
// numbers. 0x0080 is DS_MODALFRAME on a dialog, SS_NOPREFIX on a static and BS_BITMAP on a button.
#define DS_ABSALIGN 0x0001L
#define DS_SYSMODAL 0x0002L
#define DS_3DLOOK 0x0004L
#define DS_FIXEDSYS 0x0008L
#define DS_NOFAILCREATE 0x0010L
#define DS_LOCALEDIT 0x0020L
#define DS_SETFONT 0x0040L
#define DS_MODALFRAME 0x0080L
#define DS_NOIDLEMSG 0x0100L
#define DS_SETFOREGROUND 0x0200L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L

// The kinds up to SS_ETCHEDHORZ are numbers, not flags. SS_ICON is 3, so testing it for the
// SS_CENTER bit would succeed; mask with SS_TYPEMASK first, then compare. The values from
// SS_NOPREFIX on are real flags outside the mask.
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_ICON 0x00000003L
#define SS_BLACKRECT 0x00000004L
#define SS_GRAYRECT 0x00000005L
#define SS_WHITERECT 0x00000006L
#define SS_BLACKFRAME 0x00000007L
#define SS_GRAYFRAME 0x00000008L
#define SS_WHITEFRAME 0x00000009L
#define SS_SIMPLE 0x0000000BL
#define SS_LEFTNOWORDWRAP 0x0000000CL
#define SS_BITMAP 0x0000000EL
#define SS_ETCHEDHORZ 0x00000010L
#define SS_TYPEMASK 0x0000001FL
#define SS_NOPREFIX 0x00000080L
#define SS_NOTIFY 0x00000100L
#define SS_CENTERIMAGE 0x00000200L
#define SS_SUNKEN 0x00001000L

// Button kinds are numbers in the low four bits. BS_AUTORADIOBUTTON (9) contains the bit of
// BS_DEFPUSHBUTTON (1), so a plain bit test would take a radio button for a default push button;
// compare after masking with BS_TYPEMASK.
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_RADIOBUTTON 0x00000004L
#define BS_3STATE 0x00000005L
#define BS_AUTO3STATE 0x00000006L
#define BS_GROUPBOX 0x00000007L
#define BS_USERBUTTON 0x00000008L
#define BS_AUTORADIOBUTTON 0x00000009L
#define BS_OWNERDRAW 0x0000000BL
#define BS_TYPEMASK 0x0000000FL
#define BS_LEFTTEXT 0x00000020L
#define BS_TEXT 0x00000000L
#define BS_ICON 0x00000040L
#define BS_BITMAP 0x00000080L
#define BS_FLAT 0x00008000L

// Window class styles.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_SAVEBITS 0x0800

// The smallest int, chosen so that it cannot be mistaken for a real coordinate. Check for it
// before doing arithmetic on a position or size, since adding a negative offset would overflow.
#define CW_USEDEFAULT ((int)0x80000000)

// ---- ShowWindow ----
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// SetWindowPos.
#define SWP_NOSIZE 0x0001
// These flags switch parts of SetWindowPos off, so flags of 0 moves, resizes, reorders and
// activates. SWP_NOMOVE | SWP_NOSIZE (3) makes the call ignore x, y, cx and cy.
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOOWNERZORDER 0x0200
// The four HWND_ values are positions for SetWindowPos's insertAfter and not windows. HWND_TOP is
// the null handle, so passing null there asks for the top of the order unless SWP_NOZORDER is set.
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)

// ---- System commands ----
#define SC_SIZE 0xF000
// In WM_SYSCOMMAND the low four bits of wParam are reserved for the system. Mask with 0xFFF0
// before comparing: 0xF012 & 0xFFF0 gives SC_MOVE.
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130
#define SC_ICON SC_MINIMIZE
#define SC_ZOOM SC_MAXIMIZE

// ---- Menus ----
#define MF_STRING 0x00000000L
// The zero-valued flags name defaults and cannot be tested with "&". An item is enabled when both
// MF_GRAYED and MF_DISABLED are clear.
#define MF_ENABLED 0x00000000L
#define MF_UNCHECKED 0x00000000L
#define MF_BYCOMMAND 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_BITMAP 0x00000004L
#define MF_CHECKED 0x00000008L
// With this flag AppendMenuA's idNewItem carries a submenu handle in place of a command id, which
// is why that parameter is a UINT_PTR.
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_HILITE 0x00000080L
#define MF_OWNERDRAW 0x00000100L
// Without this bit a lookup goes by command id, as MF_BYCOMMAND is 0. Passing index 2 with flags 0
// therefore searches for the item whose id is 2, not for the third item.
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_DEFAULT 0x00001000L

#define TPM_LEFTBUTTON 0x0000L
#define TPM_LEFTALIGN 0x0000L
#define TPM_TOPALIGN 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L

// ---- Virtual keys ----
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
// The Alt key. VK_SHIFT, VK_CONTROL and VK_MENU stand for either side; the codes from VK_LSHIFT on
// name one side each.
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
// The ten keypad digits are consecutive, and just the ends are named: digit 5 is VK_NUMPAD0 + 5,
// or 0x65. The main row's digits and the letters have no names because their codes are the ASCII
// values of '0' to '9' and 'A' to 'Z'.
#define VK_NUMPAD0 0x60
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5

// ---- Dialog results and message boxes ----
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9
#ifndef IDC_STATIC
// Guarded so that a resource header that defined it first keeps its definition. Many controls of
// one dialog may share this id, so GetDlgItem cannot single one out by it.
#define IDC_STATIC (-1)
#endif

#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_ICONHAND 0x00000010L
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L
// The low four bits hold the button set and the next four the icon, each a number.
// MB_ICONEXCLAMATION (0x30) contains the bits of both MB_ICONHAND and MB_ICONQUESTION, so mask
// with MB_ICONMASK and compare for equality.
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L

// ---- Icons ----
#define ICON_SMALL 0
#define ICON_BIG 1
// MAKEINTRESOURCE puts the number into a string pointer. Such a name must not be read or printed
// as text before it is known to be a real string.
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

// LoadImage (implemented with GDI's bitmap reader).
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x00000000
#define LR_MONOCHROME 0x00000001
// Changes what LoadImageA's name means: a file path instead of a resource name.
#define LR_LOADFROMFILE 0x00000010
#define LR_LOADTRANSPARENT 0x00000020
#define LR_DEFAULTSIZE 0x00000040
#define LR_CREATEDIBSECTION 0x00002000
#define LR_SHARED 0x00008000

// ---- System metrics and colours ----
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CXMAXIMIZED 61
#define SM_CYMAXIMIZED 62
#define SM_CXFIXEDFRAME SM_CXDLGFRAME
#define SM_CYFIXEDFRAME SM_CYDLGFRAME
#define SM_CXSIZEFRAME SM_CXFRAME
#define SM_CYSIZEFRAME SM_CYFRAME

// These are indices for GetSysColor, not colours. Several names share an index, so a switch
// listing both COLOR_DESKTOP and COLOR_BACKGROUND does not compile.
#define COLOR_DESKTOP 1
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_3DFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_3DSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22

// ---- Window data indices ----
#define GWLP_WNDPROC (-4)
// Negative indices select the window's built-in values, while indices from 0 up are byte offsets
// into its extra bytes.
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_USERDATA (-21)
#define DWLP_MSGRESULT 0
// The dialog slots are byte offsets spaced for 8-byte values: 0, 8 and 16. Code with literal
// 32-bit offsets (4 and 8) would hit the wrong slot, so use the names, and use the LongPtr calls,
// which carry the full width.
#define DWLP_DLGPROC 8
#define DWLP_USER 16

#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

// PeekMessage.
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// ---- Structures ----
struct MSG {
    // Null for messages that belong to no window, such as WM_QUIT, so a loop should not assume a
    // window here.
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

// Filled by BeginPaint and handed back unchanged to EndPaint; hdc is for use between the two
// calls.
struct PAINTSTRUCT {
    HDC hdc;
    // Non-zero when the background still has to be erased by the painting code.
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    // By the usual convention this may also be a system colour index plus one cast to HBRUSH, for
    // example COLOR_WINDOW + 1 = 6. The added one keeps 0 free to mean no background brush.
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
typedef WNDCLASSA WNDCLASS;

// What WM_NCCREATE and WM_CREATE receive through lParam. The geometry stands in the reverse of
// CreateWindowExA's order (cy, cx, y, x), so a positional initialiser is easy to get wrong.
struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    // For a child window this is the control id cast to a handle, matching CreateWindowExA's
    // menuOrId.
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
typedef CREATESTRUCTA CREATESTRUCT;
typedef CREATESTRUCTA* LPCREATESTRUCT;

// Dialog templates are the resource table's records (quibres.h), not packed binary data.
typedef QuibDialogTemplate DLGTEMPLATE;
typedef const DLGTEMPLATE* LPCDLGTEMPLATEA;
typedef LPCDLGTEMPLATEA LPCDLGTEMPLATE;

extern "C" {

// ---- Window classes and windows ----
ATOM RegisterClassA(const WNDCLASSA* wndClass);
BOOL GetClassInfoA(HINSTANCE hInstance, LPCSTR className, WNDCLASSA* out);
int GetClassNameA(HWND hWnd, LPSTR name, int size);
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menuOrId, HINSTANCE hInstance,
                     LPVOID param);
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
BOOL IsWindowVisible(HWND hWnd);
BOOL IsWindowEnabled(HWND hWnd);
// The result tells whether the window was disabled before, not whether the call succeeded.
// ShowWindow likewise answers with the earlier visibility.
BOOL EnableWindow(HWND hWnd, BOOL enable);
BOOL ShowWindow(HWND hWnd, int cmdShow);
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);
BOOL IsChild(HWND parent, HWND hWnd);
HWND GetParent(HWND hWnd);
HWND GetWindow(HWND hWnd, UINT cmd);
LONG_PTR GetWindowLongPtrA(HWND hWnd, int index);
// Returns the previous value, so 0 may be either an old zero or a failure; call SetLastError(0)
// first and look at GetLastError to tell. For GWLP_WNDPROC the result is the procedure to keep for
// CallWindowProcA.
LONG_PTR SetWindowLongPtrA(HWND hWnd, int index, LONG_PTR value);
// The result has 32 bits, enough for styles and ids; a pointer or handle would lose its upper
// half. Use GetWindowLongPtrA for those.
LONG GetWindowLongA(HWND hWnd, int index);
BOOL SetWindowTextA(HWND hWnd, LPCSTR text);
// size counts the terminating zero, whereas GetWindowTextLengthA does not, so a buffer needs the
// length plus one.
int GetWindowTextA(HWND hWnd, LPSTR text, int size);
int GetWindowTextLengthA(HWND hWnd);

// Geometry. A top-level window's frame belongs to the window manager: its window rectangle is
// its client area on the screen.
BOOL GetClientRect(HWND hWnd, LPRECT rect);
BOOL GetWindowRect(HWND hWnd, LPRECT rect);
BOOL ClientToScreen(HWND hWnd, LPPOINT point);
BOOL ScreenToClient(HWND hWnd, LPPOINT point);
BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);

// Focus and activation.
HWND SetFocus(HWND hWnd);
HWND GetFocus();
// The mouse: while a window holds the capture, every mouse message goes to it.
HWND SetCapture(HWND hWnd);
HWND GetCapture();
BOOL ReleaseCapture();
HWND GetActiveWindow();

// Painting.
BOOL InvalidateRect(HWND hWnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hWnd, const RECT* rect);
// Ask before BeginPaint, because BeginPaint validates the update region and leaves nothing to
// report.
BOOL GetUpdateRect(HWND hWnd, LPRECT rect, BOOL erase);
BOOL UpdateWindow(HWND hWnd);
// Also validates the region. A WM_PAINT handler that neither calls this nor ValidateRect leaves
// the region dirty, and WM_PAINT keeps coming.
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* paint);
DWORD GetSysColor(int index);

// ---- Messages ----
LRESULT DefWindowProcA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(WNDPROC proc, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Returns before the message is handled, unlike SendMessageA, so lParam must not point to the
// caller's local variables.
BOOL PostMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
BOOL PeekMessageA(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Gives 0 for WM_QUIT but can give -1 on an error, which is also true in a condition; loop while
// the result is above 0.
BOOL GetMessageA(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax);
// Leaves msg as it is and queues a separate character message for a key press. Call it before
// DispatchMessageA.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);

// ---- Keyboard ----
// Bit 15: the key is down now; bit 0: the key went down since the previous query of that key.
SHORT GetAsyncKeyState(int vKey);
// The key's state as of the last key message taken from the queue (bit 15 down, bit 0 toggled).
SHORT GetKeyState(int vKey);

// ---- Dialogs ----
HWND CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA dlgTemplate, HWND owner,
                                DLGPROC dialogProc, LPARAM initParam);
HWND CreateDialogParamA(HINSTANCE hInstance, LPCSTR templateName, HWND owner, DLGPROC dialogProc,
                        LPARAM initParam);
INT_PTR DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA dlgTemplate, HWND owner,
                                DLGPROC dialogProc, LPARAM initParam);
// For modal dialogs: it records the result and the dialog ends once its procedure has returned, so
// code after the call still runs. A modeless dialog is closed with DestroyWindow.
BOOL EndDialog(HWND hDlg, INT_PTR result);
LRESULT DefDlgProcA(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
// When it returns non-zero the message has been dealt with; translating and dispatching it again
// would handle it twice.
BOOL IsDialogMessageA(HWND hDlg, LPMSG msg);
HWND GetDlgItem(HWND hDlg, int id);
int GetDlgCtrlID(HWND hWnd);
HWND GetNextDlgTabItem(HWND hDlg, HWND control, BOOL previous);
// Converts dialog units in place: a horizontal unit is a quarter of the font's average width and a
// vertical one an eighth of its height. With an 8 by 16 font, 50 by 14 units become 100 by 28
// pixels.
BOOL MapDialogRect(HWND hDlg, LPRECT rect);
LONG GetDialogBaseUnits();

// ---- Message boxes ----
// Modal, owner disabled while it runs. Answers IDOK (the only button offered).
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// ---- Menus ----
HMENU GetSystemMenu(HWND hWnd, BOOL revert);
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU hMenu);
BOOL AppendMenuA(HMENU hMenu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
int GetMenuItemCount(HMENU hMenu);
UINT GetMenuItemID(HMENU hMenu, int pos);
int GetMenuStringA(HMENU hMenu, UINT idItem, LPSTR text, int size, UINT flags);
// A missing item gives (UINT)-1, which has all flag bits set, so check for it before testing
// MF_CHECKED or MF_GRAYED.
UINT GetMenuState(HMENU hMenu, UINT idItem, UINT flags);
BOOL IsMenu(HMENU hMenu);
// Shows the menu as a popup and tracks it (drawn by the popup handler the platform installs).
// With TPM_RETURNCMD the chosen id is returned; otherwise it is posted to owner as WM_COMMAND
// (WM_SYSCOMMAND for a system menu) and the result is non-zero when an item was chosen.
BOOL TrackPopupMenu(HMENU hMenu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* rect);

// ---- Icons, resources, metrics ----
HICON LoadIconA(HINSTANCE hInstance, LPCSTR name);
BOOL DrawIcon(HDC hdc, int x, int y, HICON hIcon);
HANDLE LoadImageA(HINSTANCE hInstance, LPCSTR name, UINT type, int cx, int cy, UINT flags);
int LoadStringA(HINSTANCE hInstance, UINT id, LPSTR buffer, int size);
int GetSystemMetrics(int index);

// ---- Rectangles ----
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
// Moves all four edges, so dx = 2 widens the rectangle by 4; negative values shrink it.
BOOL InflateRect(LPRECT rect, int dx, int dy);
// FALSE means no overlap, and dst is then set empty.
BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b);
BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b);
// The right and bottom edges lie outside: (0, 0, 10, 10) contains (9, 9) but not (10, 5).
BOOL PtInRect(const RECT* rect, POINT pt);

}  // extern "C"

// Names without the character-set suffix.
#define RegisterClass RegisterClassA
// Being macros, these names are replaced wherever they occur, class members included. A method
// called GetMessage becomes GetMessageA in sources that include this header and keeps its name
// elsewhere, which can end in a link error.
#define GetClassInfo GetClassInfoA
#define GetClassName GetClassNameA
#define CreateWindowEx CreateWindowExA
// A macro that supplies an extended style of 0, so there is no CreateWindowA function whose
// address could be taken.
#define CreateWindowA(cls, name, style, x, y, w, h, parent, menu, inst, param) \
    CreateWindowExA(0, cls, name, style, x, y, w, h, parent, menu, inst, param)
#define CreateWindow CreateWindowA
#define GetWindowLongPtr GetWindowLongPtrA
#define SetWindowLongPtr SetWindowLongPtrA
#define GetWindowLong GetWindowLongA
#define SetWindowText SetWindowTextA
#define GetWindowText GetWindowTextA
#define GetWindowTextLength GetWindowTextLengthA
#define DefWindowProc DefWindowProcA
#define CallWindowProc CallWindowProcA
#define SendMessage SendMessageA
#define PostMessage PostMessageA
#define PeekMessage PeekMessageA
#define GetMessage GetMessageA
#define DispatchMessage DispatchMessageA
#define CreateDialogIndirectParam CreateDialogIndirectParamA
#define CreateDialogParam CreateDialogParamA
#define CreateDialogA(inst, name, owner, proc) CreateDialogParamA(inst, name, owner, proc, 0)
#define CreateDialog CreateDialogA
#define DialogBoxIndirectParam DialogBoxIndirectParamA
#define DefDlgProc DefDlgProcA
#define IsDialogMessage IsDialogMessageA
#define MessageBox MessageBoxA
#define AppendMenu AppendMenuA
#define GetMenuString GetMenuStringA
#define LoadIcon LoadIconA
#define LoadImage LoadImageA
#define LoadString LoadStringA

#pragma GCC visibility pop
