#include "backend/headless/HeadlessBackend.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace platform::backend::headless {

namespace {

ULONGLONG RealNow() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return static_cast<ULONGLONG>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

// One line whatever the text holds: line breaks are written as \n.
std::string OneLine(const char* text) {
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\r') continue;
        if (*p == '\n')
            out += "\\n";
        else
            out += *p;
    }
    return out;
}

}  // namespace

HeadlessBackend::HeadlessBackend(ScreenConfig screen, bool realtime) : m_screen(screen), m_realtime(realtime) {}

ULONGLONG HeadlessBackend::NowMs() { return m_realtime ? RealNow() : m_virtualNow; }

void HeadlessBackend::Advance(ULONGLONG ms) {
    if (m_realtime)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    else
        m_virtualNow += ms;
}

void HeadlessBackend::SleepMs(DWORD ms) {
    ++m_sleepCount;
    Advance(ms);
}

void HeadlessBackend::Pump(DWORD timeoutMs) {
    if (m_driver) {
        m_driver(timeoutMs);
        return;
    }
    if (timeoutMs == INFINITE) {
        std::fputs("quib: the program waits for input and none can come (headless, no script)\n", stderr);
        std::exit(2);
    }
    Advance(timeoutMs);
}

void HeadlessBackend::IdlePass() {
    if (m_idleObserver) m_idleObserver();
}

void HeadlessBackend::MessageBoxShown(const char* caption, const char* text) {
    if (m_messageBoxObserver) {
        m_messageBoxObserver(caption, text);
        return;
    }
    std::fprintf(stderr, "messagebox: %s: %s\n", OneLine(caption).c_str(), OneLine(text).c_str());
    std::fflush(stderr);
}

}  // namespace platform::backend::headless
