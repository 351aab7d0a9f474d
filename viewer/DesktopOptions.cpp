/*
 * Decides from the command line whether the program runs, prints a text and exits, or refuses. The
 * reader only fills in an action and a text; printing and the exit code are left to the caller.
 * The first argument settles the outcome, since every branch of the loop returns, so later ones
 * are never looked at.
 */
#include "viewer/DesktopOptions.h"

#include <string_view>

#include "quib/Version.h"

namespace viewer {

namespace {

constexpr const char kUsage[] =
    "Usage: quib [--help | --version]\n"
    "Quib shows a cylinder dressed by four reference photographs in a window of its own and\n"
    "lets you fly a camera around it with the keyboard.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "      --version  print the version and exit\n"
    "\n"
    "Keys: arrows turn and tilt the scene, Page Up and Page Down move forward and back, W and S\n"
    "right and left, A and D up and down, 0 to 4 choose the photographs, Escape quits. A\n"
    "right-click in the picture or Shift+F10 opens the window's menu (Move, Size, About).\n"
    "\n"
    "Environment:\n"
    "  QUIB_SCALE=N         show every window at N screen pixels per pixel (else GDK_SCALE,\n"
    "                       else the X resource Xft.dpi / 96)\n"
    "  QUIB_DEBUG_OUTPUT=1  write the program's diagnostic lines to standard error\n"
    "\n"
    "It needs a desktop (X11 or Wayland); quib-headless runs the same viewer without one.\n";

}  // namespace

DesktopCommand ReadDesktopCommand(int argc, const char* const* argv) {
    DesktopCommand command;
    for (int i = 1; i < argc; ++i) {
        // A string_view must not be built from a null pointer, so a null entry counts as an empty
        // argument and is refused below.
        const std::string_view arg = argv[i] ? argv[i] : "";
        if (arg == "--help" || arg == "-h") {
            command.action = DesktopCommand::Action::Help;
            command.text = kUsage;
            return command;
        }
        if (arg == "--version") {
            command.action = DesktopCommand::Action::Version;
            command.text = "quib " QUIB_VERSION "\n";
            return command;
        }
        command.action = DesktopCommand::Action::Refuse;
        // Taking substr(0, 1) also works for an empty argument, where arg[0] would not. So -x is
        // an unknown option, while foo and '' are unexpected arguments.
        command.text = "quib: " +
                       std::string(arg.substr(0, 1) == "-" ? "unknown option "
                                                           : "unexpected argument ") +
                       "'" + std::string(arg) + "'\nTry 'quib --help'.\n";
        return command;
    }
    // Reached only without arguments: the action keeps its default, Run, and the text stays empty.
    return command;
}

}  // namespace viewer
