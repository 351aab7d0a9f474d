// Where the photographs come from: the program's resources first, files of the same name in
// the working folder otherwise, and a message with exit code 1 when one is found in neither.
// Test builds of the viewer leave bitmaps out of the resource table.
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "ViewerRun.h"

using namespace viewertest;
namespace fs = std::filesystem;

namespace {

const char* const kPhotos[] = {"Quib1.bmp", "Quib2.bmp", "Quib3.bmp", "Quib4.bmp"};
const char kScript[] = "resize 512 512\nkey 4 tap\nframes 2\ncapture-client frame.png\n";

// A 512 x 512 bitmap of one colour: what a stray file of a photograph's name might hold.
void WriteRedBitmap(const fs::path& file) {
    const int size = 512, stride = size * 3;
    std::vector<unsigned char> bytes(54 + stride * size, 0);
    auto put32 = [&](size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; i++) bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<std::uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, size);
    put32(22, size);
    bytes[26] = 1;
    bytes[28] = 24;
    for (size_t i = 54; i + 2 < bytes.size(); i += 3) bytes[i + 2] = 0xFF;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

bool SamePicture(const Picture& a, const Picture& b) {
    return a.width > 0 && a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

class BitmapLookup : public ::testing::Test {
protected:
    void TearDown() override {
        for (const auto& f : folders) fs::remove_all(f);
    }
    Outcome Start(const std::string& program, const std::string& folder = "") {
        Launch run{kScript};
        run.program = program;
        run.folder = folder;
        Outcome o = RunViewer(run);
        folders.push_back(o.folder);
        return o;
    }
    Picture Reference() {
        Outcome o = Start(QUIB_HEADLESS);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        return ReadPng(o.folder + "/frame.png");
    }
    std::vector<std::string> folders;
};

TEST_F(BitmapLookup, AResourceIsPreferredToAFileOfTheSameName) {
    const std::string folder = NewFolder();
    for (const char* name : kPhotos) WriteRedBitmap(fs::path(folder) / name);
    const Outcome o = Start(QUIB_HEADLESS, folder);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(SamePicture(ReadPng(o.folder + "/frame.png"), Reference()));
}

TEST_F(BitmapLookup, FilesServeWhenTheProgramHasNoBitmapResources) {
    const std::string folder = NewFolder();
    for (const char* name : kPhotos)
        fs::copy_file(fs::path(QUIB_SOURCE_DIR "/res") / name, fs::path(folder) / name);
    const Outcome o = Start(QUIB_HEADLESS_NO_BITMAPS, folder);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(o.MessageBoxes().empty());
    EXPECT_TRUE(SamePicture(ReadPng(o.folder + "/frame.png"), Reference()));
}

TEST_F(BitmapLookup, APhotographFoundNowhereEndsTheProgramWithItsName) {
    // Quib1, Quib2 and Quib4 come from the resources; Quib3 is neither there nor a file.
    const Outcome o = Start(QUIB_HEADLESS_NO_QUIB3);
    EXPECT_EQ(o.exitCode, 1) << o.err;
    EXPECT_EQ(o.MessageBoxes(), std::vector<std::string>{"Quib3.bmpﾌｧｲﾙが読み込めません"});

    // Without resources, with only the first two files: the loads stop at the third.
    const std::string folder = NewFolder();
    for (const char* name : {"Quib1.bmp", "Quib2.bmp", "Quib4.bmp"})
        fs::copy_file(fs::path(QUIB_SOURCE_DIR "/res") / name, fs::path(folder) / name);
    const Outcome files = Start(QUIB_HEADLESS_NO_BITMAPS, folder);
    EXPECT_EQ(files.exitCode, 1) << files.err;
    EXPECT_EQ(files.MessageBoxes(), std::vector<std::string>{"Quib3.bmpﾌｧｲﾙが読み込めません"});
}

// A photograph's file that is no regular file is unreadable at once, not waited on: a FIFO
// without a writer, a folder. (RunViewer stops a program that hangs.)
TEST_F(BitmapLookup, APhotographThatIsNoRegularFileIsUnreadableAtOnce) {
    const std::string folder = NewFolder();
    for (const char* name : kPhotos)
        fs::copy_file(fs::path(QUIB_SOURCE_DIR "/res") / name, fs::path(folder) / name);
    fs::remove(fs::path(folder) / "Quib2.bmp");
    ASSERT_EQ(mkfifo((fs::path(folder) / "Quib2.bmp").c_str(), 0600), 0);
    const Outcome fifo = Start(QUIB_HEADLESS_NO_BITMAPS, folder);
    EXPECT_EQ(fifo.exitCode, 1) << fifo.err;
    EXPECT_EQ(fifo.MessageBoxes(), std::vector<std::string>{"Quib2.bmpﾌｧｲﾙが読み込めません"});

    fs::remove(fs::path(folder) / "Quib2.bmp");
    fs::create_directory(fs::path(folder) / "Quib2.bmp");
    const Outcome directory = Start(QUIB_HEADLESS_NO_BITMAPS, folder);
    EXPECT_EQ(directory.exitCode, 1) << directory.err;
    EXPECT_EQ(directory.MessageBoxes(), std::vector<std::string>{"Quib2.bmpﾌｧｲﾙが読み込めません"});
}

}  // namespace
