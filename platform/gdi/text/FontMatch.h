// Finding the font file for a FontKey with fontconfig. The program's dialog templates name
// Windows Japanese families ("ＭＳ Ｐゴシック" and its kin); our own alias rules send them to
// their metric twins from the IPA fonts, and any family that comes out without Japanese glyphs
// is replaced by a face that has them. Where no face has them, an ordinary text face stands in,
// sized and measured as the twin is designed, so that dialogs keep their layout.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gdi/text/FontKey.h"

namespace platform::gdi::text {

// A face's vertical and horizontal design, in its own units: what the Windows rasterizer takes
// the cell from, and the advances that dialog units average.
struct FaceDesign {
    int unitsPerEm = 0;
    int winAscent = 0, winDescent = 0;
    int sampleAdvances = 0;  // the 52 advances of A to Z and a to z
};

struct FontFile {
    std::string path;
    int index = 0;                // face index inside the file
    std::string family;           // the family fontconfig chose
    bool coversJapanese = false;  // has kana, kanji and half-width katakana
    // A face standing in for the metric twin of an aliased family, which is missing: the twin's
    // design, to which the stand-in is sized and by which dialog units go.
    std::optional<FaceDesign> standsInFor;
};

// The faces for a key, the best first: one that can show the program's texts, or else the
// stand-ins to try in turn (what is installed decides which opens and suits). Loads
// fontconfig's configuration plus our alias rules on the first call. Empty when no font at all
// is installed.
std::vector<FontFile> MatchFontFiles(const FontKey& key);

// The design of the metric twin an aliased Windows family stands for, or nothing for a family
// that is not aliased.
std::optional<FaceDesign> TwinDesignOf(const std::string& windowsFamily);

// The family the default interface font (an empty face name) stands for.
inline constexpr const char* kDefaultFace = "MS UI Gothic";

}  // namespace platform::gdi::text
