// Font objects and their metrics: CreateFontIndirectA and GetTextMetricsA.
#include <cstring>
#include <memory>

#include <wingdi_text.h>

#include "gdi/GdiObjects.h"
#include "gdi/text/DcFont.h"

namespace platform::gdi::text {

// Builds a FontKey from the font object selected in the DC and lets GetFont resolve it. If the
// handle finds no object, the key keeps its defaults, which stand for the default face at 9 pt, a
// logical height of -12.
Font* FontForDc(const gdi::DeviceContext& dc) {
    FontKey key;
    if (const auto* chosen = gdi::Find<gdi::Font>(dc.state.font)) {
        key.face = chosen->face;
        // pointSize stays 0, so this signed height decides the size: -16 asks for a 16 pixel em,
        // 16 for a 16 pixel cell.
        key.logicalHeight = chosen->height;
        key.weight = chosen->weight;
        key.italic = chosen->italic;
    }
    return GetFont(key);
}

}  // namespace platform::gdi::text

extern "C" {

HFONT CreateFontIndirectA(const LOGFONTA* font) {
    if (!font) return nullptr;
    auto object = std::make_unique<platform::gdi::Font>();
    // A name that fills all LF_FACESIZE bytes has no terminator, so the length is capped there.
    object->face.assign(font->lfFaceName, strnlen(font->lfFaceName, LF_FACESIZE));
    object->height = font->lfHeight;
    object->weight = font->lfWeight;
    object->italic = font->lfItalic != 0;
    object->charset = font->lfCharSet;
    // Only the handle is made here: the face is found when text is first measured or drawn.
    return platform::gdi::ToHandle<HFONT>(platform::gdi::AddObject(std::move(object)));
}

BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* metrics) {
    platform::gdi::DeviceContext* dc = platform::gdi::FindDc(hdc);
    if (!dc || !metrics) return FALSE;
    platform::gdi::text::Font* font = platform::gdi::text::FontForDc(*dc);
    if (!font) return FALSE;
    const platform::gdi::text::Metrics& m = font->metrics();
    // Zeroed first, so that members not set below, such as tmOverhang, read as 0.
    TEXTMETRICA out{};
    out.tmHeight = m.height;
    out.tmAscent = m.ascent;
    out.tmDescent = m.descent;
    out.tmInternalLeading = m.internalLeading;
    out.tmExternalLeading = m.externalLeading;
    out.tmAveCharWidth = m.averageCharWidth;
    out.tmMaxCharWidth = m.maxCharWidth;
    out.tmWeight = m.weight;
    out.tmDigitizedAspectX = 96;
    out.tmDigitizedAspectY = 96;
    out.tmFirstChar = 0x20;
    out.tmLastChar = 0xFF;
    out.tmDefaultChar = '?';
    out.tmBreakChar = ' ';
    out.tmItalic = m.italic ? 1 : 0;
    // A narrow and a wide letter with different advances show a proportional face.
    // TMPF_FIXED_PITCH means the reverse of its name: GDI sets it for variable pitch.
    const bool proportional = font->Advance(U'i') != font->Advance(U'W');
    out.tmPitchAndFamily = TMPF_VECTOR | TMPF_TRUETYPE | (proportional ? TMPF_FIXED_PITCH : 0);
    out.tmCharSet = font->coversJapanese() ? SHIFTJIS_CHARSET : ANSI_CHARSET;
    *metrics = out;
    return TRUE;
}

}  // extern "C"
