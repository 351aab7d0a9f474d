// Palettized textures take their colours from the bitmap's own colour table.
#include "textures/Texture.h"

#include "direct3z/Direct3z.h"

IDirectDrawPalette* CreatePaletteFromBitmap(HBITMAP bitmap)
{
    RGBQUAD table[256] = {};
    HDC memory = CreateCompatibleDC(NULL);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    const UINT count = GetDIBColorTable(memory, 0, 256, table);
    SelectObject(memory, previous);
    DeleteDC(memory);

    if (count == 0)
        return NULL;

    // The entries past the table stay black.
    PALETTEENTRY entries[256] = {};
    for (UINT i = 0; i < count && i < 256; i++) {
        entries[i].peRed = table[i].rgbRed;
        entries[i].peGreen = table[i].rgbGreen;
        entries[i].peBlue = table[i].rgbBlue;
        entries[i].peFlags = 0;
    }

    IDirectDrawPalette* palette = NULL;
    g_d3z.pDD->CreatePalette(count > 16 ? DDPCAPS_8BIT : DDPCAPS_4BIT, entries, &palette, NULL);
    return palette;
}
