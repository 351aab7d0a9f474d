// Sleep and GetTickCount run on the backend's clock, so a virtual clock makes every pause free.
#include <chrono>
#include <thread>

#include <winbase.h>

#include "backend/Backend.h"

namespace {

ULONGLONG RealNowMs() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return static_cast<ULONGLONG>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

}  // namespace

extern "C" void Sleep(DWORD ms) {
    if (platform::backend::Backend* backend = platform::backend::CurrentBackend()) {
        backend->SleepMs(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

extern "C" DWORD GetTickCount() {
    if (platform::backend::Backend* backend = platform::backend::CurrentBackend())
        return static_cast<DWORD>(backend->NowMs());
    return static_cast<DWORD>(RealNowMs());
}
