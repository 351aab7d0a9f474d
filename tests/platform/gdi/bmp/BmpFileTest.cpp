// Reading bitmaps from disk (LoadImage's LR_LOADFROMFILE path) and the bmp2ppm tool on top of it.
#include "gdi/bmp/BmpFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "BmpFixtures.h"
#include "InChild.h"
#include "gdi/bmp/BmpReader.h"

namespace {

using namespace bmptest;
namespace fs = std::filesystem;

// A fresh directory for one test, removed with everything in it when the object goes out of scope.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string of our own.
        std::string pattern = (fs::temp_directory_path() / "quib-bmp-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~TempDir() {
        // The overload with an error code doesn't throw on a file system error, which a destructor
        // must not do. An empty path means that no directory was made, so there is nothing to
        // remove.
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    fs::path operator/(const std::string& name) const { return path_ / name; }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Replaces the contents of an existing file, so a loop can reuse one name for several fixtures.
void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A file that can't be opened reads as empty, so a missing output shows up as a failed comparison.
Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. An unknown name throws, which gtest reports as a failure of the calling test.
const Fixture& FixtureNamed(const std::string& name) {
    static const std::vector<Fixture> all = ValidFixtures();
    for (const Fixture& f : all)
        if (f.name == name) return f;
    throw std::runtime_error("no fixture " + name);
}

TEST(BmpFile, LoadsWhatDecodeBmpDecodes) {
    TempDir dir;
    for (const char* name : {"info_rle4", "v5_32bpp_bgr_fields", "core_8bpp"}) {
        const Fixture& f = FixtureNamed(name);
        WriteFile(dir / "a.bmp", f.file);
        platform::gdi::bmp::DecodedBitmap fromFile, fromMemory;
        std::string error;
        ASSERT_TRUE(platform::gdi::bmp::LoadBmpFile((dir / "a.bmp").string(), fromFile, &error))
            << error;
        ASSERT_TRUE(
            platform::gdi::bmp::DecodeBmp(f.file.data(), f.file.size(), fromMemory, &error));
        // The two decodes are compared with each other, then width and table size with the
        // fixture, so an error common to both is noticed there too.
        EXPECT_EQ(fromFile.bits, fromMemory.bits) << name;
        EXPECT_EQ(fromFile.width, f.width);
        EXPECT_EQ(fromFile.colorTable.size(), f.tableSize);
    }
}

TEST(BmpFile, RefusesWhatIsNoBitmapFile) {
    TempDir dir;
    WriteFile(dir / "short.bmp", Bytes{'B', 'M', 0});
    fs::create_directory(dir / "folder.bmp");
    // A sparse file over the limit: refused by its size before anything is read.
    { std::ofstream(dir / "huge.bmp").put('B'); }
    // One byte over the limit is enough. The file is extended without writing data, so it needs
    // the stream above to be closed first.
    fs::resize_file(dir / "huge.bmp", platform::gdi::bmp::kMaxBmpFileBytes + 1);

    // Nobody ever writes to this FIFO, so a plain blocking open for reading would wait forever.
    ASSERT_EQ(mkfifo((dir / "pipe.bmp").c_str(), 0600), 0);

    struct Case {
        std::string file, reason;
    } cases[] = {{(dir / "missing.bmp").string(), "No such file"},
                 {(dir / "short.bmp").string(), "truncated file header"},
                 {(dir / "folder.bmp").string(), "not a regular file (a folder)"},
                 {(dir / "huge.bmp").string(), "too large"},
                 {(dir / "pipe.bmp").string(), "not a regular file (a FIFO)"},
                 {"/dev/zero", "not a regular file (a character device)"}};
    for (const Case& c : cases) {
        // In a child with a time limit, so that a file that blocks fails the test (-1).
        const int code = quibtest::RunInChild([&] {
            // What the child finds must travel back as its exit code, so each outcome has its own
            // number and 0 means refused, empty and for the right reason.
            platform::gdi::bmp::DecodedBitmap out;
            std::string error;
            if (platform::gdi::bmp::LoadBmpFile(c.file, out, &error)) return 1;
            if (!out.bits.empty()) return 2;
            return error.find(c.reason) == std::string::npos ? 3 : 0;
        });
        EXPECT_EQ(code, 0) << c.file << " (1: loaded, 2: pixels left, 3: another reason)";
    }
    // Once more in this process and with the exact text, as the loop only looks for the reason
    // somewhere in the message.
    platform::gdi::bmp::DecodedBitmap out;
    std::string error;
    EXPECT_FALSE(platform::gdi::bmp::LoadBmpFile((dir / "folder.bmp").string(), out, &error));
    EXPECT_EQ(error, "not a regular file (a folder)");
}

// exitCode is -1 if the command did not exit normally.
struct RunResult {
    int exitCode;
    std::string stderrText;
};

// Runs the tool through the shell and collects what it writes to stderr. The arguments are pasted
// in unquoted, so paths must not contain spaces or shell characters.
RunResult RunBmp2Ppm(const std::string& args, const TempDir& dir) {
    const fs::path errPath = dir / "stderr.txt";
    // Killed after a while, so that an input that blocks fails the test instead of hanging it.
    const std::string command = "timeout -s KILL 30 " + std::string(QUIB_BMP2PPM) + " " + args +
                                " 2>" + errPath.string();
    // The status is in the form that wait returns and has to be unpacked: exit code 1 arrives as
    // 256 on Linux.
    const int status = std::system(command.c_str());
    const Bytes err = ReadFile(errPath);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(err.begin(), err.end())};
}

TEST(Bmp2Ppm, WritesTheDecodedPixelsAsBinaryPpm) {
    TempDir dir;
    for (const char* name : {"info_1bpp_topdown", "info_16bpp_565", "info_rle8",
                             "info_8bpp_3_colours", "encoder_rle4_70x46"}) {
        const Fixture& f = FixtureNamed(name);
        WriteFile(dir / "in.bmp", f.file);
        const RunResult r = RunBmp2Ppm((dir / "in.bmp").string() + " " + (dir / "out.ppm").string(),
                                       dir);
        ASSERT_EQ(r.exitCode, 0) << name << ": " << r.stderrText;
        EXPECT_EQ(r.stderrText, "");
        // A binary PPM is this text header followed by three bytes per pixel from the top row
        // down, without row padding. Comparing whole files thus checks size, order and pixels at
        // once.
        const std::string header = "P6\n" + std::to_string(f.width) + " " +
                                   std::to_string(f.height) + "\n255\n";
        Bytes expected(header.begin(), header.end());
        // Expected colours are 0xRRGGBB: 0x123456 becomes the bytes 0x12, 0x34, 0x56.
        for (std::uint32_t rgb : f.expected) {
            expected.push_back(static_cast<std::uint8_t>(rgb >> 16));
            expected.push_back(static_cast<std::uint8_t>(rgb >> 8));
            expected.push_back(static_cast<std::uint8_t>(rgb));
        }
        EXPECT_EQ(ReadFile(dir / "out.ppm"), expected) << name;
    }
}

TEST(Bmp2Ppm, SaysWhyAndExitsWithOne) {
    TempDir dir;
    Bytes file = FixtureNamed("info_24bpp").file;
    // One missing byte is enough, since uncompressed pixels must be complete.
    file.resize(file.size() - 1);
    WriteFile(dir / "cut.bmp", file);
    const std::string in = (dir / "cut.bmp").string();
    const RunResult r = RunBmp2Ppm(in + " " + (dir / "out.ppm").string(), dir);
    EXPECT_EQ(r.exitCode, 1);
    // rfind with position 0 can only match at the very start, so this is a test for a prefix; more
    // detail may follow.
    EXPECT_EQ(r.stderrText.rfind("bmp2ppm: " + in + ": truncated pixel data", 0), 0u)
        << r.stderrText;
    // A failed run must not leave an output file that could pass for a result.
    EXPECT_FALSE(fs::exists(dir / "out.ppm"));

    const RunResult missing = RunBmp2Ppm(
        (dir / "none.bmp").string() + " " + (dir / "out.ppm").string(), dir);
    EXPECT_EQ(missing.exitCode, 1);
    // The reason for a missing file is left open; only the tool name and the path before it are
    // fixed.
    EXPECT_NE(missing.stderrText.find("bmp2ppm: " + (dir / "none.bmp").string() + ": "),
              std::string::npos);
}

TEST(Bmp2Ppm, RefusesWhatIsNoRegularFileWithoutWaiting) {
    TempDir dir;
    ASSERT_EQ(mkfifo((dir / "pipe.bmp").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.bmp");
    struct Case {
        std::string in, reason;
    } cases[] = {{(dir / "pipe.bmp").string(), "not a regular file (a FIFO)"},
                 {(dir / "folder.bmp").string(), "not a regular file (a folder)"},
                 {"/dev/zero", "not a regular file (a character device)"}};
    // Each kind is refused by what it is: the FIFO would block a reader and /dev/zero would never
    // end. A run stopped by the time limit doesn't give exit code 1, so waiting fails the test.
    for (const Case& c : cases) {
        const RunResult r = RunBmp2Ppm(c.in + " " + (dir / "out.ppm").string(), dir);
        EXPECT_EQ(r.exitCode, 1) << c.in << ": " << r.stderrText;
        EXPECT_EQ(r.stderrText, "bmp2ppm: " + c.in + ": " + c.reason + "\n");
        EXPECT_FALSE(fs::exists(dir / "out.ppm"));
    }
}

// Exit code 2 means a wrong call, as opposed to 1 for an input that can't be converted.
TEST(Bmp2Ppm, UsageErrorExitsWithTwo) {
    TempDir dir;
    EXPECT_EQ(RunBmp2Ppm("", dir).exitCode, 2);
    EXPECT_EQ(RunBmp2Ppm("only-one-argument.bmp", dir).exitCode, 2);
    EXPECT_NE(RunBmp2Ppm("", dir).stderrText.find("usage: bmp2ppm FILE OUT.ppm"),
              std::string::npos);
}

}  // namespace
