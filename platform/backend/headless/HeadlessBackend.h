// A backend without a display: a virtual screen of a chosen size and depth, windows on it, a
// clock that pauses cost nothing on (unless real time is asked for), and input from a driver
// (the script runner, or a test) called whenever the program finds its queue empty.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "backend/Backend.h"

namespace platform::backend::headless {

struct ScreenConfig {
    int width = 1280;
    int height = 1024;
    int bitsPerPixel = 32;  // 8, 16, 24 or 32
};

// An RGB picture, three bytes a pixel, rows top to bottom.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(ScreenConfig screen = {}, bool realtime = false);

    // Called from Pump with the timeout the program waits for (0: it only polls). The driver
    // delivers input through platform::events and may move the clock on. Without a driver, a
    // finite wait just passes and an endless one ends the process (nothing could ever come).
    using Driver = std::function<void(DWORD timeoutMs)>;
    void SetDriver(Driver driver) { driver_ = std::move(driver); }
    void SetIdleObserver(std::function<void()> observer) { idleObserver_ = std::move(observer); }
    // Default: each box is written to standard error as "messagebox: CAPTION: TEXT".
    void SetMessageBoxObserver(std::function<void(const char*, const char*)> observer) {
        messageBoxObserver_ = std::move(observer);
    }

    bool Realtime() const { return realtime_; }
    // Lets ms pass: at once on the virtual clock, really in real time.
    void Advance(ULONGLONG ms);
    // How many pauses the program made so far.
    std::uint64_t SleepCount() const { return sleepCount_; }

    // The virtual screen: visible top-level windows at their client positions, bottom to top,
    // over the desktop colour.
    RgbImage ComposeScreen() const;
    // A window's client area alone; empty for a bad handle.
    RgbImage ComposeClient(HWND hWnd) const;

    // Backend
    int ScreenWidth() const override { return screen_.width; }
    int ScreenHeight() const override { return screen_.height; }
    int ScreenBitsPerPixel() const override { return screen_.bitsPerPixel; }
    void CreateTopLevel(HWND, const TopLevelInfo&) override {}
    void DestroyTopLevel(HWND) override {}
    void ShowTopLevel(HWND, bool) override {}
    void SetTopLevelClientRect(HWND, const RECT&) override {}
    void SetTopLevelShowState(HWND, ShowState) override {}
    void SetTopLevelTitle(HWND, const char*) override {}
    void SetTopLevelIcon(HWND, HICON, bool) override {}
    void ActivateTopLevel(HWND) override {}
    void PresentTopLevel(HWND, const RECT&) override {}
    ULONGLONG NowMs() override;
    void SleepMs(DWORD ms) override;
    void Pump(DWORD timeoutMs) override;
    void IdlePass() override;
    void MessageBoxShown(const char* caption, const char* text) override;

private:
    ScreenConfig screen_;
    bool realtime_;
    ULONGLONG virtualNow_ = 0;
    std::uint64_t sleepCount_ = 0;
    Driver driver_;
    std::function<void()> idleObserver_;
    std::function<void(const char*, const char*)> messageBoxObserver_;
};

// Writes an RGB picture as a PNG file (kernel/OutputFile.h: only in place of a regular file or
// none, and whole or not at all); false with a reason that names the file.
bool WritePng(const RgbImage& image, const std::string& path, std::string& error);

// The desktop's colour behind the windows.
constexpr COLORREF kDesktopColor = RGB(0, 128, 128);

}  // namespace platform::backend::headless
