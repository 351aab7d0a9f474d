// The headless runner's script: one step a line, # starts a comment.
//
//   frames N                 let N ticks that pass the focus test run
//   wait MS                  let MS milliseconds of the runner's clock pass
//   key NAME down|up|tap     NAME: LEFT RIGHT UP DOWN PRIOR NEXT ESCAPE RETURN SPACE, A-Z, 0-9,
//   0xNN focus on|off             the main window gets or loses the keyboard resize W H the window
//   manager sizes the main window's client area move X Y                 ... moves it (client
//   position on the screen) minimize | maximize | restore | close    the frame's buttons syscommand
//   N             a system-menu command (decimal or 0x hex) capture FILE             a PNG of the
//   virtual screen capture-client FILE      a PNG of the main window's client area capture-active
//   FILE      a PNG of the active window's client area (a dialog, a message box) capture-window
//   FILE      a PNG of the topmost shown window's client area (also a popup menu)
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <wintypes.h>

namespace platform::backend::headless {

enum class StepKind {
    Frames,
    Wait,
    Key,
    Focus,
    Resize,
    Move,
    Minimize,
    Maximize,
    Restore,
    Close,
    SysCommand,
    Capture,
    CaptureClient,
    CaptureActive,
    CaptureWindow
};

enum class KeyAction { Down, Up, Tap };

struct Step {
    StepKind kind{};
    int line = 0;       // 1-based line in the script
    long a = 0, b = 0;  // frames/wait count; resize W H; move X Y; syscommand id
    UINT vk = 0;
    KeyAction action = KeyAction::Tap;
    bool on = false;   // focus
    std::string file;  // captures
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// The steps of a script's text, or the first error with its line number.
struct ParseResult {
    std::vector<Step> steps;
    std::optional<ScriptError> error;
};
ParseResult ParseScript(const std::string& text);

// The virtual-key code of a key name; 0 when the name is unknown.
UINT KeyCodeFromName(const std::string& name);

}  // namespace platform::backend::headless
