// The GDI paths that run per frame or per texture load: SetDIBitsToDevice of a full-HD back
// buffer into a window's pixels (same format, and converting), and BitBlt of a 512x512
// photograph into 8-bit and 16-bit texture surfaces.
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include <quibddi.h>
#include <windows.h>

namespace {

// Laid out like a BITMAPINFO whose colour table holds three masks: they must follow the header
// directly, because the callers cast a pointer to this struct.
struct Info {
    BITMAPINFOHEADER header{};
    DWORD masks[3] = {};
};

Info MakeInfo(int w, int h, int bpp, bool topDown, std::uint32_t r = 0, std::uint32_t g = 0,
              std::uint32_t b = 0) {
    Info info;
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = w;
    // A negative height marks the rows as stored top-down, a positive one as bottom-up.
    info.header.biHeight = topDown ? -h : h;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bpp);
    // The red mask alone decides: zero means BI_RGB, where the masks are not read. At 16 bits
    // BI_RGB would mean 5-5-5, so a 5-6-5 source has to pass its masks.
    info.header.biCompression = r ? BI_BITFIELDS : BI_RGB;
    info.masks[0] = r, info.masks[1] = g, info.masks[2] = b;
    return info;
}

// Something like a photograph: smooth gradients with noise.
void FillPhoto(std::uint8_t* bits, int w, int h, int stride) {
    // The fixed seed gives the same picture on every run, so timings stay comparable.
    std::uint32_t seed = 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            int noise = static_cast<int>((seed >> 24) & 15);
            std::uint8_t* p = bits + y * stride + 3 * x;
            // Bytes go blue, green, red. The sum may pass 255 and wraps: x = 511 with noise 15
            // gives 255 + 15 = 270, stored as 14.
            p[0] = static_cast<std::uint8_t>((x / 2 + noise) & 0xFF);
            p[1] = static_cast<std::uint8_t>((y / 2 + noise) & 0xFF);
            p[2] = static_cast<std::uint8_t>(((x + y) / 4 + noise) & 0xFF);
        }
}

// A device context over pixels this object owns. It must stay where it was built, since the DC is
// made from the address of buffer_, and buffer_ points into memory_.
class BufferDc {
public:
    BufferDc(int w, int h, int bpp, std::uint32_t r, std::uint32_t g, std::uint32_t b,
             const PALETTEENTRY* palette = nullptr)
        : memory_(static_cast<std::size_t>(w) * h * (bpp / 8)) {
        buffer_.top = memory_.data();
        buffer_.width = w;
        buffer_.height = h;
        // In bytes, without padding between rows: 1920 pixels at 32 bits give 7680.
        buffer_.pitch = w * (bpp / 8);
        buffer_.bitsPerPixel = bpp;
        buffer_.redMask = r, buffer_.greenMask = g, buffer_.blueMask = b;
        // Only the pointer is stored here, so the caller's table of 256 entries must outlive this
        // object.
        buffer_.palette = palette;
        buffer_.paletteSize = palette ? 256 : 0;
        dc_ = QuibCreateBufferDC(&buffer_);
    }
    // The destructor's body runs before the members go, so the DC is deleted while its pixels
    // still exist.
    ~BufferDc() { QuibDeleteBufferDC(dc_); }
    HDC dc() const { return dc_; }

private:
    std::vector<std::uint8_t> memory_;
    platform::PixelBuffer buffer_;
    HDC dc_;
};

void SetDIBitsFullHd(benchmark::State& state, int srcBpp, std::uint32_t r, std::uint32_t g,
                     std::uint32_t b) {
    const int w = 1920, h = 1080;
    std::vector<std::uint8_t> back(static_cast<std::size_t>(w) * h * (srcBpp / 8), 0x5A);
    Info info = MakeInfo(w, h, srcBpp, true, r, g, b);
    // These masks match the layout of a 32-bit BI_RGB source, so the Same32 run needs no format
    // conversion.
    BufferDc window(w, h, 32, 0xFF0000, 0xFF00, 0xFF);
    for (auto _ : state) {
        int lines = SetDIBitsToDevice(window.dc(), 0, 0, w, h, 0, 0, 0, h, back.data(),
                                      reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
        benchmark::DoNotOptimize(lines);
    }
    // An item is a pixel: 1920 * 1080 = 2,073,600 in each iteration.
    state.SetItemsProcessed(state.iterations() * w * h);
}

void BM_SetDIBitsToDevice_1080p_Same32(benchmark::State& state) {
    SetDIBitsFullHd(state, 32, 0, 0, 0);
}
void BM_SetDIBitsToDevice_1080p_565To32(benchmark::State& state) {
    SetDIBitsFullHd(state, 16, 0xF800, 0x7E0, 0x1F);
}
BENCHMARK(BM_SetDIBitsToDevice_1080p_Same32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetDIBitsToDevice_1080p_565To32)->Unit(benchmark::kMillisecond);

// The texture loader's copy: a 512x512 24-bit DIB section into a surface's DC.
void TextureBlit(benchmark::State& state, int bpp, bool freshPalette) {
    const int n = 512;
    Info info = MakeInfo(n, n, 24, false);
    void* bits = nullptr;
    HBITMAP photo = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                     &bits, nullptr, 0);
    FillPhoto(static_cast<std::uint8_t*>(bits), n, n, n * 3);
    HDC mem = CreateCompatibleDC(nullptr);
    // The previous bitmap is kept to be put back at the end: a bitmap should not be deleted while
    // it is selected into a DC.
    HGDIOBJ old = SelectObject(mem, photo);
    PALETTEENTRY palette[256];
    // Three bits of red, three of green, two of blue. Entry 181 (binary 10110101) becomes 5 * 36 =
    // 180, 5 * 36 = 180 and 1 * 85 = 85.
    for (int i = 0; i < 256; ++i)
        palette[i] = {static_cast<BYTE>((i >> 5) * 36), static_cast<BYTE>(((i >> 2) & 7) * 36),
                      static_cast<BYTE>((i & 3) * 85), 0};
    // Only the 16-bit surface has masks, 5-6-5; the 8-bit one takes its colours from the palette.
    BufferDc surface(n, n, bpp, bpp == 16 ? 0xF800 : 0, bpp == 16 ? 0x7E0 : 0, bpp == 16 ? 0x1F : 0,
                     bpp == 8 ? palette : nullptr);
    BYTE generation = 0;
    for (auto _ : state) {
        if (freshPalette) palette[255].peBlue = ++generation;  // a table not seen before
        benchmark::DoNotOptimize(BitBlt(surface.dc(), 0, 0, n, n, mem, 0, 0, SRCCOPY));
    }
    state.SetItemsProcessed(state.iterations() * n * n);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(photo);
}

void BM_BitBlt_512_24To8(benchmark::State& state) { TextureBlit(state, 8, false); }
// Differs from the run above only in the changing palette entry, so the gap between the two is the
// cost of a changed table.
void BM_BitBlt_512_24To8_NewPalette(benchmark::State& state) { TextureBlit(state, 8, true); }
void BM_BitBlt_512_24To565(benchmark::State& state) { TextureBlit(state, 16, false); }
BENCHMARK(BM_BitBlt_512_24To8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BitBlt_512_24To8_NewPalette)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BitBlt_512_24To565)->Unit(benchmark::kMillisecond);

}  // namespace
