// The viewer's loader reads these files as Windows bitmaps: the headers must say 24 bits,
// uncompressed, bottom-up, and every row must be padded to four bytes.
#include "photograph/BmpWriter.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "photograph/Image.h"

namespace {

// Bytes are least significant first, so 00 06 00 00 reads as 1536. The top byte is widened before
// its shift because 128 or more shifted by 24 would not fit a signed int. Nothing checks the
// range: at + 3 must lie inside b.
uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Read16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// Every pixel a different colour, so a misplaced one shows.
photo::Image Numbered(int w, int h) {
    photo::Image img{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows go in top first, x running fastest, as red, green, blue: pixel (1, 0) is 11,
            // 100, 201. The casts keep the low eight bits, so red passes from 255 at x = 245 to 0
            // at x = 246.
            img.rgb.push_back(static_cast<uint8_t>(10 + x));
            img.rgb.push_back(static_cast<uint8_t>(100 + y));
            img.rgb.push_back(static_cast<uint8_t>(200 + x + y));
        }
    return img;
}

struct SizeCase {
    int width, height;
    // Bytes per stored row, padding included, written out by hand so that the expectation does not
    // repeat the encoder's arithmetic: width 5 needs 15 bytes and takes 16.
    uint32_t stride;
};

class BmpLayout : public testing::TestWithParam<SizeCase> {};

TEST_P(BmpLayout, HeadersDescribeA24BitBottomUpBitmap) {
    const SizeCase c = GetParam();
    const std::vector<uint8_t> b = photo::EncodeBmp24(Numbered(c.width, c.height));
    const uint32_t pixels = c.stride * static_cast<uint32_t>(c.height);
    // 54 is the 14-byte file header plus the 40-byte info header. A wrong size ends the test here,
    // since the reads below index without a check.
    ASSERT_EQ(b.size(), 54u + pixels);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(Read32(b, 2), b.size());
    EXPECT_EQ(Read32(b, 6), 0u);
    EXPECT_EQ(Read32(b, 10), 54u);
    EXPECT_EQ(Read32(b, 14), 40u);
    EXPECT_EQ(static_cast<int32_t>(Read32(b, 18)), c.width);
    EXPECT_EQ(static_cast<int32_t>(Read32(b, 22)), c.height);  // positive: bottom-up
    EXPECT_EQ(Read16(b, 26), 1);
    EXPECT_EQ(Read16(b, 28), 24);
    EXPECT_EQ(Read32(b, 30), 0u);
    // The image size counts the padding: the 5 by 2 case gives 32, not 30.
    EXPECT_EQ(Read32(b, 34), pixels);
    EXPECT_EQ(Read32(b, 46), 0u);
}

TEST_P(BmpLayout, TopRowIsStoredLastInBlueGreenRedOrderWithZeroPadding) {
    const SizeCase c = GetParam();
    const photo::Image img = Numbered(c.width, c.height);
    const std::vector<uint8_t> b = photo::EncodeBmp24(img);
    for (int y = 0; y < c.height; ++y) {
        // Picture row y sits height - 1 - y strides into the pixel data. In the 3 by 2 case row 0
        // starts at 54 + 12 = 66 and row 1 at 54.
        const size_t row = 54 + static_cast<size_t>(c.height - 1 - y) * c.stride;
        for (int x = 0; x < c.width; ++x) {
            const uint8_t* p = img.Pixel(x, y);
            EXPECT_EQ(b[row + x * 3 + 0], p[2]) << x << "," << y;
            EXPECT_EQ(b[row + x * 3 + 1], p[1]) << x << "," << y;
            EXPECT_EQ(b[row + x * 3 + 2], p[0]) << x << "," << y;
        }
        for (size_t pad = static_cast<size_t>(c.width) * 3; pad < c.stride; ++pad)
            EXPECT_EQ(b[row + pad], 0) << "padding of row " << y;
    }
}

// Widths 1 to 4 need 1, 2, 3 and 0 bytes of padding, which covers each remainder; 512 is the
// photographs' own width, also unpadded.
INSTANTIATE_TEST_SUITE_P(Widths, BmpLayout,
                         testing::Values(SizeCase{1, 3, 4}, SizeCase{2, 2, 8}, SizeCase{3, 2, 12},
                                         SizeCase{4, 1, 12}, SizeCase{5, 2, 16},
                                         SizeCase{512, 2, 1536}));

TEST(BmpFile, WritesExactlyTheEncodedBytes) {
    const photo::Image img = Numbered(5, 3);
    const auto path = std::filesystem::temp_directory_path() /
                      ("quib_bmp_test_" +
                       std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".bmp");
    std::string why;
    ASSERT_TRUE(photo::WriteBmp24(path.string(), img, why)) << why;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> read((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    in.close();
    std::filesystem::remove(path);
    EXPECT_EQ(read, photo::EncodeBmp24(img));
}

TEST(BmpFile, ReportsAnUnwritablePath) {
    std::string why;
    // Starts as true so that the last check proves the failing call set it to false.
    bool refused = true;
    EXPECT_FALSE(photo::WriteBmp24("/nonexistent-folder/x.bmp", Numbered(2, 2), why, &refused));
    EXPECT_NE(why.find("No such file"), std::string::npos) << why;
    EXPECT_FALSE(refused) << "a missing folder is the file system's answer, not a refused name";
}

}  // namespace
