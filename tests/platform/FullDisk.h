// Writes that fail as on a full disk, and programs run under a time limit, for the tests of what a
// program leaves behind when it cannot write.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quibtest {

enum class FullDisk {
    // A full tmpfs over the folder, in a mount namespace of the child's own: needs the right to
    // mount (root); the mount goes with the child.
    Tmpfs,
    // No file anywhere may grow past its first byte (RLIMIT_FSIZE, with SIGXFSZ ignored, so a
    // write fails as on a full disk instead of ending the process): the stand-in where nothing
    // can be mounted.
    FileSizeLimit,
};

// The child's answer when it cannot make the disk full (no right to mount).
inline constexpr int kCannotFillDisk = 77;

// Runs body in a child with a time limit (RunInChild) where writes into folder fail. The files
// (name in folder, contents) are put in the folder first, before it is full. body's result, -1
// when the child was killed, kCannotFillDisk as above.
int RunWithFullDisk(FullDisk how, const std::string& folder,
                    const std::vector<std::pair<std::string, std::string>>& files,
                    const std::function<int()>& body, unsigned limitSeconds = 30);

struct ProgramRun {
    int exitCode = -1;  // -1: killed, or ended by a signal
    std::string err;    // its standard error
};

// Runs a program (argv[0] is its path) with its standard output thrown away, and waits for it;
// it is killed when it runs longer than limitSeconds.
ProgramRun RunProgram(const std::vector<std::string>& argv, unsigned limitSeconds = 30);

// The names in a folder, sorted ("." and ".." left out).
std::vector<std::string> FolderNames(const std::string& folder);

}  // namespace quibtest
