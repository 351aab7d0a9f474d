// The program ends when its display goes: a server or compositor that ended, or one that closed
// the connection over a protocol error, ends it with a line on standard error and exit code 1,
// never a spin or a hang.
#pragma once

#include <string>
#include <thread>

namespace platform::backend::sdl {

// Says that the connection to `server` was lost and ends the process with exit code 1 at once:
// no exit handlers, which might wait for that very connection or run inside the call that met
// the loss.
[[noreturn]] void EndOnLostDisplay(const char* server);

// Watches a connection's socket on a thread of its own, asleep until the other end hangs up;
// then ends the program (EndOnLostDisplay). Some of SDL's waits loop on a Wayland connection
// without end once it is broken (a window's first configure), so nothing on the program's thread
// would ever notice. Nothing is watched for fd < 0.
class DisplayWatch {
public:
    DisplayWatch(int fd, std::string server);
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

private:
    int stop_ = -1;  // written to end the watch
    std::thread thread_;
};

}  // namespace platform::backend::sdl
