// A program on the headless backend, driven by a script:
//
//   NAME [--screen WxHxBPP] [--script FILE] [--realtime]
//   NAME --help | -h | --version
//
// --screen: the virtual screen (default 1280x1024x32; depth 8, 16, 24 or 32).
// --script: the steps to run (see Script.h), from a regular file; without one the script is
//           "frames 1".
// --realtime: pauses really pause; by default the clock is virtual and pauses cost nothing.
// --help, -h, --version: the usage or the version on standard output, exit code 0, no window.
// Option values are taken exactly as given: blanks around a value are part of it.
#pragma once

namespace platform::backend::headless {

// The program the runner runs, as its messages, its usage and its version line name it.
struct ProgramInfo {
    const char* name;
    const char* version;
};

// Reads the options and the script, installs the backend and the script runner and runs the
// framework's entry point. The program's exit code; 0 after --help or --version; 2 for a bad
// option, a script that cannot be read or parsed, a step that fails, or a step the program
// ended before.
int RunHeadless(int argc, char** argv, const ProgramInfo& program);

}  // namespace platform::backend::headless
