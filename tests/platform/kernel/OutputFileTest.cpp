// Writing files: only in place of a regular file or of none, never blocking, whole or not at all,
// and nothing left behind when it fails.
#include "kernel/OutputFile.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "FullDisk.h"
#include "InChild.h"

namespace {

namespace fs = std::filesystem;
using platform::kernel::OutputFile;
using platform::kernel::WriteWholeFile;
using quibtest::FolderNames;

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quib-output-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    std::string Put(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return Path(name);
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir;
};

mode_t Umask() {
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST_F(OutputFileTest, WritesANewFileWhole) {
    std::string why;
    const std::string path = Path("new.bin");
    ASSERT_TRUE(WriteWholeFile(path, "abc\0def", 7, why)) << why;
    EXPECT_EQ(Read(path), std::string("abc\0def", 7));
    EXPECT_EQ(ModeOf(path), 0666 & ~Umask()) << "a new file as any program makes it";
    EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"new.bin"}) << "nothing else is left";
    // Piece by piece, and an empty file is a file too.
    std::optional<OutputFile> file = OutputFile::Create(Path("pieces"), why);
    ASSERT_TRUE(file) << why;
    for (const char* piece : {"one ", "", "two"})
        ASSERT_TRUE(file->Write(piece, strlen(piece), why));
    ASSERT_TRUE(file->Commit(why)) << why;
    EXPECT_EQ(Read(Path("pieces")), "one two");
    ASSERT_TRUE(WriteWholeFile(Path("empty"), "", 0, why)) << why;
    EXPECT_TRUE(fs::is_regular_file(dir / "empty"));
    EXPECT_EQ(fs::file_size(dir / "empty"), 0u);
}

TEST_F(OutputFileTest, ReplacesARegularFileKeepingItsPermissions) {
    const std::string path = Put("old.txt", "the old contents, longer than the new");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    std::string why;
    ASSERT_TRUE(WriteWholeFile(path, "new", 3, why)) << why;
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(ModeOf(path), 0640u);
    EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"old.txt"});
}

TEST_F(OutputFileTest, WritesThroughALinkToARegularFile) {
    fs::create_directory(dir / "real");
    const std::string real = Put("real/file.txt", "old");
    fs::create_symlink("real/file.txt", dir / "link.txt");
    std::string why;
    ASSERT_TRUE(WriteWholeFile(Path("link.txt"), "new", 3, why)) << why;
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt")) << "the link stays a link";
    EXPECT_EQ(Read(real), "new");
    EXPECT_EQ(FolderNames(dir.string()), (std::vector<std::string>{"link.txt", "real"}));
    EXPECT_EQ(FolderNames((dir / "real").string()), std::vector<std::string>{"file.txt"});
}

TEST_F(OutputFileTest, AFileNotCommittedLeavesNothingAndTheOldFileAsItWas) {
    const std::string path = Put("kept.txt", "old");
    std::string why;
    {
        std::optional<OutputFile> file = OutputFile::Create(path, why);
        ASSERT_TRUE(file) << why;
        ASSERT_TRUE(file->Write("half of it", 10, why));
        // Moved from: the new owner is the one that removes it.
        OutputFile moved = std::move(*file);
        file.reset();
        EXPECT_EQ(FolderNames(dir).size(), 2u) << "the new file, beside the old one";
    }
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"kept.txt"});
    {
        std::optional<OutputFile> file = OutputFile::Create(Path("never.txt"), why);
        ASSERT_TRUE(file) << why;
    }
    EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"kept.txt"});
}

struct Refusal {
    const char* what;
    std::string name;  // in the test's folder, or absolute
    const char* reason;
    bool refused;  // the name itself is refused, not the file system failing
};

// Whatever the name stands for, the answer comes at once (a FIFO without a reader would block an
// open for writing for ever), nothing is made, and the thing named stays what it was.
TEST_F(OutputFileTest, RefusesAnythingButARegularFileOrNone) {
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    fs::create_symlink("nowhere", dir / "dangling");
    fs::create_symlink("pipe", dir / "to-pipe");
    const Refusal cases[] = {
        {"a FIFO without a reader", Path("pipe"), "not a regular file (a FIFO)", true},
        {"a link to a FIFO", Path("to-pipe"), "not a regular file (a FIFO)", true},
        {"a folder", Path("folder"), "not a regular file (a folder)", true},
        {"a folder named with a slash", Path("folder") + "/", "not a regular file (a folder)",
         true},
        {"a device", "/dev/null", "not a regular file (a character device)", true},
        {"a link to nothing", Path("dangling"), "a symbolic link to nothing", true},
        {"a NUL byte in the name", Path("a") + std::string(1, '\0') + "b", "holds a NUL byte",
         true},
        {"a missing folder", Path("missing/file"), "No such file", false},
        {"a file in place of a folder", Path("pipe/file"), "Not a directory", false},
        {"an empty name", "", "No such file", false},
    };
    const std::vector<std::string> before = FolderNames(dir);
    for (const Refusal& c : cases) {
        const int code = quibtest::RunInChild([&] {
            std::string why;
            bool refused = !c.refused;
            if (OutputFile::Create(c.name, why, &refused)) return 1;
            if (why.find(c.reason) == std::string::npos) return 2;
            if (refused != c.refused) return 3;
            return WriteWholeFile(c.name, "x", 1, why) ? 1 : 0;
        });
        EXPECT_EQ(code, 0) << c.what << " (1: written, 2: another reason, 3: refused or not, "
                           << "-1: blocked)";
        EXPECT_EQ(FolderNames(dir), before) << c.what << ": nothing is made";
    }
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A name as long as a folder allows still gets its new file beside it.
TEST_F(OutputFileTest, TheLongestNameIsWritten) {
    const std::string name(255, 'n');
    std::string why;
    ASSERT_TRUE(WriteWholeFile(Path(name), "x", 1, why)) << why;
    EXPECT_EQ(FolderNames(dir), std::vector<std::string>{name});
}

// A disk that fills up while the file is written: the write fails with the system's reason, and
// neither the new file nor a piece of it is left; a file of that name keeps its contents.
TEST_F(OutputFileTest, AFullDiskLeavesNothingAndTheOldFileWhole) {
    for (quibtest::FullDisk how : {quibtest::FullDisk::Tmpfs, quibtest::FullDisk::FileSizeLimit}) {
        const bool tmpfs = how == quibtest::FullDisk::Tmpfs;
        SCOPED_TRACE(tmpfs ? "a full tmpfs" : "a file size limit");
        const std::string big(100000, 'b');
        const int code = quibtest::RunWithFullDisk(how, dir.string(), {{"old.txt", "old"}}, [&] {
            std::string why;
            const std::vector<std::string> before = FolderNames(dir);
            for (const char* name : {"old.txt", "new.txt"}) {
                bool refused = true;
                if (WriteWholeFile(Path(name), big.data(), big.size(), why, &refused)) return 1;
                if (why.find(tmpfs ? "No space left" : "File too large") == std::string::npos)
                    return 2;
                if (refused) return 3;
                if (FolderNames(dir) != before) return 4;
            }
            return Read(Path("old.txt")) == "old" ? 0 : 5;
        });
        if (code == quibtest::kCannotFillDisk) {
            // Only the tmpfs needs a right the test may not have; the stand-in always runs.
            EXPECT_TRUE(tmpfs) << "the file size limit could not be set";
            continue;
        }
        EXPECT_EQ(code, 0) << "1: written, 2: another reason, 3: refused, 4: a file left, "
                           << "5: the old file changed, -1: blocked";
    }
    EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"old.txt"}) << "nothing left outside";
}

}  // namespace
