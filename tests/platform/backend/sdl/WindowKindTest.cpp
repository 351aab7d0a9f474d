// Which SDL window each kind of top-level window becomes.
#include "backend/sdl/WindowKind.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

using platform::backend::TopLevelInfo;
using platform::backend::sdl::IsPopupMenu;
using platform::backend::sdl::SdlWindowFlags;

// Builds TopLevelInfo values from styles, extended styles and an owner, and checks what the
// backend derives from them: SDL window flags, whether the window is a popup menu or a dialog, and
// which functions and decorations its frame gets. No window is created, so the outcome rests on
// those values alone. The tables give each case a label, which is printed when it fails. The owner
// handle belongs to no real window; it just has to differ from null.
const HWND kOwner = reinterpret_cast<HWND>(0x40);

TopLevelInfo Info(DWORD style, DWORD exStyle, HWND owner) {
    TopLevelInfo info;
    info.style = style;
    info.exStyle = exStyle;
    info.owner = owner;
    return info;
}

// A flag in neither set goes unchecked: the topmost row, for one, says nothing about
// SDL_WINDOW_RESIZABLE.
struct KindCase {
    const char* what;
    TopLevelInfo info;
    Uint32 required;   // flags that must be set
    Uint32 forbidden;  // flags that must not be
    bool popupMenu;
};

// Either flag means a window without the usual frame, so rows for framed windows forbid both.
constexpr Uint32 kDecorationFlags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU;

// Filled at start-up through Info, so kOwner must be defined above it. An owner takes a window off
// the taskbar unless WS_EX_APPWINDOW is set, while the captioned tool window is kept off it even
// without an owner.
const KindCase kCases[] = {
    {"main window", Info(WS_OVERLAPPEDWINDOW | WS_VISIBLE | DS_SETFONT, WS_EX_APPWINDOW, nullptr),
     SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE,
     kDecorationFlags | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP, false},
    {"About box", Info(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, kOwner),
     SDL_WINDOW_HIDDEN | SDL_WINDOW_SKIP_TASKBAR, kDecorationFlags | SDL_WINDOW_RESIZABLE, false},
    {"message box without owner", Info(WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, nullptr),
     SDL_WINDOW_HIDDEN, kDecorationFlags | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SKIP_TASKBAR, false},
    {"owned window with a taskbar button", Info(WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW, kOwner),
     SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE, kDecorationFlags | SDL_WINDOW_SKIP_TASKBAR, false},
    {"system menu popup", Info(WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kOwner),
     SDL_WINDOW_HIDDEN | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR,
     SDL_WINDOW_RESIZABLE, true},
    {"captionless popup", Info(WS_POPUP | WS_BORDER, 0, nullptr),
     SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS, SDL_WINDOW_POPUP_MENU | SDL_WINDOW_RESIZABLE,
     false},
    {"tool window with a caption", Info(WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, nullptr),
     SDL_WINDOW_HIDDEN | SDL_WINDOW_UTILITY | SDL_WINDOW_SKIP_TASKBAR, kDecorationFlags, false},
    {"topmost", Info(WS_OVERLAPPEDWINDOW, WS_EX_TOPMOST, nullptr), SDL_WINDOW_ALWAYS_ON_TOP,
     kDecorationFlags, false},
};

TEST(WindowKindTest, FlagsFollowTheStyles) {
    for (const KindCase& c : kCases) {
        const Uint32 flags = SdlWindowFlags(c.info);
        // Comparing with the whole set demands every required bit; a test for non-zero would pass
        // with just one of them.
        EXPECT_EQ(flags & c.required, c.required) << c.what;
        EXPECT_EQ(flags & c.forbidden, 0u) << c.what;
        EXPECT_EQ(IsPopupMenu(c.info), c.popupMenu) << c.what;
    }
}

}  // namespace

namespace {

using platform::backend::sdl::FrameHints;

TEST(WindowKindTest, PopupsWithACaptionAreDialogs) {
    // The main window has a caption too, but lacks WS_POPUP.
    EXPECT_FALSE(platform::backend::sdl::IsDialogWindow(
        Info(WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW, nullptr)));
    EXPECT_TRUE(platform::backend::sdl::IsDialogWindow(
        Info(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, kOwner)));
    // An owner is not needed to be a dialog.
    EXPECT_TRUE(platform::backend::sdl::IsDialogWindow(
        Info(WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, nullptr)));
    EXPECT_FALSE(platform::backend::sdl::IsDialogWindow(
        Info(WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW, kOwner)));
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits have to be tested. One alone,
    // here or in the check above, is not a caption.
    EXPECT_FALSE(platform::backend::sdl::IsDialogWindow(Info(WS_POPUP | WS_DLGFRAME, 0, kOwner)));
}

// Unlike KindCase, both bit sets are exact: a button too many fails just as a missing one does.
struct FrameCase {
    const char* what;
    DWORD style;
    unsigned long functions;
    unsigned long decorations;
};

TEST(WindowKindTest, FrameButtonsFollowTheBoxes) {
    constexpr unsigned long kMove = FrameHints::kFunctionMove,
                            kResize = FrameHints::kFunctionResize,
                            kClose = FrameHints::kFunctionClose,
                            kMin = FrameHints::kFunctionMinimize,
                            kMax = FrameHints::kFunctionMaximize;
    constexpr unsigned long kBorder = FrameHints::kDecorBorder | FrameHints::kDecorTitle,
                            kSizing = FrameHints::kDecorResize, kMenu = FrameHints::kDecorMenu,
                            kMinBox = FrameHints::kDecorMinimize,
                            kMaxBox = FrameHints::kDecorMaximize;
    // The caption brings moving, border and title; WS_THICKFRAME brings resizing. Close and the
    // minimise and maximise buttons also depend on WS_SYSMENU: with both boxes but no system menu,
    // kMove and kBorder are all that remain.
    const FrameCase cases[] = {
        {"main window", WS_OVERLAPPEDWINDOW, kMove | kResize | kClose | kMin | kMax,
         kBorder | kSizing | kMenu | kMinBox | kMaxBox},
        {"About box", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, kMove | kClose,
         kBorder | kMenu},
        {"caption only", WS_POPUP | WS_CAPTION, kMove, kBorder},
        {"boxes without a system menu", WS_CAPTION | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, kMove,
         kBorder},
        {"sizing border, no boxes", WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
         kMove | kResize | kClose, kBorder | kSizing | kMenu},
        {"minimise box only", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, kMove | kClose | kMin,
         kBorder | kMenu | kMinBox},
    };
    for (const FrameCase& c : cases) {
        // Extended style and owner stay empty, so the differences between rows come from the style
        // alone.
        const FrameHints hints = platform::backend::sdl::FrameHintsFor(Info(c.style, 0, nullptr));
        EXPECT_EQ(hints.functions, c.functions) << c.what;
        EXPECT_EQ(hints.decorations, c.decorations) << c.what;
    }
}

}  // namespace
