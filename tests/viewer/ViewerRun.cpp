/*
 * Runs the viewer as a child process and turns what it leaves behind into values a test can
 * compare. RunViewer writes the script into the working folder, starts the program there and
 * gathers its standard error through a pipe into an Outcome, whose methods split that text afresh
 * on each call. The two readers bring PNG and BMP files to one layout, RGB rows from the top. An
 * uncreated folder, a hang or an unreadable picture is recorded with ADD_FAILURE, and the caller
 * still gets a value back.
 */
#include "ViewerRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <png.h>

namespace viewertest {

namespace {

// Cleared in the child before the run's own settings go in, so that a value exported in the
// tester's shell cannot change a run that did not ask for it.
const char* const kSettings[] = {
    "QUIB_DDRAW_HW_DEVICES", "QUIB_DDRAW_TEXTURE_FORMATS", "QUIB_DDRAW_FAIL",  "QUIB_D3DRM_FAIL",
    "QUIB_DDRAW_LOSE",       "QUIB_DDRAW_NO_MMX",          "QUIB_DDRAW_VIDMEM"};

// Each line keeps its newline, and an unfinished last line is kept without one: "a\nb" gives "a\n"
// and "b". Empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start + 1));
        start = end + 1;
    }
    return lines;
}

bool StartsWith(const std::string& s, const char* prefix) {
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// The threads a process has now, as the system lists them.
int ThreadsOf(pid_t pid) {
    // Stays 0 when the process has no listing to open, which leaves a running maximum unchanged.
    int n = 0;
    if (DIR* dir = opendir(("/proc/" + std::to_string(pid) + "/task").c_str())) {
        while (const dirent* e = readdir(dir)) n += e->d_name[0] != '.';
        closedir(dir);
    }
    return n;
}

}  // namespace

std::string NewFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quib-viewer-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary folder";
    return pattern;
}

std::vector<std::string> Outcome::DebugLines() const {
    std::vector<std::string> out;
    for (const std::string& line : Lines(err)) {
        // Matched from the first character, with case and the leading space as written.
        if (StartsWith(line, "D3Z:") || StartsWith(line, " D3z:") || StartsWith(line, "phase ") ||
            StartsWith(line, "ruzo:"))
            out.push_back(line);
    }
    return out;
}

std::vector<std::string> Outcome::MessageBoxes() const {
    std::vector<std::string> out;
    for (std::string line : Lines(err)) {
        // A line may follow a debugger text that did not end in a newline.
        size_t at = line.find("messagebox: ");
        if (at == std::string::npos) continue;
        line = line.substr(at + std::strlen("messagebox: "));
        // The caption ends at the first ": ", so the text may hold more of them: "messagebox:
        // Viewer: bad file: x" yields "bad file: x".
        size_t colon = line.find(": ");
        if (colon == std::string::npos) continue;
        std::string text = line.substr(colon + 2);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        out.push_back(text);
    }
    return out;
}

int Outcome::Count(const std::string& wanted) const {
    int n = 0;
    // Whole lines are compared, so the wanted text needs its trailing newline too.
    for (const std::string& line : DebugLines()) n += line == wanted;
    return n;
}

Outcome RunViewer(const Launch& run) {
    Outcome outcome;
    outcome.folder = run.folder.empty() ? NewFolder() : run.folder;
    const std::string scriptFile = outcome.folder + "/script.txt";
    // The temporary stream is closed at the end of this statement, so the script is on disk before
    // the child starts.
    std::ofstream(scriptFile) << run.script;

    std::vector<std::string> argv = {run.program.empty() ? QUIB_HEADLESS : run.program};
    argv.insert(argv.end(), run.args.begin(), run.args.end());
    argv.push_back("--script");
    argv.push_back(scriptFile);

    int errPipe[2];
    if (pipe(errPipe) != 0) {
        ADD_FAILURE() << "pipe";
        return outcome;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(errPipe[1], 2);
        close(errPipe[0]);
        close(errPipe[1]);
        // Done before execv, which searches no PATH: a relative program path is looked up from the
        // working folder.
        if (chdir(outcome.folder.c_str()) != 0) _exit(126);
        for (const char* name : kSettings) unsetenv(name);
        for (const auto& [name, value] : run.env) setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        // Last before execv, so a limit set here does not hamper the setup above, yet carries over
        // into the program.
        if (run.beforeStart) run.beforeStart();
        execv(args[0], args.data());
        // Reached only if execv fails. _exit skips the exit handlers and buffered output that the
        // child copied from the test process.
        _exit(127);
    }
    // While the parent held this end open, read would never report the end of the output.
    close(errPipe[1]);

    // Read until the program closes its end; a program that hangs is stopped after a minute.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    char buffer[65536];
    bool killed = false;
    for (;;) {
        pollfd p{errPipe[0], POLLIN, 0};
        // When threads are watched the wait is 5 ms, to sample their number often; otherwise
        // waking once a second is enough to check the deadline.
        const int ready = poll(&p, 1, run.watchThreads ? 5 : 1000);
        if (run.watchThreads) outcome.mostThreads = std::max(outcome.mostThreads, ThreadsOf(pid));
        if (ready > 0) {
            const ssize_t n = read(errPipe[0], buffer, sizeof(buffer));
            if (n <= 0) break;
            outcome.err.append(buffer, static_cast<size_t>(n));
        }
        // Checked after output as well as after a quiet wait, so a program that never stops
        // writing is also ended.
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
    }
    close(errPipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (killed) ADD_FAILURE() << "the viewer did not end within a minute";
    // Death by a signal is told apart as 128 plus its number: SIGKILL, 9, gives 137.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

// Packs the pixel as 0xRRGGBB. The position must lie inside the picture.
std::uint32_t Picture::At(int x, int y) const {
    const std::uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
}

Picture ReadPng(const std::string& file) {
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        ADD_FAILURE() << "cannot read " << file;
        return picture;
    }
    // Must be set before PNG_IMAGE_SIZE, which depends on it; libpng converts other pixel layouts
    // to this one.
    image.format = PNG_FORMAT_RGB;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
        ADD_FAILURE() << "cannot decode " << file;
        picture = Picture{};
    }
    return picture;
}

Picture ReadBmp24(const std::string& file) {
    Picture picture;
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 54) {
        ADD_FAILURE() << "cannot read " << file;
        return picture;
    }
    auto u32 = [&](size_t o) {
        return std::uint32_t(bytes[o]) | std::uint32_t(bytes[o + 1]) << 8 |
               std::uint32_t(bytes[o + 2]) << 16 | std::uint32_t(bytes[o + 3]) << 24;
    };
    const std::uint32_t offset = u32(10);
    picture.width = static_cast<int>(u32(18));
    picture.height = static_cast<int>(u32(22));
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, stored as 16.
    const size_t stride = (static_cast<size_t>(picture.width) * 3 + 3) & ~size_t(3);
    picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
    for (int y = 0; y < picture.height; y++) {
        // The file starts with the bottom row: at height 3, y = 0 reads the third stored row.
        const std::uint8_t* row = &bytes[offset + (picture.height - 1 - y) * stride];
        for (int x = 0; x < picture.width; x++) {
            std::uint8_t* out = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            out[0] = row[x * 3 + 2];
            out[1] = row[x * 3 + 1];
            out[2] = row[x * 3];
        }
    }
    return picture;
}

}  // namespace viewertest
