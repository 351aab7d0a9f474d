// A screen for tests and benchmarks: the platform's headless backend, with the size and depth a
// test chooses, and plain windows to present into.
#pragma once

#include <cstdint>

#include <windows.h>

namespace rt {

// Installs a headless screen of this size and depth (8, 16, 24 or 32 bits per pixel).
void UseScreen(int width, int height, int bitsPerPixel);

// A visible pop-up window (no frame: the client area is the window) at a screen position.
class TestWindow {
public:
    TestWindow(int x, int y, int width, int height);
    // A child window at a place in parent's client area.
    TestWindow(HWND parent, int x, int y, int width, int height);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    // The raw value of a client pixel in the screen's format (0 outside the client area).
    std::uint32_t Pixel(int x, int y) const;
    // Fills the client area with a raw value.
    void Fill(std::uint32_t value);

private:
    HWND hwnd_ = nullptr;
};

}  // namespace rt
