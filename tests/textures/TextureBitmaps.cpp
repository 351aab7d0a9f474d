/*
 * Makes one-colour BMP files in memory, puts them in disposable folders, loads them as DIB
 * sections and backs fake surfaces with real GDI memory. Bytes from SolidBmp reach GDI through a
 * file, either one a test writes or the passing one of LoadBitmapBytes. Attach gives a surface its
 * DC, drawing through that DC lands in the DIB, and Pixel reads it there. A surface must therefore
 * be attached before its pixels are read, and the SurfaceMemory must outlive every use of the DC.
 */
#include "TextureBitmaps.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "BmpWriter.h"

namespace rendertest {

std::vector<std::uint8_t> SolidBmp(int width, int height, int bitsPerPixel, std::uint32_t colour,
                                   int tableSize) {
    bmptest::BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitsPerPixel = static_cast<std::uint16_t>(bitsPerPixel);
    std::vector<std::uint32_t> values(width * height, colour);
    if (bitsPerPixel <= 8) {
        layout.colorsUsed = tableSize;
        for (int i = 0; i < tableSize; i++) layout.palette.push_back(0x010101u * i);
        // The other entries keep the grey ramp, so entry 39 of a 40-entry table is still 0x272727.
        if (tableSize > 1) layout.palette[1] = colour;
        values.assign(width * height, 1);
    }
    layout.pixels = bmptest::PackRows(values, width, height, bitsPerPixel, false);
    return bmptest::WriteBmp(layout);
}

TempFolder::TempFolder() {
    // mkdtemp writes the final name over the X's, so the pattern must be a writable string and
    // path_ is taken afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "quib-texture-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary folder";
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Write(const std::string& name,
                              const std::vector<std::uint8_t>& bytes) const {
    const std::string file = path_ + "/" + name;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return file;
}

HBITMAP LoadBitmapBytes(const std::vector<std::uint8_t>& bytes) {
    TempFolder folder;
    const std::string file = folder.Write("bitmap.bmp", bytes);
    return static_cast<HBITMAP>(
        LoadImageA(NULL, file.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE));
}

SurfaceMemory::~SurfaceMemory() {
    for (Entry& e : entries_) {
        // GDI does not delete a bitmap that is still selected into a DC, hence this order.
        SelectObject(e.dc, e.previous);
        DeleteDC(e.dc);
        DeleteObject(e.bitmap);
    }
}

void SurfaceMemory::Attach(fakes::FakeSurface& surface) {
    const int width = static_cast<int>(surface.desc.dwWidth);
    const int height = static_cast<int>(surface.desc.dwHeight);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    Entry e{};
    e.surface = &surface;
    e.bitmap = CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    e.dc = CreateCompatibleDC(NULL);
    e.previous = SelectObject(e.dc, e.bitmap);
    e.bits = static_cast<std::uint8_t*>(bits);
    e.width = width;
    surface.dc = e.dc;
    entries_.push_back(e);
}

std::uint32_t SurfaceMemory::Pixel(const fakes::FakeSurface& surface, int x, int y) const {
    for (const Entry& e : entries_) {
        if (e.surface != &surface) continue;
        // Rows are padded to four bytes: a width of 2 gives (6 + 3) & ~3 = 8, so pixel (1, 1)
        // starts at byte 11, blue first.
        const int stride = (e.width * 3 + 3) & ~3;
        const std::uint8_t* p = e.bits + y * stride + x * 3;
        return (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
    }
    ADD_FAILURE() << "surface has no memory";
    return 0;
}

}  // namespace rendertest
