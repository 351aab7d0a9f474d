// The threads a driver lends to GDI's large copies (QuibSetBandRunner): a banded copy (same
// format, or from an indexed buffer) gives the very pixels of a copy on the calling thread, each
// band runs once, small copies and copies of other threads never use the runner, and clearing it
// stops its use.
#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <quibddi.h>

#include "GdiTestSupport.h"

namespace gditest {
namespace {

// Runs the bands from the last to the first, each on a thread of its own, and remembers them.
struct Runner {
    // Band numbers in the order they were handed out, noted on the calling thread and so without a
    // lock.
    std::vector<int> calls;
    int runs = 0;

    // Static, to fit a plain function pointer; the Runner comes back through context. It must
    // therefore live until the runner is cleared.
    static void Run(void* context, int bands, QuibCopyBand band, void* job) {
        Runner& r = *static_cast<Runner*>(context);
        ++r.runs;
        std::vector<std::thread> threads;
        for (int i = bands - 1; i >= 0; --i) {
            r.calls.push_back(i);
            threads.emplace_back([=] { band(job, i); });
        }
        for (std::thread& t : threads) t.join();
    }
};

void FillPattern(Surface& s, int w, int h, int bpp) {
    std::uint32_t seed = 7;
    // 32 bits are handled apart because shifting a 32-bit 1 by 32 is undefined. For 8 bits the
    // mask is 0xFF.
    const std::uint32_t mask = bpp >= 32 ? 0xFFFFFFFFu : (1u << bpp) - 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The fixed seed gives the same pixels on every run. The shift skips the lowest bits,
            // which repeat soonest in a generator of this kind.
            seed = seed * 1664525u + 1013904223u;
            s.Set(x, y, (seed >> 7) & mask);
        }
}

std::vector<std::uint32_t> Pixels(const Surface& s, int w, int h) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.push_back(s.Get(x, y));
    return out;
}

// Multiplying by 0x010101 puts the level in all three channels, so 0x80 becomes 0x808080.
// Reversed, entry 1 is 0xFEFEFE, which makes the two tables differ and forces a translation of
// indices.
std::vector<std::uint32_t> Grey256(bool reversed = false) {
    std::vector<std::uint32_t> table;
    for (std::uint32_t i = 0; i < 256; ++i) table.push_back((reversed ? 255 - i : i) * 0x010101u);
    return table;
}

TEST(BandRunner, LargeCopiesGiveTheSamePixelsInBands) {
    const struct {
        const char* name;
        Layout layout, dst;
        int w, h;
    } cases[] = {
        {"8-bit", Layout{8, 0, 0, 0, Grey256()}, Layout{8, 0, 0, 0, Grey256()}, 1100, 700},
        {"8-bit through another table", Layout{8, 0, 0, 0, Grey256()},
         Layout{8, 0, 0, 0, Grey256(true)}, 1100, 700},
        {"8-bit into 32-bit", Layout{8, 0, 0, 0, Grey256()}, Layout{32}, 640, 480},
        {"16-bit", Layout{16, 0xF800, 0x07E0, 0x001F}, Layout{16, 0xF800, 0x07E0, 0x001F}, 800,
         500},
        {"24-bit", Layout{24}, Layout{24}, 700, 400},
        {"32-bit", Layout{32}, Layout{32}, 640, 480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Surface src(c.layout, c.w, c.h);
        FillPattern(src, c.w, c.h, c.layout.bpp);
        // Larger than the source, so a border stays around the copy. At width 640 it fills columns
        // 2 to 640 of 643, and the comparison of whole surfaces also catches a band that writes
        // outside.
        Surface plain(c.dst, c.w + 3, c.h + 2), banded(c.dst, c.w + 3, c.h + 2);
        plain.Fill(1);
        banded.Fill(1);
        // Offsets on both sides, so that bands start mid-surface.
        ASSERT_TRUE(BitBlt(plain.dc(), 2, 1, c.w - 1, c.h - 1, src.dc(), 1, 1, SRCCOPY));
        Runner runner;
        QuibSetBandRunner(&Runner::Run, &runner);
        const BOOL ok = BitBlt(banded.dc(), 2, 1, c.w - 1, c.h - 1, src.dc(), 1, 1, SRCCOPY);
        // Cleared before anything can leave the loop body, since the registered pointer refers to
        // the local runner.
        QuibSetBandRunner(nullptr, nullptr);
        ASSERT_TRUE(ok);
        EXPECT_EQ(runner.runs, 1);
        std::vector<int> calls = runner.calls;
        std::sort(calls.begin(), calls.end());
        ASSERT_GT(calls.size(), 1u);
        // Once sorted, the numbers must be 0, 1, 2 and so on; a band left out or run twice breaks
        // the sequence.
        for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i], static_cast<int>(i));
        EXPECT_TRUE(Pixels(banded, c.w + 3, c.h + 2) == Pixels(plain, c.w + 3, c.h + 2));
    }
}

// The 640 x 480 cases have a size that the test above sees split into bands, so there it is the
// conversion, the thread or the clearing that keeps the runner idle.
TEST(BandRunner, IsLeftAloneWhereItDoesNotPay) {
    const struct {
        const char* name;
        Layout dst;
        int w, h;
        bool onOtherThread, cleared;
    } cases[] = {
        {"a small copy", Layout{32}, 64, 64, false, false},
        {"a converting copy", Layout{16, 0xF800, 0x07E0, 0x001F}, 640, 480, false, false},
        {"another thread's copy", Layout{32}, 640, 480, true, false},
        {"after the runner is cleared", Layout{32}, 640, 480, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Surface src(Layout{32}, c.w, c.h);
        FillPattern(src, c.w, c.h, 24);
        Surface dst(c.dst, c.w, c.h);
        Runner runner;
        QuibSetBandRunner(&Runner::Run, &runner);
        if (c.cleared) QuibSetBandRunner(nullptr, nullptr);
        BOOL ok = FALSE;
        if (c.onOtherThread)
            std::thread([&] {
                // The runner was set on the test's own thread, not on this one. Joining at once
                // lets ok be read afterwards without a race.
                ok = BitBlt(dst.dc(), 0, 0, c.w, c.h, src.dc(), 0, 0, SRCCOPY);
            }).join();
        else
            ok = BitBlt(dst.dc(), 0, 0, c.w, c.h, src.dc(), 0, 0, SRCCOPY);
        QuibSetBandRunner(nullptr, nullptr);
        ASSERT_TRUE(ok);
        EXPECT_EQ(runner.runs, 0);
        // The 16-bit destination holds other raw values than its 32-bit source, so only equal
        // formats are compared.
        if (c.dst.bpp == 32) {
            EXPECT_TRUE(Pixels(dst, c.w, c.h) == Pixels(src, c.w, c.h));
        }
    }
}

}  // namespace
}  // namespace gditest
