/*
 * Turns the command line into a command holding an action and the text to print with it; nothing
 * is printed here. The first argument alone decides the result, and with no arguments the action
 * stays Run with empty text. The usage is put together only when asked for, from fixed blocks
 * around one paragraph wrapped to a set width.
 */
#include "viewer/DesktopOptions.h"

#include <string_view>

#include "quib/Version.h"
#include "viewer/KeyBindings.h"

namespace viewer {

namespace {

constexpr const char kUsageHead[] =
    "Usage: quib [--help | --version]\n"
    "Quib shows a cylinder dressed by four reference photographs in a window of its own and\n"
    "lets you fly a camera around it with the keyboard.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "      --version  print the version and exit\n"
    "\n";

// Carries no line break of its own, because it is joined to the key sentence and wrapped with it.
constexpr const char kMenuSentence[] =
    "A right-click in the picture or Shift+F10 opens the window's menu (Move, Size, About).";

constexpr const char kUsageTail[] =
    "\n"
    "Environment:\n"
    "  QUIB_SCALE=N         show every window at N screen pixels per pixel (else GDK_SCALE,\n"
    "                       else the X resource Xft.dpi / 96)\n"
    "  QUIB_DEBUG_OUTPUT=1  write the program's diagnostic lines to standard error\n"
    "\n"
    "It needs a desktop (X11 or Wayland); quib-headless runs the same viewer without one.\n";

constexpr std::size_t kUsageColumns = 90;

// Words separated by single blanks, as many to a line as fit in `columns`.
std::string Wrap(std::string_view text, std::size_t columns) {
    std::string out, line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        // The 1 counts the joining blank: at 90 columns, a line of 84 takes a word of 5 but not
        // one of 6. A word longer than the width still goes out whole, on its own line.
        if (!line.empty() && line.size() + 1 + word.size() > columns) {
            out += line + "\n";
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
        // After the last word this passes the text's size, which ends the loop.
        start = end + 1;
    }
    if (!line.empty()) out += line + "\n";
    return out;
}

std::string Usage() {
    return kUsageHead + Wrap(UsageKeySentence() + " " + kMenuSentence, kUsageColumns) + kUsageTail;
}

}  // namespace

DesktopCommand ReadDesktopCommand(int argc, const char* const* argv) {
    DesktopCommand command;
    for (int i = 1; i < argc; ++i) {
        // A null entry is read as an empty argument, which is refused as unexpected.
        const std::string_view arg = argv[i] ? argv[i] : "";
        if (arg == "--help" || arg == "-h") {
            command.action = DesktopCommand::Action::Help;
            command.text = Usage();
            return command;
        }
        if (arg == "--version") {
            command.action = DesktopCommand::Action::Version;
            command.text = "quib " QUIB_VERSION "\n";
            return command;
        }
        command.action = DesktopCommand::Action::Refuse;
        command.text = "quib: " +
                       std::string(arg.substr(0, 1) == "-" ? "unknown option "
                                                           : "unexpected argument ") +
                       "'" + std::string(arg) + "'\nTry 'quib --help'.\n";
        return command;
    }
    return command;
}

}  // namespace viewer
