// A FreeType face at one pixel size, with its metrics and a cache of rendered glyphs.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "gdi/text/FontKey.h"
#include "gdi/text/FontMatch.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace platform::gdi::text {

// The numbers a TEXTMETRIC reports, in pixels.
struct Metrics {
    int height = 0;  // ascent + descent: the line height
    int ascent = 0;  // baseline below the top of the cell
    int descent = 0;
    int internalLeading = 0;  // height minus the em size
    int externalLeading = 0;
    // The average width of "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz": the sum of
    // the 52 advances divided by 52, rounded to nearest with halves up, as dialog units use it.
    int averageCharWidth = 0;
    int maxCharWidth = 0;
    int weight = 400;
    bool italic = false;
};

// One glyph's coverage, 0 (none) to 255 (full), rows top-down, width bytes a row.
struct Glyph {
    unsigned index = 0;  // 0 is the font's .notdef box
    int advance = 0;     // pixels the pen moves
    int left = 0;        // first column, relative to the pen
    int top = 0;         // first row, upwards from the baseline
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

class Font {
public:
    // Null when FreeType cannot open the file. logicalHeight follows FontKey's sign rule.
    static std::unique_ptr<Font> Open(FT_LibraryRec_* library, const FontFile& file,
                                      int logicalHeight, int weight, bool italic);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const Metrics& metrics() const { return metrics_; }
    // The dialog base units this font gives: its average width and its height, or for a face
    // standing in for a missing twin those the twin would give.
    int dialogUnitWidth() const { return dialogUnits_[0]; }
    int dialogUnitHeight() const { return dialogUnits_[1]; }
    bool standsIn() const { return file_.standsInFor.has_value(); }
    // An ordinary text face: scalable, with a cell of at most 1.6 em (unlike, say, a
    // mathematical face with tall operators in its cell).
    bool IsTextFace() const;
    const std::string& family() const { return file_.family; }
    const std::string& path() const { return file_.path; }
    bool coversJapanese() const { return file_.coversJapanese; }
    int emPixels() const { return emPixels_; }
    int underlineOffset() const { return underlineOffset_; }  // rows below the baseline
    int underlineThickness() const { return underlineThickness_; }

    unsigned GlyphIndex(char32_t c) const;
    const Glyph& GlyphFor(char32_t c);
    const Glyph& GlyphByIndex(unsigned index);
    int Advance(char32_t c);

private:
    struct Source;  // the open file FreeType reads the face from
    Font(std::unique_ptr<Source> source, FT_FaceRec_* face, FontFile file);
    void SetSize(int logicalHeight);
    void FitTwinsCell(int logicalHeight);
    int CellUnits() const;
    void ComputeMetrics();
    Glyph Render(unsigned index) const;

    std::unique_ptr<Source> source_;  // outlives the face, which reads from it
    FT_FaceRec_* face_;
    FontFile file_;
    int faceWeight_ = 400;
    bool faceItalic_ = false;
    bool emboldenGlyphs_ = false;
    bool slantGlyphs_ = false;
    int emPixels_ = 0;
    int underlineOffset_ = 1;
    int underlineThickness_ = 1;
    Metrics metrics_;
    int dialogUnits_[2] = {0, 0};
    std::mutex cacheMutex_;
    std::unordered_map<unsigned, Glyph> glyphs_;
};

// The font for a key, opened on first use and kept for the life of the process; the first call
// starts fontconfig and FreeType. Null only when no usable font is installed.
Font* GetFont(const FontKey& key);

}  // namespace platform::gdi::text
