/*
 * Blocks a thread in poll on two descriptors, the display connection and an eventfd, so that a
 * hang-up ends the whole process while the destructor's write ends just the thread.
 */
#include "backend/sdl/DisplayWatch.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform::backend::sdl {

void EndOnLostDisplay(const char* server) {
    std::fprintf(stderr, "quib: the connection to the %s was lost\n", server);
    // _Exit flushes no stdio buffers, so every output stream is flushed here first.
    std::fflush(nullptr);
    std::_Exit(1);
}

DisplayWatch::DisplayWatch(int fd, std::string server) {
    if (fd < 0) return;
    stop_ = eventfd(0, EFD_CLOEXEC);
    if (stop_ < 0) return;
    thread_ = std::thread([fd, stop = stop_, server = std::move(server)] {
        for (;;) {
            // No events asked for on the connection: only its hang-up and errors wake the watch.
            pollfd fds[2] = {{fd, 0, 0}, {stop, POLLIN, 0}};
            if (poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            // Looked at before the connection, so a hang-up that coincides with the stop is not
            // reported as a loss.
            if (fds[1].revents) return;
            if (fds[0].revents & (POLLHUP | POLLERR)) EndOnLostDisplay(server.c_str());
            if (fds[0].revents & POLLNVAL) return;  // closed by its owner: nothing to watch
        }
    });
}

DisplayWatch::~DisplayWatch() {
    if (stop_ < 0) return;
    const std::uint64_t one = 1;
    if (write(stop_, &one, sizeof one) < 0) std::perror("quib: ending the display watch");
    // The thread polls stop_ until it returns, so the join must come before the close.
    if (thread_.joinable()) thread_.join();
    close(stop_);
}

}  // namespace platform::backend::sdl
