#include "InChild.h"

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace quibtest {

int RunInChild(const std::function<int()>& body, unsigned limitSeconds) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // The alarm's default action ends the child; _exit leaves the parent's test state alone.
        signal(SIGALRM, SIG_DFL);
        alarm(limitSeconds);
        // An exception must not carry the child back into the tests.
        int code = kEscapedFromChild;
        try {
            code = body() & 0xFF;
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace quibtest
