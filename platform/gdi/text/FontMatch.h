// Finding the font file for a FontKey with fontconfig. The program's dialog templates name
// Windows Japanese families ("ＭＳ Ｐゴシック" and its kin); our own alias rules send them to
// their metric twins from the IPA fonts, and any family that comes out without Japanese glyphs
// is replaced by a face that has them.
#pragma once

#include <optional>
#include <string>

#include "gdi/text/FontKey.h"

namespace platform::gdi::text {

struct FontFile {
    std::string path;
    int index = 0;                // face index inside the file
    std::string family;           // the family fontconfig chose
    bool coversJapanese = false;  // has kana, kanji and half-width katakana
};

// Loads fontconfig's configuration plus our alias rules on the first call. Empty when no font
// at all is installed.
std::optional<FontFile> MatchFontFile(const FontKey& key);

// The family the default interface font (an empty face name) stands for.
inline constexpr const char* kDefaultFace = "MS UI Gothic";

}  // namespace platform::gdi::text
