// Window pixel buffers, the screen's pixel format and the system palette.
#include "user/Surface.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "gdi/PixelFormat.h"
#include "gdi/WindowLayer.h"
#include "user/Paint.h"

namespace platform::user {

namespace {

// Rounds up to whole bytes, so a depth of 15 bits takes 2.
int BytesPerPixel() { return (gdi::ScreenBitsPerPixel() + 7) / 8; }

// The twenty static colours of a palettised display, then a 6 x 6 x 6 cube and greys.
std::array<PALETTEENTRY, 256> MakeSystemPalette() {
    static const BYTE statics[20][3] = {
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    std::array<PALETTEENTRY, 256> pal{};
    // The static colours sit at both ends of the table, ten at 0 to 9 and ten at 246 to 255.
    for (int i = 0; i < 10; ++i) {
        pal[i] = {statics[i][0], statics[i][1], statics[i][2], 0};
        pal[246 + i] = {statics[10 + i][0], statics[10 + i][1], statics[10 + i][2], 0};
    }
    // The cube takes entries 10 to 225 with blue changing fastest, so a colour's index is 10 + 36r
    // + 6g + b; r = 1 with g and b at 0 is entry 46.
    int index = 10;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                pal[index++] = {static_cast<BYTE>(r * 51), static_cast<BYTE>(g * 51),
                                static_cast<BYTE>(b * 51), 0};
    // 226 entries used so far; the rest are greys between the cube's steps.
    for (int i = 0; index < 246; ++i, ++index) {
        // Twenty entries are left, so i ends at 19 and the greys run from 8 to 236, within a byte.
        BYTE v = static_cast<BYTE>(8 + i * 12);
        pal[index] = {v, v, v, 0};
    }
    return pal;
}

// Built on first use and kept until the program ends, so the pointer SystemPalette hands out stays
// valid.
std::array<PALETTEENTRY, 256>& Palette() {
    static std::array<PALETTEENTRY, 256> palette = MakeSystemPalette();
    return palette;
}

}  // namespace

int ScreenWidth() {
    Backend* b = CurrentBackend();
    return b ? b->ScreenWidth() : 1280;
}

int ScreenHeight() {
    Backend* b = CurrentBackend();
    return b ? b->ScreenHeight() : 1024;
}

// What a window shows where nothing was painted yet: the background its erase would give.
COLORREF FaceColor(const Window& w) {
    // A class may give a system colour number plus one in place of a brush handle: COLOR_WINDOW +
    // 1 gives the window colour. Null and real brush handles fall outside the range and get the
    // dialog colour.
    const auto value = reinterpret_cast<std::uintptr_t>(w.cls ? w.cls->background : nullptr);
    if (value >= 1 && value <= COLOR_3DLIGHT + 1) return GetSysColor(static_cast<int>(value) - 1);
    return kDialogColor;
}

void FinishWindowWrite(Window& top) {
    Window::PendingWrite write = top.pendingWrite;
    if (!write.finish) return;
    // The record is cleared before the driver is called, so if finish leads back here or to
    // QuibEndWindowWrite, the write is not ended twice. The copy keeps the rectangle to show
    // afterwards.
    top.pendingWrite = {};
    write.finish(write.context);
    gdi::WindowPixelsChanged(top.handle, write.rect);
}

void FinishWindowWrites() {
    for (auto& entry : State().windows)
        if (entry.second->pendingWrite.finish) FinishWindowWrite(*entry.second);
}

std::vector<RECT> ResizeBuffer(Window& w) {
    FinishWindowWrite(w);  // the driver writes into the pixels that are about to move
    const int width = std::max(0, w.Width()), height = std::max(0, w.Height());
    if (width == 0 || height == 0) return {};
    // A pitch of 0 means that no buffer exists yet, so nothing is kept and the whole area counts
    // as new.
    const int oldWidth = w.pitch > 0 ? w.bufferWidth : 0;
    const int oldHeight = w.pitch > 0 ? w.bufferHeight : 0;
    if (width == oldWidth && height == oldHeight) return {};
    const int bytes = BytesPerPixel();
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 2 bytes need 10 and take 12.
    const int pitch = (width * bytes + 3) & ~3;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pitch) * height);
    const int rows = std::min(oldHeight, height);
    const int keptWidth = std::min(oldWidth, width);
    // Copied row by row because the old and new pitch may differ.
    for (int y = 0; y < rows; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * pitch,
                    w.pixels.data() + static_cast<std::size_t>(y) * w.pitch,
                    static_cast<std::size_t>(keptWidth) * bytes);
    std::vector<RECT> fresh;
    // The right strip takes the full height and the bottom one stops at the kept width, so they do
    // not overlap. Growing from 100 x 80 to 120 x 100 gives {100,0,120,100} and {0,80,100,100}.
    if (keptWidth < width) fresh.push_back(RECT{keptWidth, 0, width, height});
    if (rows < height) fresh.push_back(RECT{0, rows, keptWidth, height});
    PixelBuffer buffer = gdi::ScreenFormat();
    buffer.top = pixels.data();
    buffer.width = width;
    buffer.height = height;
    buffer.pitch = pitch;
    // The new strips are filled while the window still holds its old buffer; the pixels and their
    // measurements are then replaced together, as readers combine them.
    for (const RECT& r : fresh) gdi::FillWithColor(buffer, r, gdi::RgbFromColorRef(FaceColor(w)));
    w.pixels = std::move(pixels);
    w.pitch = pitch;
    w.bufferWidth = width;
    w.bufferHeight = height;
    return fresh;
}

}  // namespace platform::user

// What GDI needs of the window layer (gdi/WindowLayer.h).
namespace platform::gdi {

using namespace user;

// Child windows have no pixels of their own: out becomes a view into the top-level window's
// buffer. It is good only until ResizeBuffer replaces those pixels, so it must not be kept.
bool GetWindowClientBuffer(HWND hWnd, PixelBuffer& out) {
    Window* w = Find(hWnd);
    if (!w) return false;
    // Offset of the window's client area inside its top-level window's client area.
    int x = 0, y = 0;
    Window* top = w;
    // Adds up the child offsets on the way to the top-level window; a parent that is gone makes
    // the call fail.
    while (top->IsChild()) {
        x += top->rect.left;
        y += top->rect.top;
        Window* parent = Find(top->parent);
        if (!parent) return false;
        top = parent;
    }
    // Whoever reads or writes the pixels waits for a driver still writing them.
    FinishWindowWrite(*top);
    // A minimised window keeps its pixels, but its client area is empty.
    const int topWidth = top->pitch > 0 ? std::clamp(top->Width(), 0, top->bufferWidth) : 0;
    const int topHeight = top->pitch > 0 ? std::clamp(top->Height(), 0, top->bufferHeight) : 0;
    // Cuts the view to the pixels that exist. A 50 x 30 child at (10,20) in a 40 x 40 buffer gets
    // a view 30 wide and 20 high.
    int left = std::clamp(x, 0, topWidth), topY = std::clamp(y, 0, topHeight);
    int right = std::clamp(x + w->Width(), 0, topWidth);
    int bottom = std::clamp(y + w->Height(), 0, topHeight);
    if (w == top) right = topWidth, bottom = topHeight;
    out = ScreenFormat();
    out.width = std::max(0, right - left);
    out.height = std::max(0, bottom - topY);
    out.pitch = top->pitch;
    // A window that never had a buffer still succeeds, with a null top, so callers test that as
    // well as the result.
    out.top = top->pixels.empty()
                  ? nullptr
                  : top->pixels.data() + static_cast<std::size_t>(topY) * top->pitch +
                        static_cast<std::size_t>(left) * BytesPerPixel();
    return true;
}

// Moves the rectangle up into the top-level window's coordinates, since the backend presents only
// whole top-level windows' pixels. Clipping to the current client area means a minimised window
// presents nothing.
void WindowPixelsChanged(HWND hWnd, const RECT& clientRect) {
    Window* w = Find(hWnd);
    if (!w) return;
    RECT r = clientRect;
    Window* top = w;
    while (top->IsChild()) {
        OffsetRect(&r, top->rect.left, top->rect.top);
        Window* parent = Find(top->parent);
        if (!parent) return;
        top = parent;
    }
    RECT client{0, 0, top->Width(), top->Height()};
    if (!IntersectRect(&r, &r, &client)) return;
    if (Backend* b = CurrentBackend()) b->PresentTopLevel(top->handle, r);
}

int ScreenBitsPerPixel() {
    Backend* b = CurrentBackend();
    return b ? b->ScreenBitsPerPixel() : 32;
}

const PALETTEENTRY* SystemPalette() { return Palette().data(); }

// Describes the format alone; the caller sets the size, pitch and pixel pointer. Depths other than
// 8, 16 and 32 get neither palette nor masks.
PixelBuffer ScreenFormat() {
    PixelBuffer f;
    f.bitsPerPixel = gdi::ScreenBitsPerPixel();
    switch (f.bitsPerPixel) {
    case 8:
        f.palette = SystemPalette();
        f.paletteSize = 256;
        break;
    case 16:
        f.redMask = 0xF800;
        f.greenMask = 0x07E0;
        f.blueMask = 0x001F;
        break;
    case 32:
        f.redMask = 0x00FF0000;
        f.greenMask = 0x0000FF00;
        f.blueMask = 0x000000FF;
        break;
    default: break;
    }
    return f;
}

}  // namespace platform::gdi

namespace platform::user {

void FillClientRect(HWND hWnd, const RECT& rect, COLORREF color) {
    PixelBuffer buffer;
    if (!gdi::GetWindowClientBuffer(hWnd, buffer) || !buffer.top) return;
    // The bounds are those of the visible view, so a fill cannot run past the buffer when a child
    // sticks out of its top-level window.
    RECT bounds{0, 0, buffer.width, buffer.height}, r;
    if (!IntersectRect(&r, &rect, &bounds)) return;
    gdi::FillWithColor(buffer, r, gdi::RgbFromColorRef(color));
    gdi::WindowPixelsChanged(hWnd, r);
}

}  // namespace platform::user

// A driver's writes that end after its call (include/quibddi.h).
using namespace platform;
using namespace platform::user;

// Lends the driver a pointer straight into the window's pixels and notes how to wait for it.
// Getting the buffer first ends any earlier write, so a top-level window has one pending write at
// a time.
extern "C" BOOL QuibBeginWindowWrite(HWND hWnd, const RECT* rect,
                                     const platform::PixelBuffer* format,
                                     platform::PixelBuffer* pixels, QuibWriteFinish finish,
                                     void* context) {
    if (!rect || !format || !pixels || !finish) return FALSE;
    PixelBuffer buffer;
    if (!gdi::GetWindowClientBuffer(hWnd, buffer) || !buffer.top) return FALSE;
    // The driver writes raw pixels with no conversion, so its format has to match the screen's.
    if (!gdi::SameFormat(buffer, *format)) return FALSE;
    RECT r{std::max<LONG>(rect->left, 0), std::max<LONG>(rect->top, 0),
           std::min<LONG>(rect->right, buffer.width), std::min<LONG>(rect->bottom, buffer.height)};
    if (r.left >= r.right || r.top >= r.bottom) return FALSE;
    Window* top = Find(hWnd);
    // The pending write belongs to the top-level window, so its rectangle is moved into that
    // window's coordinates, while r stays relative to hWnd for the pixel pointer.
    RECT shown = r;
    while (top->IsChild()) {
        OffsetRect(&shown, top->rect.left, top->rect.top);
        top = Find(top->parent);
    }
    *pixels = buffer;
    // Points at the first pixel of the clipped rectangle: at 32 bits, a left of 10 is 40 bytes
    // into the row. The pitch stays that of the whole buffer.
    pixels->top = buffer.Row(r.top) +
                  static_cast<std::ptrdiff_t>(r.left) * (buffer.bitsPerPixel / 8);
    pixels->width = r.right - r.left;
    pixels->height = r.bottom - r.top;
    // Nothing is presented yet; that happens when FinishWindowWrite or QuibEndWindowWrite ends the
    // write.
    top->pendingWrite = {finish, context, shown};
    return TRUE;
}

extern "C" void QuibEndWindowWrite(HWND hWnd, void* context) {
    // The write is kept by the top-level window, found by its context: the window it was begun
    // on may be a child that has gone since.
    (void)hWnd;
    for (auto& entry : State().windows) {
        Window& top = *entry.second;
        // A context that matches no pending write is ignored, as when FinishWindowWrite has
        // already ended it.
        if (!top.pendingWrite.finish || top.pendingWrite.context != context) continue;
        const RECT shown = top.pendingWrite.rect;
        // The driver reports the write as over, so finish is not called; clearing the record keeps
        // later readers from waiting for it.
        top.pendingWrite = {};
        gdi::WindowPixelsChanged(top.handle, shown);
        return;
    }
}
