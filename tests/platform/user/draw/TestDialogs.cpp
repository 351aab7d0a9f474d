/*
 * Builds the drawing tests' dialogs and icon as static data and hands out references to them. The
 * resource table points to the templates and the icon entry, which point on to the control arrays
 * and pixel vectors. Nothing is copied along the way, so all of it lives at namespace scope for
 * the whole run.
 */
#include "TestDialogs.h"

#include <vector>

namespace quibtest {

namespace {

constexpr const char kFace[] = "ＭＳ Ｐゴシック";

struct IconPixels {
    std::vector<BYTE> indices, mask;
};

// A pattern of all sixteen colours with a transparent band down the left.
IconPixels MakePixels(int size) {
    IconPixels p;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The colour index changes every four pixels across and down, making diagonal bands:
            // (20, 9) gives 5 + 2 = 7.
            p.indices.push_back(static_cast<BYTE>((x / 4 + y / 4) % 16));
            p.mask.push_back(x < 3 ? 1 : 0);
        }
    return p;
}

// RGBQUAD lists blue, green, red, so entry 1 is a dark red, not a dark blue.
const RGBQUAD kColors[16] = {
    {0, 0, 0, 0},       {0, 0, 128, 0},   {0, 128, 0, 0},   {0, 128, 128, 0},
    {128, 0, 0, 0},     {128, 0, 128, 0}, {128, 128, 0, 0}, {192, 192, 192, 0},
    {128, 128, 128, 0}, {0, 0, 255, 0},   {0, 255, 0, 0},   {0, 255, 255, 0},
    {255, 0, 0, 0},     {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0}};

// The image keeps pointers into p's vectors, so p must outlive it and must not be resized.
QuibIconImage MakeImage(const IconPixels& p, int size) {
    QuibIconImage image{};
    image.width = image.height = size;
    for (int i = 0; i < 16; ++i) image.colors[i] = kColors[i];
    image.indices = p.indices.data();
    image.mask = p.mask.data();
    return image;
}

// Pixels, images and icon entry are defined in this order because each takes the address of the
// one before; the images need the vectors already filled.
const IconPixels g_pixels32 = MakePixels(32), g_pixels16 = MakePixels(16);
const QuibIconImage g_images[2] = {MakeImage(g_pixels32, 32), MakeImage(g_pixels16, 16)};
const QuibIconResource g_icons[] = {{kIconId, g_images, 2}};

// The order matters, since the tests find the statics by position. "#128" is the Win32 way to name
// a resource by number and must agree with kIconId.
const QuibDialogControl g_aboutControls[] = {
    {"STATIC", "#128", -1, 11, 17, 20, 20, WS_CHILD | WS_VISIBLE | SS_ICON, 0},
    {"STATIC", "Quib Version 1.0", -1, 40, 10, 119, 8,
     WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | WS_GROUP, 0},
    {"STATIC", "Copyright (C) 2026 Quib", -1, 40, 25, 119, 8,
     WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, 0},
    {"BUTTON", "OK", IDOK, 178, 7, 50, 14,
     WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0},
};

const QuibDialogControl g_twoButtonControls[] = {
    {"BUTTON", "OK", IDOK, 10, 10, 50, 14,
     WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0},
    {"BUTTON", "Plain", kPlainButtonId, 70, 10, 50, 14,
     WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, 0},
};

// The last number of each entry is its control count and has to follow any change to the array
// before it.
const QuibDialogTemplate g_dialogs[] = {
    {100, false, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0, 0, 235, 55,
     "Sorvelのﾊﾞｰｼﾞｮﾝ情報", 9, 0, 0, DEFAULT_CHARSET, kFace, g_aboutControls, 4},
    {101, false, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_SETFONT, 0, 0, 0, 140, 40,
     "Buttons", 9, 0, 0, DEFAULT_CHARSET, kFace, g_twoButtonControls, 2},
};

const QuibResourceTable g_table = {g_dialogs, 2, g_icons, 1, nullptr, 0, nullptr, 0};

}  // namespace

void RegisterTestResources() { QuibRegisterResources(&g_table); }
const QuibDialogTemplate& AboutLikeTemplate() { return g_dialogs[0]; }
const QuibDialogTemplate& TwoButtonTemplate() { return g_dialogs[1]; }
const QuibIconImage& TestIconImage32() { return g_images[0]; }
HINSTANCE TestInstance() { return GetModuleHandleA(nullptr); }

}  // namespace quibtest
