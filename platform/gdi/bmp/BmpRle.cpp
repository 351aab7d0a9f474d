#include "gdi/bmp/BmpRle.h"

namespace platform::gdi::bmp {
namespace {

class RleCursor {
public:
    RleCursor(int bitsPerPixel, int width, int height, int stride, std::uint8_t* bits)
        : bpp_(bitsPerPixel), width_(width), height_(height), stride_(stride), bits_(bits) {}

    // How many of count pixels fit on the current row from the cursor on. The rest of a run
    // that passes the row's end is dropped: encoders write rows padded past the bitmap's width
    // (to whole 32-bit words of pixels), and other decoders show such files. False past the
    // last row.
    bool Fit(int count, int& fits, std::string& why) const {
        if (y_ >= height_) {
            why = "RLE data runs past the last row";
            return false;
        }
        fits = count < width_ - x_ ? count : width_ - x_;
        return true;
    }

    // Writes one pixel at the cursor and advances it; Fit must have allowed it.
    void Put(std::uint8_t index) {
        std::uint8_t* row = bits_ +
                            static_cast<std::size_t>(y_) * static_cast<std::size_t>(stride_);
        if (bpp_ == 8) {
            row[x_] = index;
        } else if (x_ % 2 == 0) {
            row[x_ / 2] = static_cast<std::uint8_t>((row[x_ / 2] & 0x0F) | (index << 4));
        } else {
            row[x_ / 2] = static_cast<std::uint8_t>((row[x_ / 2] & 0xF0) | (index & 0x0F));
        }
        ++x_;
    }

    bool EndOfLine(std::string& why) {
        if (y_ >= height_) {
            why = "RLE end-of-line past the last row";
            return false;
        }
        x_ = 0;
        ++y_;
        return true;
    }

    bool Delta(int dx, int dy, std::string& why) {
        if (dx > width_ - x_ || dy > height_ - y_) {
            why = "RLE delta moves outside the bitmap";
            return false;
        }
        x_ += dx;
        y_ += dy;
        return true;
    }

private:
    int bpp_, width_, height_, stride_;
    std::uint8_t* bits_;
    int x_ = 0, y_ = 0;
};

}  // namespace

bool DecodeRle(const std::uint8_t* stream, std::size_t length, int bitsPerPixel, int width,
               int height, int stride, std::uint8_t* bits, std::string& why) {
    RleCursor cursor(bitsPerPixel, width, height, stride, bits);
    const bool four = bitsPerPixel == 4;
    std::size_t pos = 0;
    auto truncated = [&why] {
        why = "RLE data ends before the end-of-bitmap marker";
        return false;
    };
    for (;;) {
        if (length - pos < 2) return truncated();
        const int count = stream[pos];
        const std::uint8_t value = stream[pos + 1];
        pos += 2;
        if (count > 0) {
            // Encoded run: one index repeated, or for RLE4 the byte's two indices alternating.
            int fits = 0;
            if (!cursor.Fit(count, fits, why)) return false;
            for (int i = 0; i < fits; ++i)
                cursor.Put(!four ? value : (i % 2 == 0 ? value >> 4 : value & 0x0F));
            continue;
        }
        switch (value) {
        case 0:
            if (!cursor.EndOfLine(why)) return false;
            break;
        case 1: return true;
        case 2:
            if (length - pos < 2) return truncated();
            if (!cursor.Delta(stream[pos], stream[pos + 1], why)) return false;
            pos += 2;
            break;
        default: {
            // Absolute run: `value` literal indices, padded to a 16-bit boundary.
            const std::size_t bytes = four ? (value + 1u) / 2 : value;
            const std::size_t padded = bytes + (bytes & 1);
            if (length - pos < padded) return truncated();
            int fits = 0;
            if (!cursor.Fit(value, fits, why)) return false;
            for (int i = 0; i < fits; ++i) {
                const std::uint8_t b = stream[pos + (four ? i / 2 : i)];
                cursor.Put(!four ? b : (i % 2 == 0 ? b >> 4 : b & 0x0F));
            }
            pos += padded;
            break;
        }
        }
    }
}

}  // namespace platform::gdi::bmp
