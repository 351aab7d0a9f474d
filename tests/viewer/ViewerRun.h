// Runs the headless viewer as its own process with a script, driver settings and a working
// folder, and picks apart what it wrote: the debugger lines, the message boxes, the captures.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace viewertest {

using Settings = std::vector<std::pair<std::string, std::string>>;

struct Launch {
    Launch(std::string script_, std::vector<std::string> args_ = {}, Settings env_ = {},
           std::string folder_ = {}, std::string program_ = {})
        : script(std::move(script_)), args(std::move(args_)), env(std::move(env_)),
          folder(std::move(folder_)), program(std::move(program_)) {}

    std::string script;             // one step a line
    std::vector<std::string> args;  // e.g. --screen 640x480x8
    Settings env;                   // driver settings
    std::string folder;             // working folder; empty: a new one
    std::string program;            // empty: build/quib-headless
    // Run in the child just before the program starts (a resource limit, say).
    std::function<void()> beforeStart;
    bool watchThreads = false;  // count the program's threads as it runs
};

struct Outcome {
    int exitCode = -1;
    std::string err;      // standard error: debugger lines and message boxes
    std::string folder;   // where the captures went
    int mostThreads = 0;  // the most threads the program had at once (with watchThreads)
    // The rendering layer's debugger lines, in order, each with its newline.
    std::vector<std::string> DebugLines() const;
    // The texts of the message boxes, in order (caption dropped).
    std::vector<std::string> MessageBoxes() const;
    // How often a debugger line occurs.
    int Count(const std::string& line) const;
};

Outcome RunViewer(const Launch& run);

// A folder under the temporary folder, kept for the test's life.
std::string NewFolder();

// An RGB picture, three bytes a pixel, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    std::uint32_t At(int x, int y) const;
};
Picture ReadPng(const std::string& file);
// A BMP file as the photographs are (24 bits, bottom-up).
Picture ReadBmp24(const std::string& file);

}  // namespace viewertest
