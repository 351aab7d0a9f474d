/*
 * Runs test code in a child process where writes fail for lack of room, and runs whole programs
 * while collecting their standard error. For the full disk, the child first prepares the folder,
 * then puts the files in, and only then takes the room away, so that body alone meets the failure.
 * The mount, the signal setting and the size limit are made inside the child and do not touch the
 * test process.
 */
#include "FullDisk.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "InChild.h"

namespace quibtest {

namespace {

bool PutFile(const std::string& path, const std::string& contents) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // A short write counts as a failure too. The result is kept until after close, so the
    // descriptor is closed either way and an error reported by close is not missed.
    const bool ok = write(fd, contents.data(), contents.size()) ==
                    static_cast<ssize_t>(contents.size());
    return close(fd) == 0 && ok;
}

// Writes into the folder until the file system says it is full.
bool Fill(const std::string& folder) {
    const int fd = open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                        0644);
    if (fd < 0) return false;
    static const char block[4096] = {};
    // A write that fits only in part returns a positive count and the loop goes on; the next one
    // finds no room. Errors other than ENOSPC make the result false.
    for (;;) {
        if (write(fd, block, sizeof block) < 0) {
            const bool full = errno == ENOSPC;
            close(fd);
            return full;
        }
    }
}

}  // namespace

int RunWithFullDisk(FullDisk how, const std::string& folder,
                    const std::vector<std::pair<std::string, std::string>>& files,
                    const std::function<int()>& body, unsigned limitSeconds) {
    return RunInChild(
        [&] {
            if (how == FullDisk::Tmpfs) {
                // A mount of the child's own: nothing of it reaches the rest of the machine.
                if (unshare(CLONE_NEWNS) != 0 ||
                    mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                    mount("quib-full", folder.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0)
                    return kCannotFillDisk;
            }
            // Must come before the filling or the limit: afterwards these writes would fail
            // themselves.
            for (const auto& [name, contents] : files)
                if (!PutFile(folder + "/" + name, contents)) return kCannotFillDisk;
            if (how == FullDisk::Tmpfs) {
                if (!Fill(folder)) return kCannotFillDisk;
            } else {
                // Ignored before the limit is set, because the signal's default action would end
                // the child at the first write past it.
                signal(SIGXFSZ, SIG_IGN);
                const rlimit one{1, 1};
                if (setrlimit(RLIMIT_FSIZE, &one) != 0) return kCannotFillDisk;
            }
            return body();
        },
        limitSeconds);
}

ProgramRun RunProgram(const std::vector<std::string>& argv, unsigned limitSeconds) {
    ProgramRun run;
    int err[2];
    // Close-on-exec keeps the pipe's own descriptors out of the program; the copies dup2 makes as
    // 1 and 2 do not carry the flag and stay open.
    if (pipe2(err, O_CLOEXEC) != 0) return run;
    const pid_t pid = fork();
    if (pid < 0) {
        close(err[0]);
        close(err[1]);
        return run;
    }
    if (pid == 0) {
        // The alarm stays through exec: a program that blocks is ended, and so is one whose
        // parent has gone.
        signal(SIGALRM, SIG_DFL);
        alarm(limitSeconds);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(err[1], 2);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 1);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails, so a program that cannot be started gives exit code 127.
        _exit(127);
    }
    // The parent's write end has to go, or the read below would never see the end of the output.
    close(err[1]);
    char buffer[4096];
    // Reads to the end before waiting: a program that writes more than the pipe holds would
    // otherwise block while the parent waits for its exit.
    for (;;) {
        const ssize_t got = read(err[0], buffer, sizeof buffer);
        if (got > 0) {
            run.err.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    close(err[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return run;
    // An end by signal, such as the alarm's, has no exit status and becomes -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list, the same as an empty folder.
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    // readdir promises no order, so sorting lets tests compare the list directly.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace quibtest
