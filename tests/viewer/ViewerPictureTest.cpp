// The picture itself. From the starting pose, which is the pose of the fourth photograph, the
// scene dressed with that photograph alone must look like the photograph wherever there is
// geometry; the background is the white the frame clears to. Keys change the picture.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "ViewerRun.h"

using namespace viewertest;

namespace {

int Channel(std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

int Difference(std::uint32_t a, std::uint32_t b) {
    return std::abs(Channel(a, 16) - Channel(b, 16)) + std::abs(Channel(a, 8) - Channel(b, 8)) +
           std::abs(Channel(a, 0) - Channel(b, 0));
}

struct Comparison {
    int geometry = 0;  // pixels that are not the white background
    int close = 0;     // of those, how many are near the photograph's pixel
    double meanDifference = 0;
};

// Pixels of the capture that show geometry, against the same pixels of the photograph.
Comparison Compare(const Picture& capture, const Picture& photo) {
    Comparison c;
    long total = 0;
    for (int y = 0; y < capture.height; y++) {
        for (int x = 0; x < capture.width; x++) {
            const std::uint32_t p = capture.At(x, y);
            if (p == 0xFFFFFF) continue;
            const int d = Difference(p, photo.At(x, y));
            c.geometry++;
            c.close += d <= 60;
            total += d;
        }
    }
    c.meanDifference = c.geometry ? double(total) / c.geometry : 0;
    return c;
}

class Picture512 : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(outcome.folder); }
    void Capture(const std::string& steps) {
        outcome = RunViewer(Launch{"resize 512 512\n" + steps});
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    }
    Picture Shot(const char* name) { return ReadPng(outcome.folder + "/" + name); }
    Outcome outcome;
};

TEST_F(Picture512, OnePhotographFromItsOwnPoseGivesThePhotographBack) {
    Capture("key 4 tap\nframes 2\ncapture-client frame.png\n");
    const Picture frame = Shot("frame.png");
    const Picture photo = ReadBmp24(QUIB_SOURCE_DIR "/res/Quib4.bmp");
    ASSERT_EQ(frame.width, 512);
    ASSERT_EQ(frame.height, 512);

    const Comparison c = Compare(frame, photo);
    // The floor and the cylinder cover most of the view; the sky above the floor is cleared.
    EXPECT_GT(c.geometry, 512 * 512 / 2);
    EXPECT_EQ(frame.At(5, 5), 0xFFFFFFu) << "the background is the white material";
    EXPECT_GT(c.close, c.geometry * 9 / 10);
    EXPECT_LT(c.meanDifference, 30.0);
}

TEST_F(Picture512, TheFirstFrameShowsTheCylinderStandingOnTheFloor) {
    Capture("frames 1\ncapture-client first.png\n");
    const Picture frame = Shot("first.png");
    const Picture photo = ReadBmp24(QUIB_SOURCE_DIR "/res/Quib4.bmp");
    ASSERT_EQ(frame.width, 512);

    // Each region wears the photograph of its own side. The quarter of the wall that faces
    // this pose wears the fourth photograph, taken from here: the middle of the cylinder, with
    // its "4", is the photograph's own.
    int close = 0, total = 0;
    for (int y = 150; y < 260; y++) {
        for (int x = 228; x < 284; x++) {
            total++;
            close += Difference(frame.At(x, y), photo.At(x, y)) <= 60;
        }
    }
    EXPECT_GT(close, total * 9 / 10) << "the wall facing the camera";

    // Elsewhere the other photographs show through, projected from their own poses: still a
    // floor and a cylinder, much like this view, not a flat or scrambled picture.
    const Comparison c = Compare(frame, photo);
    EXPECT_GT(c.geometry, 512 * 512 / 2);
    EXPECT_GT(c.close, c.geometry / 2);

    // The cylinder stands in the middle of the view, above the floor: down the centre column
    // the picture is never the white background from the lid to the bottom of the view.
    for (int y = 100; y < 511; y += 4) EXPECT_NE(frame.At(256, y), 0xFFFFFFu) << y;
    EXPECT_EQ(frame.At(5, 5), 0xFFFFFFu);
}

TEST_F(Picture512, KeysMoveTheCameraAndSwitchThePhotographs) {
    Capture(
        "frames 1\ncapture-client before.png\n"
        "key LEFT down\nframes 6\nkey LEFT up\nframes 1\ncapture-client turned.png\n"
        "key 2 tap\nframes 2\ncapture-client photo2.png\n");
    const Picture before = Shot("before.png");
    const Picture turned = Shot("turned.png");
    const Picture photo2 = Shot("photo2.png");
    ASSERT_EQ(before.width, 512);
    ASSERT_EQ(turned.width, 512);
    ASSERT_EQ(photo2.width, 512);

    int changed = 0, switched = 0;
    for (int y = 0; y < 512; y++) {
        for (int x = 0; x < 512; x++) {
            changed += Difference(before.At(x, y), turned.At(x, y)) > 60;
            switched += Difference(turned.At(x, y), photo2.At(x, y)) > 60;
        }
    }
    EXPECT_GT(changed, 512 * 512 / 20) << "turning the scene changes the picture";
    EXPECT_GT(switched, 512 * 512 / 50) << "another photograph dresses the scene";
}

}  // namespace
