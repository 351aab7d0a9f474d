// The program's resources, held as data: dialog templates, icons, strings and bitmaps. The
// program registers its table once at start-up; the framework and the window layer look entries
// up by numeric id or by name, as FindResource would. Tests may register another table.
#pragma once

#include <wintypes.h>

#pragma GCC visibility push(default)  // the library exports what this header declares

struct QuibDialogControl {
    const char* className;  // "STATIC" or "BUTTON"
    const char* text;       // UTF-8; for SS_ICON the icon's resource name or "#id"
    int id;                 // -1 for IDC_STATIC
    short x, y, cx, cy;     // dialog units
    DWORD style;            // includes WS_CHILD, WS_VISIBLE
    DWORD exStyle;
};

struct QuibDialogTemplate {
    WORD id;
    bool extended;  // DIALOGEX rather than DIALOG
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;  // dialog units
    const char* title;   // UTF-8
    WORD pointSize;
    WORD weight;
    BYTE italic;
    BYTE charset;
    const char* fontFace;  // UTF-8
    const QuibDialogControl* controls;
    int controlCount;
};

// One image of an icon: 4 bits per pixel through a 16-colour table, with an AND mask
// (1 = transparent), rows top to bottom.
struct QuibIconImage {
    int width, height;
    RGBQUAD colors[16];
    const BYTE* indices;  // width * height entries, one index (0..15) per pixel
    const BYTE* mask;     // width * height entries, 1 where the pixel is transparent
};

struct QuibIconResource {
    WORD id;
    const QuibIconImage* images;
    int imageCount;
};

struct QuibStringResource {
    UINT id;
    const char* text;  // UTF-8
};

// A bitmap resource: a whole Windows BMP file, looked up by name (case-insensitively).
struct QuibBitmapResource {
    const char* name;
    const BYTE* data;
    std::size_t size;
};

struct QuibResourceTable {
    const QuibDialogTemplate* dialogs;
    int dialogCount;
    const QuibIconResource* icons;
    int iconCount;
    const QuibStringResource* strings;
    int stringCount;
    const QuibBitmapResource* bitmaps;
    int bitmapCount;
};

extern "C" {

// Makes table the program's resources (replacing any earlier table); the table must live on.
void QuibRegisterResources(const QuibResourceTable* table);
const QuibResourceTable* QuibGetResources();

// Lookups. name is either MAKEINTRESOURCE(id) or a string; "#123" also means id 123.
const QuibDialogTemplate* QuibFindDialog(LPCSTR name);
const QuibIconResource* QuibFindIcon(LPCSTR name);
const QuibBitmapResource* QuibFindBitmap(LPCSTR name);
const char* QuibFindString(UINT id);

}  // extern "C"

#pragma GCC visibility pop
