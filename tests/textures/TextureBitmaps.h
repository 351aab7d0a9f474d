// Bitmaps for the texture tests: BMP files made on the spot, loaded as GDI DIB sections, and
// fake surfaces that draw into real GDI memory so that a copy through BitBlt can be read back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "Fakes.h"

namespace rendertest {

// A BMP file: width x height of one colour (0xRRGGBB), at 24 bits, or at 4 or 8 bits with a
// colour table of tableSize entries (entry i is 0x010101 * i, the pixels use entry 1).
std::vector<std::uint8_t> SolidBmp(int width, int height, int bitsPerPixel, std::uint32_t colour,
                                   int tableSize = 0);

// A folder of its own under the test's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& path() const { return path_; }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;

private:
    std::string path_;
};

// Loads bytes as a DIB section through a file, as LoadImage does for the viewer.
HBITMAP LoadBitmapBytes(const std::vector<std::uint8_t>& bytes);

// Gives fake surfaces a GDI memory context over a 24-bit top-down DIB of their size, so that
// GetDC and BitBlt work on them; Pixel reads a surface's pixel back as 0xRRGGBB.
class SurfaceMemory {
public:
    ~SurfaceMemory();
    void Attach(fakes::FakeSurface& surface);
    std::uint32_t Pixel(const fakes::FakeSurface& surface, int x, int y) const;

private:
    struct Entry {
        const fakes::FakeSurface* surface;
        HDC dc;
        HBITMAP bitmap;
        HGDIOBJ previous;
        std::uint8_t* bits;
        int width;
    };
    std::vector<Entry> entries_;
};

}  // namespace rendertest
