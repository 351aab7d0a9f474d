// Opening files for reading: only regular files, never blocking, never more than the bound or
// than the file held when it was opened.
#include "kernel/InputFile.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "InChild.h"

namespace {

namespace fs = std::filesystem;
using platform::kernel::InputFile;
using platform::kernel::ReadWholeFile;

// Small files, folders and a FIFO are set up in a temporary folder that lasts for one test, and
// then opened by path. ReadWholeFile is tried for whole contents, while InputFile::Open followed
// by repeated Read calls covers reading in pieces. Failures come back as a false or empty result
// with the reason in a string, and the tests check both. Two tests change a file between Open and
// Read, because the size noted at opening has to limit what later reads deliver.
class InputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quib-input-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array,
        // and dir is taken from it afterwards.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& text) {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the path is handed out.
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    }
    fs::path dir;
};

TEST_F(InputFileTest, ReadsARegularFileWhole) {
    // The text is 15 bytes long, 9 for the first line and 6 for the second, newlines included; the
    // bound of 15 below is therefore an exact fit.
    const std::string path = Write("a.txt", "frames 1\nclose\n");
    std::vector<std::uint8_t> bytes;
    std::string why;
    ASSERT_TRUE(ReadWholeFile(path, 1024, bytes, why)) << why;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "frames 1\nclose\n");
    // The bound is inclusive, and an empty file is a file.
    EXPECT_TRUE(ReadWholeFile(path, 15, bytes, why)) << why;
    // The vector still holds the 15 bytes of the previous read, so finding it empty afterwards
    // shows that old contents are replaced.
    ASSERT_TRUE(ReadWholeFile(Write("empty.txt", ""), 0, bytes, why)) << why;
    EXPECT_TRUE(bytes.empty());
}

struct Refusal {
    const char* what;
    // An owned string, because several of the paths are built as temporaries in the table.
    std::string path;
    // A part of the expected message, searched for anywhere in it.
    const char* reason;
};

TEST_F(InputFileTest, RefusesWhatIsNoRegularFileOrTooLarge) {
    const std::string fifo = (dir / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    // Sparse: refused by its size, before a byte of it is read.
    Write("huge", "x");
    // 1 << 40 is the 1099511627776 in the expected message; the ULL keeps the shift from
    // overflowing an int.
    fs::resize_file(dir / "huge", 1ULL << 40);
    const Refusal cases[] = {
        {"a FIFO without a writer", fifo, "not a regular file (a FIFO)"},
        {"a folder", (dir / "folder").string(), "not a regular file (a folder)"},
        {"a device", "/dev/null", "not a regular file (a character device)"},
        {"an endless device", "/dev/zero", "not a regular file (a character device)"},
        {"over the bound", (dir / "huge").string(), "too large (1099511627776 bytes, at most 16)"},
        {"over the bound by one", Write("seventeen", std::string(17, 'x')), "too large (17 "},
        {"missing", (dir / "missing").string(), "No such file"},
        {"an empty name", "", "No such file"},
    };
    for (const Refusal& c : cases) {
        // In a child with a time limit: an open that blocks fails the test instead of hanging it.
        const int code = quibtest::RunInChild([&] {
            std::string why;
            std::optional<InputFile> file = InputFile::Open(c.path, 16, why);
            // The lambda's outcome comes back as a number, which the parent process turns into a
            // test result.
            if (file) return 1;
            return why.find(c.reason) == std::string::npos ? 2 : 0;
        });
        EXPECT_EQ(code, 0) << c.what << " (1: opened, 2: another reason, -1: blocked)";
        std::string why;
        // Filled beforehand, so that the check for an empty vector proves a refused read clears
        // it.
        std::vector<std::uint8_t> bytes{1, 2, 3};
        // This second call runs in the test process without a time limit, so the FIFO, whose
        // opening might block, is left out.
        if (c.path != fifo) {
            EXPECT_FALSE(ReadWholeFile(c.path, 16, bytes, why)) << c.what;
            EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
            EXPECT_TRUE(bytes.empty()) << c.what;
        }
    }
}

TEST_F(InputFileTest, ReadsNoMoreThanTheFileHeldWhenItWasOpened) {
    const std::string path = Write("growing.txt", "0123456789");
    std::string why;
    std::optional<InputFile> file = InputFile::Open(path, 100, why);
    ASSERT_TRUE(file) << why;
    EXPECT_EQ(file->Size(), 10u);
    // The file grows to 31 bytes after it was opened with 10; the 21 new ones must not show up.
    std::ofstream(path, std::ios::app) << "and a great deal more";
    char buffer[64];
    std::string got;
    for (;;) {
        // An empty optional is an error and a zero is the end. Full reads would give 4, 4, 2 and
        // then 0, but the loop accepts shorter ones too.
        std::optional<std::size_t> n = file->Read(buffer, 4, why);
        ASSERT_TRUE(n) << why;
        if (*n == 0) break;
        EXPECT_LE(*n, 4u);
        got.append(buffer, *n);
    }
    EXPECT_EQ(got, "0123456789");
}

// ReadAt counts from its offset within the size the file had when it was opened, however much
// the file has grown since, and leaves Read where it was.
TEST_F(InputFileTest, ReadingAtAnOffsetStopsAtTheSizeWhenOpenedAfterTheFileGrew) {
    const std::string path = Write("grown.txt", "0123456789");
    std::string why;
    std::optional<InputFile> file = InputFile::Open(path, 100, why);
    ASSERT_TRUE(file) << why;
    std::ofstream(path, std::ios::app) << "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    char first[3];
    ASSERT_EQ(file->Read(first, sizeof first, why), std::optional<std::size_t>(3)) << why;
    struct Case {
        std::uint64_t offset;
        std::size_t count;
        const char* expected;
    };
    const Case cases[] = {
        {4, 64, "456789"}, {9, 64, "9"}, {1, 2, "12"}, {6, 4, "6789"},
        {7, 3, "789"},     {10, 64, ""}, {11, 64, ""}, {0, 64, "0123456789"},
    };
    for (const Case& c : cases) {
        char buffer[64];
        std::optional<std::size_t> n = file->ReadAt(c.offset, buffer, c.count, why);
        ASSERT_TRUE(n) << why;
        EXPECT_EQ(std::string(buffer, *n), c.expected) << "at " << c.offset << ", " << c.count;
    }
    char rest[64];
    std::optional<std::size_t> n = file->Read(rest, sizeof rest, why);
    ASSERT_TRUE(n) << why;
    EXPECT_EQ(std::string(rest, *n), "3456789") << "Read goes on where it was";
}

// A file handed on by a move, into a new object or over an open one, reads on from where it
// was and no further than the size it had when it was opened.
TEST_F(InputFileTest, AMovedFileReadsOnWhereItWas) {
    const std::string path = Write("moved.txt", "0123456789");
    std::string why;
    std::optional<InputFile> opened = InputFile::Open(path, 100, why);
    ASSERT_TRUE(opened) << why;
    std::ofstream(path, std::ios::app) << "ABCDEFGHIJ";  // what a read past the size would show
    char buffer[64];
    ASSERT_EQ(opened->Read(buffer, 3, why), std::optional<std::size_t>(3)) << why;
    InputFile constructed(std::move(*opened));
    ASSERT_EQ(constructed.Read(buffer, 3, why), std::optional<std::size_t>(3)) << why;
    EXPECT_EQ(std::string(buffer, 3), "345");
    std::optional<InputFile> other = InputFile::Open(Write("other.txt", "xyz"), 100, why);
    ASSERT_TRUE(other) << why;
    *other = std::move(constructed);
    EXPECT_EQ(other->Size(), 10u);
    std::string rest;
    for (;;) {
        std::optional<std::size_t> n = other->Read(buffer, sizeof buffer, why);
        ASSERT_TRUE(n) << why;
        if (*n == 0) break;
        rest.append(buffer, *n);
    }
    EXPECT_EQ(rest, "6789");
}

// The descriptors open in this process.
int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// A file's descriptor is closed when the file goes, and when another is moved over it.
TEST_F(InputFileTest, NoDescriptorOutlivesItsFile) {
    const std::string first = Write("first.txt", "1"), second = Write("second.txt", "2");
    std::string why;
    const int before = OpenDescriptors();
    {
        std::optional<InputFile> a = InputFile::Open(first, 100, why);
        std::optional<InputFile> b = InputFile::Open(second, 100, why);
        ASSERT_TRUE(a && b) << why;
        EXPECT_EQ(OpenDescriptors(), before + 2);
        *a = std::move(*b);
        EXPECT_EQ(OpenDescriptors(), before + 1) << "the file moved over is closed";
        char c = 0;
        ASSERT_EQ(a->Read(&c, 1, why), std::optional<std::size_t>(1)) << why;
        EXPECT_EQ(c, '2');
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(InputFileTest, AFileThatShrankGivesWhatIsLeft) {
    const std::string path = Write("shrinking.txt", "0123456789");
    std::string why;
    std::optional<InputFile> file = InputFile::Open(path, 100, why);
    ASSERT_TRUE(file) << why;
    fs::resize_file(path, 3);
    char buffer[64];
    // Ten bytes were there at opening and three are left. The short read counts as success, and
    // the next one reports the end with zero.
    std::optional<std::size_t> n = file->Read(buffer, sizeof buffer, why);
    ASSERT_TRUE(n) << why;
    EXPECT_EQ(std::string(buffer, *n), "012");
    n = file->Read(buffer, sizeof buffer, why);
    ASSERT_TRUE(n) << why;
    EXPECT_EQ(*n, 0u);
}

}  // namespace
