// The desktop program's command line: it opens its window unless asked for its usage or version.
#pragma once

#include <string>

namespace viewer {

struct DesktopCommand {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    std::string text;  // what to print: the usage, the version line or why the line is refused
};

// Reads the arguments after the program's name. --help and -h ask for the usage, --version for
// the version; anything else is refused, as the program has no other options.
DesktopCommand ReadDesktopCommand(int argc, const char* const* argv);

}  // namespace viewer
