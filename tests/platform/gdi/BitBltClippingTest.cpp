// BitBlt and SetDIBitsToDevice near and far beyond the edges of both buffers: only the part
// inside both is copied, and no byte outside the destination's pixels is ever written.
#include <climits>

#include <gtest/gtest.h>

#include <quibddi.h>
#include <quibpixels.h>

#include "GdiTestSupport.h"

namespace {

using gditest::Layout;
using gditest::Surface;

constexpr int kSrcW = 4, kSrcH = 3;
constexpr int kDstW = 5, kDstH = 4;
constexpr std::uint8_t kGuard = 0xA5;
constexpr std::uint32_t kBackground = 0x00EEEEEE;

// A 32-bit destination in caller-owned memory with guard bytes before, after and at the end of
// every row (its pitch is wider than its pixels), drawn on through a buffer DC.
class GuardedBuffer {
public:
    GuardedBuffer() : memory_(kPad + kPitch * kDstH + kPad, kGuard) {
        buffer_.top = memory_.data() + kPad;
        buffer_.width = kDstW;
        buffer_.height = kDstH;
        buffer_.pitch = kPitch;
        buffer_.bitsPerPixel = 32;
        for (int y = 0; y < kDstH; ++y)
            for (int x = 0; x < kDstW; ++x) Set(x, y, kBackground);
        dc_ = QuibCreateBufferDC(&buffer_);
    }
    ~GuardedBuffer() { QuibDeleteBufferDC(dc_); }

    HDC dc() const { return dc_; }
    std::uint32_t Get(int x, int y) const { return gditest::ReadRaw(buffer_.Row(y), x, 32); }
    void Set(int x, int y, std::uint32_t v) { gditest::WriteRaw(buffer_.Row(y), x, 32, v); }

    // Every byte that is not a pixel still holds the guard value.
    bool GuardsIntact() const {
        for (std::size_t i = 0; i < memory_.size(); ++i) {
            std::ptrdiff_t at = static_cast<std::ptrdiff_t>(i) - kPad;
            bool pixel = at >= 0 && at < kPitch * kDstH && at % kPitch < 4 * kDstW;
            if (!pixel && memory_[i] != kGuard) return false;
        }
        return true;
    }

private:
    static constexpr int kPad = 64;
    static constexpr int kPitch = 4 * kDstW + 8;
    std::vector<std::uint8_t> memory_;
    platform::PixelBuffer buffer_;
    HDC dc_ = nullptr;
};

std::uint32_t SourceValue(int x, int y) { return 0x00100000u * (y + 1) + 0x100u * (x + 1) + 0x7u; }

struct ClipCase {
    const char* name;
    int x, y, cx, cy, x1, y1;
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

const ClipCase kClipCases[] = {
    {"inside", 1, 1, 2, 2, 1, 0},
    {"wholeSource", 0, 0, kSrcW, kSrcH, 0, 0},
    {"pastRightAndBottom", 3, 2, 4, 4, 0, 0},
    {"negativeDestination", -2, -1, 4, 3, 0, 0},
    {"negativeSource", 0, 0, 4, 3, -1, -2},
    {"sourcePastItsEdges", 0, 0, 4, 3, 2, 1},
    {"bothNegative", -1, 2, 5, 5, -2, -1},
    {"largerThanBoth", -100, -100, 1000, 1000, -99, -98},
    {"zeroSize", 1, 1, 0, 0, 0, 0},
    {"entirelyOutside", 5, 0, 3, 3, 0, 0},
    {"hugeCoordinates", INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX, 0, 0},
    {"hugeNegativeDestination", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0},
    {"hugeNegativeSource", 0, 0, INT_MAX, INT_MAX, INT_MIN, INT_MIN},
    {"hugeSizeAtOrigin", 0, 0, INT_MAX, INT_MAX, 1, 1},
};

// What the destination must hold: the source where the rectangle and both buffers meet.
std::uint32_t Expected(const ClipCase& c, int x, int y) {
    long long sx = static_cast<long long>(x) - c.x + c.x1;
    long long sy = static_cast<long long>(y) - c.y + c.y1;
    bool inRect = x >= static_cast<long long>(c.x) && x < static_cast<long long>(c.x) + c.cx &&
                  y >= static_cast<long long>(c.y) && y < static_cast<long long>(c.y) + c.cy;
    bool inSource = sx >= 0 && sx < kSrcW && sy >= 0 && sy < kSrcH;
    return inRect && inSource ? SourceValue(static_cast<int>(sx), static_cast<int>(sy))
                              : kBackground;
}

class BitBltClipping : public testing::TestWithParam<ClipCase> {};

TEST_P(BitBltClipping, CopiesOnlyWhatLiesInsideBoth) {
    const ClipCase& c = GetParam();
    Surface src(Layout{32}, kSrcW, kSrcH);
    for (int y = 0; y < kSrcH; ++y)
        for (int x = 0; x < kSrcW; ++x) src.Set(x, y, SourceValue(x, y));
    GuardedBuffer dst;
    EXPECT_TRUE(BitBlt(dst.dc(), c.x, c.y, c.cx, c.cy, src.dc(), c.x1, c.y1, SRCCOPY));
    for (int y = 0; y < kDstH; ++y)
        for (int x = 0; x < kDstW; ++x)
            EXPECT_EQ(dst.Get(x, y), Expected(c, x, y)) << x << "," << y;
    EXPECT_TRUE(dst.GuardsIntact());
}

INSTANTIATE_TEST_SUITE_P(Edges, BitBltClipping, testing::ValuesIn(kClipCases),
                         [](const testing::TestParamInfo<ClipCase>& info) {
                             return info.param.name;
                         });

TEST(BitBltClippingSize, NegativeSizeFailsAndDrawsNothing) {
    Surface src(Layout{32}, kSrcW, kSrcH);
    src.Fill(0x123456);
    GuardedBuffer dst;
    EXPECT_FALSE(BitBlt(dst.dc(), 2, 2, -2, 2, src.dc(), 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(dst.dc(), 2, 2, 2, -2, src.dc(), 0, 0, SRCCOPY));
    for (int y = 0; y < kDstH; ++y)
        for (int x = 0; x < kDstW; ++x) EXPECT_EQ(dst.Get(x, y), kBackground);
    EXPECT_TRUE(dst.GuardsIntact());
}

// The same rectangles through SetDIBitsToDevice, from a bottom-up DIB whose lower-left corner
// is the source origin: source row sy from the top is DIB row kSrcH - 1 - sy from the bottom.
TEST_P(BitBltClipping, SetDIBitsToDeviceClipsTheSameWay) {
    const ClipCase& c = GetParam();
    if (c.cx < 0 || c.cy < 0) GTEST_SKIP();
    std::vector<std::uint32_t> dib(kSrcW * kSrcH);
    for (int y = 0; y < kSrcH; ++y)
        for (int x = 0; x < kSrcW; ++x) dib[(kSrcH - 1 - y) * kSrcW + x] = SourceValue(x, y);
    gditest::Info info = gditest::MakeInfo(Layout{32}, kSrcW, kSrcH, false);
    // Source rectangle (x1, y1, cx, cy) counted from the top, expressed from the bottom.
    long long ySrc = static_cast<long long>(kSrcH) - c.y1 - c.cy;
    if (ySrc < INT_MIN || ySrc > INT_MAX) GTEST_SKIP() << "not expressible from the bottom";
    GuardedBuffer dst;
    EXPECT_EQ(SetDIBitsToDevice(dst.dc(), c.x, c.y, c.cx, c.cy, c.x1, static_cast<int>(ySrc), 0,
                                kSrcH, dib.data(), info.get(), DIB_RGB_COLORS),
              kSrcH);
    for (int y = 0; y < kDstH; ++y)
        for (int x = 0; x < kDstW; ++x)
            EXPECT_EQ(dst.Get(x, y), Expected(c, x, y)) << x << "," << y;
    EXPECT_TRUE(dst.GuardsIntact());
}

}  // namespace
