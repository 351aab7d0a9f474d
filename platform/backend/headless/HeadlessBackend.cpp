/*
 * Keeps the clock, the waiting and the notices of a display that does not exist. Time is either
 * the steady clock or a counter that only Advance moves, and both SleepMs and a Pump without a
 * driver go through Advance. Once a driver is set, Pump leaves the wait and the input wholly to
 * it. The observers for idle passes and message boxes are optional.
 */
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
        // Dropping carriage returns makes a CR LF pair come out as a single \n mark.
        if (*p == '\r') continue;
        if (*p == '\n')
            out += "\\n";
        else
            out += *p;
    }
    return out;
}

}  // namespace

HeadlessBackend::HeadlessBackend(ScreenConfig screen, bool realtime)
    : screen_(screen), realtime_(realtime) {}

ULONGLONG HeadlessBackend::NowMs() { return realtime_ ? RealNow() : virtualNow_; }

void HeadlessBackend::Advance(ULONGLONG ms) {
    if (realtime_)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    else
        virtualNow_ += ms;
}

void HeadlessBackend::SleepMs(DWORD ms) {
    ++sleepCount_;
    Advance(ms);
}

void HeadlessBackend::Pump(DWORD timeoutMs) {
    if (driver_) {
        driver_(timeoutMs);
        return;
    }
    // INFINITE is the largest DWORD, so this test must come before Advance, which would take it
    // for a finite number of milliseconds.
    if (timeoutMs == INFINITE) {
        std::fputs("quib: the program waits for input and none can come (headless, no script)\n",
                   stderr);
        std::exit(2);
    }
    Advance(timeoutMs);
}

void HeadlessBackend::IdlePass() {
    if (idleObserver_) idleObserver_();
}

void HeadlessBackend::MessageBoxShown(const char* caption, const char* text) {
    if (messageBoxObserver_) {
        messageBoxObserver_(caption, text);
        return;
    }
    std::fprintf(stderr, "messagebox: %s: %s\n", OneLine(caption).c_str(), OneLine(text).c_str());
    std::fflush(stderr);
}

}  // namespace platform::backend::headless
