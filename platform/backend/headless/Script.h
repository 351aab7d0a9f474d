// The headless runner's script: one step a line, # starts a comment.
//
//   frames N               let N ticks that pass the focus test run
//   wait MS                let MS milliseconds of the runner's clock pass
//   key NAME down|up|tap   NAME: LEFT RIGHT UP DOWN PRIOR NEXT ESCAPE RETURN SPACE, A-Z, 0-9, 0xNN
//   focus on|off           the main window gets or loses the keyboard
//   resize W H             the window manager sizes the main window's client area
//   move X Y               ... moves it (client position on the screen)
//   minimize | maximize | restore | close    the frame's buttons
//   syscommand N           a system-menu command (decimal or 0x hex)
//   capture FILE           a PNG of the virtual screen
//   capture-client FILE    a PNG of the main window's client area
//   capture-active FILE    a PNG of the active window's client area (a dialog, a message box)
//   capture-window FILE    a PNG of the topmost shown window's client area (also a popup menu)
//
// Words are separated by blanks (spaces and tabs). A script is read as it comes: a UTF-8
// byte-order mark at its start is skipped, and CR, LF and CRLF each end a line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <wintypes.h>

#include "kernel/MessageText.h"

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

// Bounds on a script, in bytes: the whole of it, and one line without its line end.
inline constexpr std::size_t kMaxScriptBytes = 1024 * 1024;
inline constexpr std::size_t kMaxScriptLineBytes = 4096;

// Parses a script piece by piece as it is read, each line as soon as it ends, so that nothing
// larger than a line is held. Going over a bound is an error of the line where it happens.
class ScriptReader {
public:
    // The next piece of the text; false once an error has been found (the rest is ignored).
    bool Feed(std::string_view piece);
    // The steps, or the first error; after the last piece.
    ParseResult Finish();

private:
    void EndLine();
    void Fail(std::string message);

    ParseResult result_;
    std::string line_;
    int lineNumber_ = 0;  // of the last line ended
    std::size_t bytes_ = 0;
    std::size_t markBytes_ = 0;  // how much of a byte-order mark the text has begun with
    bool atStart_ = true;
    bool afterCr_ = false;
};

// A whole script's text.
ParseResult ParseScript(std::string_view text);

// Text quoted in a message, kept short and printable (kernel/MessageText.h).
using platform::kernel::Excerpt;
using platform::kernel::FileNameExcerpt;

// The virtual-key code of a key name; 0 when the name is unknown.
UINT KeyCodeFromName(const std::string& name);

}  // namespace platform::backend::headless
