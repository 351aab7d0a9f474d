/*
 * Puts tests on a headless screen of a chosen size and depth and gives them bare windows whose
 * client pixels are read and set as raw values. UseScreen finds or makes the backend and makes it
 * the platform's current one. Pixel and Fill ask the window layer for the client buffer on each
 * call, so no pointer into it is kept between calls.
 */
#include "TestScreen.h"

#include <cstring>
#include <map>
#include <memory>
#include <tuple>

#include "backend/headless/HeadlessBackend.h"
#include "gdi/WindowLayer.h"

namespace rt {

namespace {

// One headless screen per size and depth asked for; they live as long as the process.
platform::backend::headless::HeadlessBackend& Screen(int width, int height, int bits) {
    static std::map<std::tuple<int, int, int>,
                    std::unique_ptr<platform::backend::headless::HeadlessBackend>>
        screens;
    // The whole triple is the key: 640x480 at 8 bits and at 16 bits are two screens. The lookup
    // adds an empty slot for a new triple, filled just below.
    auto& slot = screens[{width, height, bits}];
    if (!slot) {
        slot = std::make_unique<platform::backend::headless::HeadlessBackend>(
            platform::backend::headless::ScreenConfig{width, height, bits});
    }
    return *slot;
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(hwnd, msg, wp, lp);
}

const char* WindowClass() {
    static const char* name = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "QuibRuntimeTestWindow";
        RegisterClassA(&wc);
        return "QuibRuntimeTestWindow";
    }();
    return name;
}

// Depths round up to whole bytes, so 15 bits read 2. Only the pixel's own bytes are copied into
// the zeroed value; x and y must lie inside the buffer.
std::uint32_t ReadPixel(const platform::PixelBuffer& b, int x, int y) {
    const std::uint8_t* p = b.Row(y) + x * ((b.bitsPerPixel + 7) / 8);
    std::uint32_t v = 0;
    std::memcpy(&v, p, (b.bitsPerPixel + 7) / 8);
    return v;
}

}  // namespace

void UseScreen(int width, int height, int bitsPerPixel) {
    platform::backend::headless::HeadlessBackend& screen = Screen(width, height, bitsPerPixel);
    if (platform::backend::CurrentBackend() != &screen) platform::backend::SetBackend(&screen);
}

TestWindow::TestWindow(int x, int y, int width, int height) {
    hwnd_ = CreateWindowExA(0, WindowClass(), "", WS_POPUP | WS_VISIBLE, x, y, width, height,
                            nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

TestWindow::TestWindow(HWND parent, int x, int y, int width, int height) {
    hwnd_ = CreateWindowExA(0, WindowClass(), "", WS_CHILD | WS_VISIBLE, x, y, width, height,
                            parent, nullptr, GetModuleHandleA(nullptr), nullptr);
}

TestWindow::~TestWindow() {
    // The window may be gone already, as a child is once its parent has been destroyed.
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

std::uint32_t TestWindow::Pixel(int x, int y) const {
    platform::PixelBuffer b;
    if (!platform::gdi::GetWindowClientBuffer(hwnd_, b) || x < 0 || y < 0 || x >= b.width ||
        y >= b.height) {
        return 0;
    }
    return ReadPixel(b, x, y);
}

void TestWindow::Fill(std::uint32_t value) {
    platform::PixelBuffer b;
    if (!platform::gdi::GetWindowClientBuffer(hwnd_, b)) return;
    const int bytes = (b.bitsPerPixel + 7) / 8;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) std::memcpy(b.Row(y) + x * bytes, &value, bytes);
    }
}

}  // namespace rt
