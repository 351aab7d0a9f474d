// Helpers for the GDI tests: DIB sections of any layout behind a memory DC, raw pixel access
// computed independently of the platform's own code, and BMP files made byte by byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

namespace gditest {

// A pixel layout: depth, masks for 16/32 bits (all 0 = BI_RGB's defaults), colours 0xRRGGBB for
// indexed depths.
struct Layout {
    Layout(int bpp = 24, std::uint32_t red = 0, std::uint32_t green = 0, std::uint32_t blue = 0,
           std::vector<std::uint32_t> palette = {})
        : bpp(bpp), red(red), green(green), blue(blue), palette(std::move(palette)) {}
    int bpp;
    std::uint32_t red, green, blue;
    std::vector<std::uint32_t> palette;
};

// The BITMAPINFO for a layout, with room for any colour table.
struct Info {
    BITMAPINFOHEADER header{};
    union {
        RGBQUAD colors[256];
        DWORD masks[3];
    };
    const BITMAPINFO* get() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};
Info MakeInfo(const Layout& layout, int width, int height, bool topDown);

// A DIB section selected into its own memory DC.
class Surface {
public:
    Surface(const Layout& layout, int width, int height, bool topDown = false);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    int stride() const { return stride_; }
    std::uint8_t* bits() const { return bits_; }

    // Raw values (indices or packed words) with y counted from the top row.
    std::uint32_t Get(int x, int y) const;
    void Set(int x, int y, std::uint32_t value);
    void Fill(std::uint32_t value);

private:
    std::uint8_t* RowPtr(int y) const;

    int width_, height_, bpp_, stride_;
    bool topDown_;
    HBITMAP bitmap_ = nullptr;
    HBITMAP previous_ = nullptr;
    HDC dc_ = nullptr;
    std::uint8_t* bits_ = nullptr;
};

// Raw pixel value at column x of a row, for 1 to 32 bits per pixel.
std::uint32_t ReadRaw(const std::uint8_t* row, int x, int bpp);
void WriteRaw(std::uint8_t* row, int x, int bpp, std::uint32_t value);

// A BMP file with a 40-byte info header; rows given top first as raw values.
std::vector<std::uint8_t> MakeBmpFile(const Layout& layout, int width, int height,
                                      const std::vector<std::uint32_t>& topDownValues,
                                      bool topDownFile = false);

// A fresh empty folder for one test's files, removed by the destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    std::string Path(const std::string& name) const;
    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;

private:
    std::string path_;
};

}  // namespace gditest
