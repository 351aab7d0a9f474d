/*
 * Builds the bitmaps and BMP files the GDI tests work on, and reads pixels back with its own
 * arithmetic, so a mistake in the platform's code is not repeated in the expected values. MakeInfo
 * turns a Layout into the header shared by Surface and MakeBmpFile. Surface creates a DIB section,
 * selects it into a memory DC and reaches its memory through RowPtr, ReadRaw and WriteRaw.
 * MakeBmpFile packs its rows with the same WriteRaw, and TempDir gives the finished bytes a place
 * on disk.
 */
#include "GdiTestSupport.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

namespace gditest {

Info MakeInfo(const Layout& layout, int width, int height, bool topDown) {
    Info info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    // A negative height is how a DIB says that its first row in memory is the top one.
    info.header.biHeight = topDown ? -height : height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(layout.bpp);
    info.header.biCompression = BI_RGB;
    // Masks and colours share memory in Info, so a layout should carry one or the other: a palette
    // would overwrite the masks. The colour table has room for 256 entries, and the loop below
    // does not check that.
    if (layout.red || layout.green || layout.blue) {
        info.header.biCompression = BI_BITFIELDS;
        info.masks[0] = layout.red;
        info.masks[1] = layout.green;
        info.masks[2] = layout.blue;
    }
    info.header.biClrUsed = static_cast<DWORD>(layout.palette.size());
    for (std::size_t i = 0; i < layout.palette.size(); ++i) {
        std::uint32_t c = layout.palette[i];
        // RGBQUAD stores blue first, so 0x0A0B11 becomes the bytes 0x11, 0x0B, 0x0A and 0.
        info.colors[i] = {static_cast<BYTE>(c), static_cast<BYTE>(c >> 8),
                          static_cast<BYTE>(c >> 16), 0};
    }
    return info;
}

Surface::Surface(const Layout& layout, int width, int height, bool topDown)
    : width_(width), height_(height), bpp_(layout.bpp), topDown_(topDown) {
    Info info = MakeInfo(layout, width, height, topDown);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
    EXPECT_NE(bitmap_, nullptr);
    bits_ = static_cast<std::uint8_t*>(bits);
    // Rows are padded to whole 32-bit words. Three pixels of 24 bits are 72 bits, which round up
    // to 3 words or 12 bytes.
    stride_ = ((width * bpp_ + 31) / 32) * 4;
    dc_ = CreateCompatibleDC(nullptr);
    previous_ = static_cast<HBITMAP>(SelectObject(dc_, bitmap_));
    EXPECT_NE(previous_, nullptr);
}

Surface::~Surface() {
    // The old bitmap goes back first, because DeleteObject refuses a bitmap that is still
    // selected.
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
}

std::uint8_t* Surface::RowPtr(int y) const {
    // In a bottom-up section of height 3, y = 0 is the last row in memory, row 2.
    return bits_ + static_cast<std::size_t>(topDown_ ? y : height_ - 1 - y) * stride_;
}

std::uint32_t Surface::Get(int x, int y) const { return ReadRaw(RowPtr(y), x, bpp_); }
void Surface::Set(int x, int y, std::uint32_t value) { WriteRaw(RowPtr(y), x, bpp_, value); }
void Surface::Fill(std::uint32_t value) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) Set(x, y, value);
}

// Below 8 bits the leftmost pixel sits in the highest bits: at 1 bit, x = 9 is bit 6 of byte 1.
// Wider pixels are little-endian, and a depth not listed is read as 32 bits.
std::uint32_t ReadRaw(const std::uint8_t* row, int x, int bpp) {
    switch (bpp) {
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4: return x % 2 ? row[x / 2] & 0xF : row[x / 2] >> 4;
    case 8: return row[x];
    case 16: return row[2 * x] | (row[2 * x + 1] << 8);
    case 24: return row[3 * x] | (row[3 * x + 1] << 8) | (row[3 * x + 2] << 16);
    default: {
        std::uint32_t v;
        std::memcpy(&v, row + 4 * x, 4);
        return v;
    }
    }
}

// Mirrors ReadRaw. At 1 and 4 bits the other pixels in the byte are kept, and bits of value beyond
// the depth are dropped.
void WriteRaw(std::uint8_t* row, int x, int bpp, std::uint32_t value) {
    switch (bpp) {
    case 1:
        row[x / 8] = static_cast<std::uint8_t>((row[x / 8] & ~(0x80 >> (x % 8))) |
                                               ((value & 1) << (7 - x % 8)));
        break;
    case 4:
        row[x / 2] = x % 2 ? static_cast<std::uint8_t>((row[x / 2] & 0xF0) | (value & 0xF))
                           : static_cast<std::uint8_t>((row[x / 2] & 0x0F) | ((value & 0xF) << 4));
        break;
    case 8: row[x] = static_cast<std::uint8_t>(value); break;
    case 16:
        row[2 * x] = static_cast<std::uint8_t>(value);
        row[2 * x + 1] = static_cast<std::uint8_t>(value >> 8);
        break;
    case 24:
        for (int i = 0; i < 3; ++i) row[3 * x + i] = static_cast<std::uint8_t>(value >> (8 * i));
        break;
    default: std::memcpy(row + 4 * x, &value, 4); break;
    }
}

// Needs width * height values, top row first whatever the file's row order.
std::vector<std::uint8_t> MakeBmpFile(const Layout& layout, int width, int height,
                                      const std::vector<std::uint32_t>& values, bool topDownFile) {
    Info info = MakeInfo(layout, width, height, topDownFile);
    std::size_t extra = info.header.biCompression == BI_BITFIELDS ? 12 : layout.palette.size() * 4;
    std::size_t stride = ((width * layout.bpp + 31) / 32) * 4;
    // File header, info header, then masks or colours. With 20 colours the pixels start at 14 + 40
    // + 80 = 134.
    std::size_t offset = 14 + 40 + extra;
    std::vector<std::uint8_t> file(offset + stride * height);
    auto put16 = [&](std::size_t at, std::uint32_t v) {
        file[at] = v & 0xFF;
        file[at + 1] = (v >> 8) & 0xFF;
    };
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        put16(at, v);
        put16(at + 2, v >> 16);
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<std::uint32_t>(file.size()));
    put32(10, static_cast<std::uint32_t>(offset));
    info.header.biSizeImage = static_cast<DWORD>(stride * height);
    std::memcpy(&file[14], &info.header, 40);
    // The union lets one copy serve both cases: 12 bytes of masks or 4 bytes per colour.
    std::memcpy(&file[54], info.colors, extra);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = &file[offset + stride * (topDownFile ? y : height - 1 - y)];
        for (int x = 0; x < width; ++x)
            WriteRaw(row, x, layout.bpp, values[static_cast<std::size_t>(y) * width + x]);
    }
    return file;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quib-gdi-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp writes the chosen name over the X characters, so it needs a writable,
    // null-terminated buffer.
    buffer.push_back('\0');
    char* made = mkdtemp(buffer.data());
    EXPECT_NE(made, nullptr);
    path_ = made ? made : "";
}

TempDir::~TempDir() {
    // The overload taking an error code keeps remove_all from throwing out of a destructor. An
    // empty path means that no folder was made.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Path(const std::string& name) const { return path_ + "/" + name; }

void TempDir::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    // The stream closes when the method returns, so the file is complete before a test loads it.
    std::ofstream out(Path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace gditest
