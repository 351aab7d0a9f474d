// Broken files: each must fail with its reason and leave the output empty, never crash or read
// out of bounds (the sanitizer build runs these too).
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "BmpFixtures.h"
#include "gdi/bmp/BmpReader.h"

namespace {

using namespace bmptest;

// One broken file and the error expected for it. The name becomes part of a gtest test name, so it
// must be unique and made of letters, digits and underscores only.
struct Broken {
    std::string name;
    Bytes file;
    std::string reason;  // a part of the error text
};

// gtest finds this by argument lookup and prints the name for a failing case; without it the
// parameter would be dumped as raw bytes.
void PrintTo(const Broken& b, std::ostream* os) { *os << b.name; }

// Decodes from a heap block of exactly the file's size, so that a read past the end is caught.
bool DecodeExact(const Bytes& file, platform::gdi::bmp::DecodedBitmap& out, std::string& error) {
    // A vector may own more memory than its size, above all after Cut, and a read into that slack
    // could go unnoticed. An empty file gets one byte, so the decoder sees a real pointer with
    // size 0.
    auto copy = std::make_unique<std::uint8_t[]>(file.size() + (file.empty() ? 1 : 0));
    std::copy(file.begin(), file.end(), copy.get());
    return platform::gdi::bmp::DecodeBmp(copy.get(), file.size(), out, &error);
}

// A 24-bit image of zero pixels with rows padded to 4 bytes: width 3 gives (9 + 3) / 4 * 4 = 12
// bytes, so 3 x 2 needs 24. A negative height, meaning top-down, counts by its absolute value.
BmpLayout Rgb24(int width, int height) {
    BmpLayout s;
    s.width = width;
    s.height = height;
    s.pixels.assign(
        static_cast<std::size_t>((width * 3 + 3) / 4 * 4) * (height < 0 ? -height : height), 0);
    return s;
}

// Changes the description before the file is written, so WriteBmp works from the changed fields.
// Patched below instead alters finished bytes and leaves the rest of the file as it was.
Bytes Edited(BmpLayout layout, const std::function<void(BmpLayout&)>& edit) {
    edit(layout);
    return WriteBmp(layout);
}

// Overwrites one header field in a copy of a finished file, so that the field contradicts
// everything around it. Pass width 2 for 16-bit fields such as planes and bit count: a 4-byte
// write would also wipe out the field that follows. Calls can be nested to spoil several fields.
Bytes Patched(Bytes file, std::size_t offset, std::uint32_t value, int width = 4) {
    if (width == 2)
        PutU16(file, offset, static_cast<std::uint16_t>(value));
    else
        PutU32(file, offset, value);
    return file;
}

// Keeps the first size bytes. The callers pass less than the file has; a larger size would append
// zeros instead.
Bytes Cut(Bytes file, std::size_t size) {
    file.resize(size);
    return file;
}

// A 16-bit file with explicit colour masks (compression 3), two pixels wide with 4 bytes of pixel
// data. Everything but the masks is valid, so a failure comes from the masks, or from what Cut or
// Patched does to the result.
Bytes Fields16(std::uint32_t r, std::uint32_t g, std::uint32_t b, Header header = Header::Info) {
    BmpLayout s;
    s.header = header;
    s.width = 2;
    s.bitsPerPixel = 16;
    s.compression = 3;
    s.masks[0] = r;
    s.masks[1] = g;
    s.masks[2] = b;
    s.pixels.assign(4, 0);
    return WriteBmp(s);
}

// Wraps a raw RLE stream in an otherwise valid file: compression 1 is RLE8, 2 is RLE4. Nothing is
// added to the stream, so each case must bring its own end marker (0, 1) or leave it out on
// purpose. For example, {3, 1, 0, 2, 4, 0, 0, 1} at width 6 draws three pixels and then moves four
// to the right, to column 7, which is past the edge.
Bytes Rle(int bpp, int width, int height, Bytes stream) {
    BmpLayout s;
    s.width = width;
    s.height = height;
    s.bitsPerPixel = static_cast<std::uint16_t>(bpp);
    s.compression = bpp == 8 ? 1 : 2;
    s.palette = kPalette16;
    s.pixels = std::move(stream);
    return WriteBmp(s);
}

std::vector<Broken> BrokenFiles() {
    // The sound files that most cases start from. One thing is spoiled in each, so that the
    // expected reason is the first one the decoder meets.
    const Bytes info = WriteBmp(Rgb24(3, 2));
    // The core header is 12 bytes with 16-bit dimensions, which is why its cases patch other
    // offsets and use width 2.
    BmpLayout coreSpec = Rgb24(3, 2);
    coreSpec.header = Header::Core;
    const Bytes core = WriteBmp(coreSpec);
    BmpLayout v5Spec = Rgb24(3, 2);
    v5Spec.header = Header::V5;
    const Bytes v5 = WriteBmp(v5Spec);
    // A complete stream, used where only the header lies about it, and cut down to its first byte
    // for the case of a nearly empty stream.
    const Bytes rle8 = Rle(8, 6, 4, Rle8Stream());

    // The limits are tested from both sides. A side of 16385 is too large while 16384 passes;
    // 16384 x 4097 exceeds the pixel cap while 16384 x 4096 passes and fails later, for lack of
    // pixel data. The cuts at 14 + 11, 14 + 39 and 14 + 123 each stop one byte short of a 12, 40
    // or 124 byte header. When adding a case, make sure no earlier check can reject the file for
    // another reason.
    return {
        // Too short for the headers.
        {"empty", {}, "truncated file header"},
        {"file_header_cut", Cut(info, 13), "truncated file header"},
        {"header_size_cut", Cut(info, 17), "truncated bitmap header"},
        {"core_header_cut", Cut(core, 14 + 11), "truncated bitmap header"},
        {"info_header_cut", Cut(info, 14 + 39), "truncated bitmap header"},
        {"v5_header_cut", Cut(v5, 14 + 123), "truncated bitmap header"},
        {"masks_cut", Cut(Fields16(0xF800, 0x7E0, 0x1F), 14 + 40 + 8), "truncated colour masks"},
        // Not a bitmap header we know.
        {"signature", Patched(info, 0, 'B' | ('A' << 8), 2), "signature"},
        {"signature_swapped", Patched(info, 0, 'M' | ('B' << 8), 2), "signature"},
        {"header_size_0", Patched(info, 14, 0), "unsupported bitmap header size 0"},
        {"header_size_39", Patched(info, 14, 39), "unsupported bitmap header size"},
        {"header_size_64_os2", Patched(info, 14, 64), "unsupported bitmap header size"},
        {"header_size_huge", Patched(info, 14, 0xFFFFFFFF), "unsupported bitmap header size"},
        // Impossible or huge dimensions.
        {"width_0", Patched(info, kWidthField, 0), "bad width"},
        {"width_negative", Patched(info, kWidthField, static_cast<std::uint32_t>(-3)), "bad width"},
        {"height_0", Patched(info, kHeightField, 0), "bad height"},
        {"core_width_0", Patched(core, kCoreWidthField, 0, 2), "bad width"},
        {"core_height_0", Patched(core, kCoreHeightField, 0, 2), "bad height"},
        {"width_16385", Patched(info, kWidthField, 16385), "too large"},
        {"height_16385", Patched(info, kHeightField, 16385), "too large"},
        {"height_minus_16385", Patched(info, kHeightField, static_cast<std::uint32_t>(-16385)),
         "too large"},
        {"core_width_65535", Patched(core, kCoreWidthField, 65535, 2), "too large"},
        {"pixels_over_cap", Patched(Patched(info, kWidthField, 16384), kHeightField, 4097),
         "too large"},
        {"width_int_max", Patched(info, kWidthField, 0x7FFFFFFF), "too large"},
        {"height_int_min", Patched(info, kHeightField, 0x80000000), "too large"},
        // Within the caps but the pixels are not there: refused before anything is allocated.
        {"huge_dims_tiny_file",
         Patched(Patched(Patched(info, kWidthField, 16384), kHeightField, 4096), kBitCountField, 32,
                 2),
         "truncated pixel data"},
        {"planes_0", Patched(info, kPlanesField, 0, 2), "plane count"},
        {"planes_2", Patched(info, kPlanesField, 2, 2), "plane count"},
        {"core_planes_3", Patched(core, kCorePlanesField, 3, 2), "plane count"},
        // Depths and compressions that do not go together.
        {"bpp_0", Patched(info, kBitCountField, 0, 2), "bit depth 0"},
        {"bpp_2", Patched(info, kBitCountField, 2, 2), "bit depth 2"},
        {"bpp_15", Patched(info, kBitCountField, 15, 2), "bit depth 15"},
        {"bpp_64", Patched(info, kBitCountField, 64, 2), "bit depth 64"},
        {"core_bpp_16", Patched(core, kCoreBitCountField, 16, 2), "bit depth 16"},
        {"core_bpp_32", Patched(core, kCoreBitCountField, 32, 2), "bit depth 32"},
        {"bitfields_24", Patched(info, kCompressionField, 3), "bit depth 24 for compression 3"},
        {"bitfields_8",
         Edited(Rgb24(4, 1),
                [](BmpLayout& s) {
                    // Masks only go with 16 and 32 bits per pixel, so this depth and compression 3
                    // are each valid alone but not together.
                    s.bitsPerPixel = 8;
                    s.compression = 3;
                }),
         "bit depth 8"},
        {"rle8_at_4", Patched(rle8, kBitCountField, 4, 2), "bit depth 4 for compression 1"},
        {"rle4_at_8", Patched(rle8, kCompressionField, 2), "bit depth 8 for compression 2"},
        {"rle8_at_24", Patched(info, kCompressionField, 1), "bit depth 24"},
        {"jpeg", Patched(info, kCompressionField, 4), "unsupported compression 4"},
        {"png", Patched(info, kCompressionField, 5), "unsupported compression 5"},
        {"alpha_bitfields", Patched(info, kCompressionField, 6), "unsupported compression 6"},
        {"compression_huge", Patched(info, kCompressionField, 0xFFFFFFFF),
         "unsupported compression"},
        {"rle_top_down", Patched(rle8, kHeightField, static_cast<std::uint32_t>(-4)), "top-down"},
        // Pixel offsets that point nowhere sensible.
        {"offset_0", Patched(info, kOffBitsField, 0), "inside the headers"},
        {"offset_in_header", Patched(info, kOffBitsField, 30), "inside the headers"},
        {"offset_in_masks", Patched(Fields16(0xF800, 0x7E0, 0x1F), kOffBitsField, 60),
         "inside the headers"},
        {"offset_at_end", Patched(info, kOffBitsField, static_cast<std::uint32_t>(info.size())),
         "past the end"},
        {"offset_huge", Patched(info, kOffBitsField, 0xFFFFFFFF), "past the end"},
        {"offset_one_late", Patched(info, kOffBitsField, 55), "truncated pixel data"},
        // Masks.
        {"mask_red_zero", Fields16(0, 0x7E0, 0x1F), "red mask is zero"},
        {"mask_green_zero", Fields16(0xF800, 0, 0x1F), "green mask is zero"},
        {"mask_blue_zero", Fields16(0xF800, 0x7E0, 0), "blue mask is zero"},
        {"mask_gap", Fields16(0xF800, 0x5E0, 0x1F), "green mask is not one run"},
        {"mask_overlap", Fields16(0xFC00, 0x7E0, 0x1F), "overlap"},
        {"mask_same", Fields16(0x1F, 0x7E0, 0x1F), "overlap"},
        {"mask_beyond_16_bits", Fields16(0x1F0000, 0x7E0, 0x1F), "outside the 16-bit pixel"},
        {"v4_mask_gap", Fields16(0xF800, 0x7E0, 0x15, Header::V4), "blue mask is not one run"},
        {"v5_mask_zero", Fields16(0, 0x7E0, 0x1F, Header::V5), "red mask is zero"},
        // RLE streams that leave the bitmap or end too soon. (Runs that pass a row's end are cut
        // there: see BmpRleTest.)
        {"rle8_cut_run_then_delta_past_right", Rle(8, 6, 4, {8, 1, 0, 2, 1, 0, 0, 1}), "delta"},
        {"rle8_cut_run_on_the_last_row_then_more", Rle(8, 2, 1, {3, 1, 0, 0, 1, 1, 0, 1}),
         "past the last row"},
        {"rle8_delta_past_right", Rle(8, 6, 4, {0, 2, 7, 0, 0, 1}), "delta"},
        {"rle8_delta_past_top", Rle(8, 6, 4, {0, 2, 0, 5, 0, 1}), "delta"},
        {"rle8_delta_summed_past_right", Rle(8, 6, 4, {3, 1, 0, 2, 4, 0, 0, 1}), "delta"},
        {"rle8_eol_past_last_row", Rle(8, 2, 2, {0, 0, 0, 0, 0, 0, 0, 1}), "past the last row"},
        {"rle8_run_past_last_row", Rle(8, 2, 2, {0, 0, 0, 0, 1, 1, 0, 1}), "past the last row"},
        {"rle8_delta_then_run_past_top", Rle(8, 2, 2, {0, 2, 0, 2, 1, 1, 0, 1}),
         "past the last row"},
        {"rle8_no_end", Rle(8, 6, 4, {2, 1}), "end-of-bitmap"},
        {"rle8_empty_stream", Cut(rle8, rle8.size() - Rle8Stream().size() + 1), "end-of-bitmap"},
        {"rle8_absolute_cut", Rle(8, 6, 4, {0, 5, 1, 2}), "end-of-bitmap"},
        {"rle8_absolute_pad_missing", Rle(8, 6, 4, {0, 3, 1, 2, 3}), "end-of-bitmap"},
        {"rle8_delta_cut", Rle(8, 6, 4, {0, 2, 1}), "end-of-bitmap"},
        {"rle4_absolute_cut", Rle(4, 7, 3, {0, 5, 0x12, 0x34}), "end-of-bitmap"},
        {"rle4_delta_past_top", Rle(4, 7, 3, {0, 2, 0, 4, 0, 1}), "delta"},
    };
}

class BmpBroken : public testing::TestWithParam<Broken> {};

// Checks two promises of a failed decode: the error names the cause, and nothing of the output
// survives.
TEST_P(BmpBroken, FailsWithItsReason) {
    const Broken& c = GetParam();
    platform::gdi::bmp::DecodedBitmap out;
    // Stale values from an imagined earlier decode. Without them the checks below would pass even
    // if the decoder never touched the output.
    out.width = 99;
    out.bits.assign(10, 1);
    std::string error;
    ASSERT_FALSE(DecodeExact(c.file, out, error));
    // Only a part of the text is compared, so the message may carry more detail, such as the
    // offending number.
    EXPECT_NE(error.find(c.reason), std::string::npos) << "error was: " << error;
    EXPECT_EQ(out.width, 0);
    EXPECT_EQ(out.height, 0);
    EXPECT_TRUE(out.bits.empty());
    EXPECT_TRUE(out.colorTable.empty());
}

// The generator makes the case name the last part of the test name, so one case can be run alone
// with a filter ending in /width_0.
INSTANTIATE_TEST_SUITE_P(Table, BmpBroken, testing::ValuesIn(BrokenFiles()),
                         [](const auto& info) { return info.param.name; });

// The same files fail without an error string too.
TEST(BmpBrokenNoErrorText, FailsQuietly) {
    // With a null error pointer each failing branch must skip its message instead of writing
    // through the pointer.
    for (const Broken& c : BrokenFiles()) {
        platform::gdi::bmp::DecodedBitmap out;
        EXPECT_FALSE(platform::gdi::bmp::DecodeBmp(c.file.data(), c.file.size(), out, nullptr))
            << c.name;
    }
    platform::gdi::bmp::DecodedBitmap out;
    // A null pointer with a size that claims 100 bytes must be refused before the first byte is
    // read.
    EXPECT_FALSE(platform::gdi::bmp::DecodeBmp(nullptr, 100, out, nullptr));
}

// Every valid file cut short at any byte fails: the pixels of uncompressed files must be
// complete, and an RLE stream must reach its end-of-bitmap marker.
class BmpTruncated : public testing::TestWithParam<Fixture> {};

// This holds only if a fixture ends with the last byte its decoder needs. A new fixture with spare
// bytes at the end would still decode when cut there, and fail this test.
TEST_P(BmpTruncated, EveryPrefixFails) {
    const Fixture& f = GetParam();
    // Starts at the empty file and stops one byte short of the whole, so a file of n bytes is
    // decoded n times; large fixtures make this slow.
    for (std::size_t size = 0; size < f.file.size(); ++size) {
        platform::gdi::bmp::DecodedBitmap out;
        std::string error;
        ASSERT_FALSE(DecodeExact(Bytes(f.file.begin(), f.file.begin() + size), out, error))
            << "cut to " << size << " of " << f.file.size();
        // The reason may differ with the place of the cut, so it only has to be there.
        ASSERT_FALSE(error.empty());
    }
    // The counter-check: the uncut file decodes, so the failures above are due to the cut and not
    // to a bad fixture.
    platform::gdi::bmp::DecodedBitmap out;
    std::string error;
    EXPECT_TRUE(DecodeExact(f.file, out, error)) << error;
}

INSTANTIATE_TEST_SUITE_P(AllKinds, BmpTruncated, testing::ValuesIn(ValidFixtures()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
