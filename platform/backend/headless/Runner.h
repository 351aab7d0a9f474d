// quib-headless: a program on the headless backend, driven by a script.
//
//   quib-headless [--screen WxHxBPP] [--script FILE] [--realtime]
//
// --screen: the virtual screen (default 1280x1024x32; depth 8, 16, 24 or 32).
// --script: the steps to run (see Script.h); without one the script is "frames 1".
// --realtime: pauses really pause; by default the clock is virtual and pauses cost nothing.
#pragma once

namespace platform::backend::headless {

// Reads the options and the script, installs the backend and the script runner and runs the
// framework's entry point. The program's exit code; 2 for a bad option or script line.
int RunHeadless(int argc, char** argv);

}  // namespace platform::backend::headless
