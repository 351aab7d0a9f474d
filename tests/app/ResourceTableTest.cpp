// The program's resources as the framework and the window layer find them.
#include "res/resource.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <quibres.h>
#include <windows.h>

namespace {

// Both dialog templates are compared with this literal byte for byte, so its full-width letters
// and the encoding of this source file must match the resource table.
const char kFont[] = "ＭＳ Ｐゴシック";

// The numbers matter beyond their names: the lookups below spell two of them as text, "#102" and
// "#128", so renumbering an id here means changing those strings as well.
TEST(Resources, IdsHaveTheirFixedValues) {
    EXPECT_EQ(IDM_ABOUTBOX, 0x10);
    EXPECT_EQ(IDD_ABOUTBOX, 100);
    EXPECT_EQ(IDS_ABOUTBOX, 101);
    EXPECT_EQ(IDD_VIEWER_DIALOG, 102);
    EXPECT_EQ(IDR_MAINFRAME, 128);
}

TEST(Resources, MainDialogTemplate) {
    const QuibDialogTemplate* t = QuibFindDialog(MAKEINTRESOURCE(IDD_VIEWER_DIALOG));
    ASSERT_NE(t, nullptr);
    // "#102" is the text form of integer id 102. Comparing the pointers, not the contents, shows
    // that both spellings reach one and the same table entry.
    EXPECT_EQ(t, QuibFindDialog("#102"));
    EXPECT_EQ(t->id, IDD_VIEWER_DIALOG);
    EXPECT_TRUE(t->extended);
    // The cast keeps the expected side an unsigned 32-bit value whatever type the combined flag
    // constants have.
    EXPECT_EQ(t->style, static_cast<DWORD>(WS_OVERLAPPEDWINDOW | WS_VISIBLE | DS_SETFONT));
    EXPECT_EQ(t->exStyle, static_cast<DWORD>(WS_EX_APPWINDOW));
    EXPECT_EQ(t->x, 0);
    EXPECT_EQ(t->y, 0);
    EXPECT_EQ(t->cx, 275);
    EXPECT_EQ(t->cy, 203);
    EXPECT_STREQ(t->title, "Quib");
    EXPECT_EQ(t->pointSize, 9);
    EXPECT_EQ(t->weight, 0);
    EXPECT_EQ(t->italic, 0);
    EXPECT_EQ(t->charset, DEFAULT_CHARSET);
    EXPECT_STREQ(t->fontFace, kFont);
    EXPECT_EQ(t->controlCount, 0);
}

// One expected control of the about box. A null text means that the row leaves the text to
// separate checks after the loop.
struct ControlCase {
    const char* className;
    const char* text;
    int id;
    short x, y, cx, cy;
    DWORD style;
};

// Controls are matched by index, so the order of the rows is part of what is tested: icon, two
// text lines, then the button.
TEST(Resources, AboutBoxTemplate) {
    const QuibDialogTemplate* t = QuibFindDialog(MAKEINTRESOURCE(IDD_ABOUTBOX));
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->extended);
    EXPECT_EQ(t->style,
              static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT));
    EXPECT_EQ(t->exStyle, 0u);
    EXPECT_EQ(t->x, 0);
    EXPECT_EQ(t->y, 0);
    EXPECT_EQ(t->cx, 235);
    EXPECT_EQ(t->cy, 55);
    EXPECT_STREQ(t->title, "Sorvelのﾊﾞｰｼﾞｮﾝ情報");
    EXPECT_EQ(t->pointSize, 9);
    EXPECT_STREQ(t->fontFace, kFont);

    const DWORD base = WS_CHILD | WS_VISIBLE;
    const ControlCase want[] = {
        {"STATIC", nullptr, -1, 11, 17, 20, 20, base | SS_ICON},
        {"STATIC", "Quib Version 1.0", -1, 40, 10, 119, 8, base | SS_LEFT | SS_NOPREFIX | WS_GROUP},
        {"STATIC", nullptr, -1, 40, 25, 119, 8, base | SS_LEFT | WS_GROUP},
        {"BUTTON", "OK", IDOK, 178, 7, 50, 14, base | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    };
    // This has to be fatal: the loop below indexes four controls, and a shorter template would be
    // read past its end.
    ASSERT_EQ(t->controlCount, 4);
    for (int i = 0; i < 4; i++) {
        const QuibDialogControl& c = t->controls[i];
        EXPECT_STREQ(c.className, want[i].className) << i;
        // Rows 0 and 2 carry no expected text and skip this comparison; the row index streamed
        // into each check tells which control failed.
        if (want[i].text) {
            EXPECT_STREQ(c.text, want[i].text) << i;
        }
        EXPECT_EQ(c.id, want[i].id) << i;
        EXPECT_EQ(c.x, want[i].x) << i;
        EXPECT_EQ(c.y, want[i].y) << i;
        EXPECT_EQ(c.cx, want[i].cx) << i;
        EXPECT_EQ(c.cy, want[i].cy) << i;
        EXPECT_EQ(c.style, want[i].style) << i;
        EXPECT_EQ(c.exStyle, 0u) << i;
    }
    // The icon control names the application icon; the second line has a text of its own.
    const char* iconName = t->controls[0].text;
    // The name must be known to be non-null before it is handed to the icon lookup. That
    // IDR_MAINFRAME itself resolves to an icon is asserted in the icon test below.
    ASSERT_NE(iconName, nullptr);
    EXPECT_EQ(QuibFindIcon(iconName), QuibFindIcon(MAKEINTRESOURCE(IDR_MAINFRAME)));
    ASSERT_NE(t->controls[2].text, nullptr);
    EXPECT_GT(std::strlen(t->controls[2].text), 0u);
}

TEST(Resources, AboutItemString) {
    EXPECT_STREQ(QuibFindString(IDS_ABOUTBOX), "Sorvel のﾊﾞｰｼﾞｮﾝ情報(&A)...");
    char buffer[64] = {};
    // LoadStringA returns the number of characters copied and 0 when the string is absent. In
    // UTF-8 the text takes 44 bytes and a terminator, so 64 bytes hold it without truncation.
    EXPECT_GT(::LoadStringA(::GetModuleHandleA(nullptr), IDS_ABOUTBOX, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "Sorvel のﾊﾞｰｼﾞｮﾝ情報(&A)...");
    // The application takes its name from the executable: there is no title string.
    EXPECT_EQ(QuibFindString(IDR_MAINFRAME), nullptr);
}

// Each image holds one palette index and one mask value per pixel. Mask 0 marks an opaque pixel
// and mask 1 a transparent one, which must also carry index 0.
TEST(Resources, IconHasALargeAndASmallSixteenColourImage) {
    const QuibIconResource* icon = QuibFindIcon(MAKEINTRESOURCE(IDR_MAINFRAME));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon, QuibFindIcon("#128"));
    ASSERT_EQ(icon->imageCount, 2);
    // The order is checked too: the 32-pixel image comes first and the 16-pixel one second.
    const int sizes[2] = {32, 16};
    for (int i = 0; i < 2; i++) {
        const QuibIconImage& image = icon->images[i];
        EXPECT_EQ(image.width, sizes[i]);
        EXPECT_EQ(image.height, sizes[i]);
        int opaque = 0;
        std::vector<bool> used(16);
        for (int p = 0; p < image.width * image.height; p++) {
            // Fatal on purpose, because the index is used below as a subscript into the 16 entries
            // of used.
            ASSERT_LT(image.indices[p], 16);
            ASSERT_LE(image.mask[p], 1);
            if (image.mask[p] == 0) {
                opaque++;
                used[image.indices[p]] = true;
            } else {
                EXPECT_EQ(image.indices[p], 0) << "transparent pixels hold index 0";
            }
        }
        // A picture, not a blank or a filled square.
        EXPECT_GT(opaque, image.width * image.height / 5) << sizes[i];
        EXPECT_LT(opaque, image.width * image.height) << sizes[i];
        // Only colours of opaque pixels were marked, so index 0 from the transparent background
        // does not count towards the five.
        EXPECT_GE(std::count(used.begin(), used.end(), true), 5) << sizes[i];
    }
    EXPECT_NE(::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDR_MAINFRAME)), nullptr);
}

#ifdef QUIB_RES_DIR

// Reads the file unchanged: binary mode avoids newline translation and stream-buffer iterators do
// not skip white space. A file that cannot be opened gives an empty vector, which the caller must
// check.
std::vector<BYTE> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The four photographs are embedded whole, found by name whatever the letter case.
TEST(Resources, ReferencePhotographsAreBitmapResources) {
    const char* names[4] = {"Quib1.bmp", "Quib2.bmp", "Quib3.bmp", "Quib4.bmp"};
    const char* shouted[4] = {"QUIB1.BMP", "quib2.bmp", "Quib3.BMP", "qUIB4.bmp"};
    for (int i = 0; i < 4; i++) {
        const QuibBitmapResource* bitmap = QuibFindBitmap(names[i]);
        ASSERT_NE(bitmap, nullptr) << names[i];
        // Pointer equality shows that the other spelling finds the same entry, not merely an equal
        // picture.
        EXPECT_EQ(QuibFindBitmap(shouted[i]), bitmap) << shouted[i];
        const std::vector<BYTE> file = ReadFile(std::string(QUIB_RES_DIR) + "/" + names[i]);
        ASSERT_FALSE(file.empty()) << names[i];
        // The sizes must agree before memcmp runs, since it reads file.size() bytes from both
        // sides.
        ASSERT_EQ(bitmap->size, file.size()) << names[i];
        EXPECT_EQ(std::memcmp(bitmap->data, file.data(), file.size()), 0) << names[i];
        EXPECT_EQ(bitmap->data[0], 'B');
        EXPECT_EQ(bitmap->data[1], 'M');
    }
    EXPECT_EQ(QuibFindBitmap("Quib5.bmp"), nullptr);
    // Width and height 0 without LR_DEFAULTSIZE ask for the bitmap's own size. The caller owns the
    // returned handle, hence the DeleteObject below.
    HANDLE loaded = ::LoadImageA(::GetModuleHandleA(nullptr), "Quib1.bmp", IMAGE_BITMAP, 0, 0,
                                 LR_CREATEDIBSECTION);
    EXPECT_NE(loaded, nullptr);
    if (loaded) ::DeleteObject(loaded);
}

#endif  // QUIB_RES_DIR

}  // namespace
