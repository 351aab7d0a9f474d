#include "gdi/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "kernel/InputFile.h"

namespace platform::gdi::text {

namespace {

constexpr const char kDialogAverageSample[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kBoldThreshold = 600;

int RoundScaled(long fontUnits, double scale) {
    return static_cast<int>(std::lround(static_cast<double>(fontUnits) * scale));
}

const std::uint8_t* BitmapRow(const FT_Bitmap& bitmap, int y) {
    const int pitch = bitmap.pitch;
    if (pitch >= 0) return bitmap.buffer + static_cast<std::ptrdiff_t>(y) * pitch;
    return bitmap.buffer + static_cast<std::ptrdiff_t>(bitmap.rows - 1 - y) * -pitch;
}

// Font files can be of any size; they are read a piece at a time as FreeType asks.
constexpr std::uint64_t kMaxFontFileBytes = std::uint64_t{1} << 30;

}  // namespace

// Font files are opened like every other file the platform reads (kernel/InputFile): an open
// that cannot block, regular files only, reads within the size the file had.
struct Font::Source {
    kernel::InputFile file;
    FT_StreamRec stream{};

    explicit Source(kernel::InputFile f) : file(std::move(f)) {
        stream.size = static_cast<unsigned long>(file.Size());
        stream.descriptor.pointer = this;
        stream.read = &Source::Read;
        stream.close = nullptr;  // the Font closes the file after the face
    }

    // FreeType's stream call: count 0 asks whether offset can be reached (0: it can).
    static unsigned long Read(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                              unsigned long count) {
        auto* source = static_cast<Source*>(stream->descriptor.pointer);
        if (count == 0) return offset <= stream->size ? 0 : 1;
        std::string why;
        const std::optional<std::size_t> got = source->file.ReadAt(offset, buffer, count, why);
        return got ? static_cast<unsigned long>(*got) : 0;
    }
};

std::unique_ptr<Font> Font::Open(FT_LibraryRec_* library, const FontFile& file, int logicalHeight,
                                 int weight, bool italic) {
    std::string why;
    std::optional<kernel::InputFile> input = kernel::InputFile::Open(file.path, kMaxFontFileBytes,
                                                                     why);
    if (!input) return nullptr;
    auto source = std::make_unique<Source>(std::move(*input));
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &source->stream;
    FT_Face face = nullptr;
    if (FT_Open_Face(library, &args, file.index, &face) != 0) return nullptr;
    std::unique_ptr<Font> font(new Font(std::move(source), face, file));
    // What the face itself is; fontconfig reports the weight it was asked for when it means
    // the renderer to synthesise it.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->usWeightClass > 0)
        font->faceWeight_ = os2->usWeightClass;
    else
        font->faceWeight_ = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
    font->faceItalic_ = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    // A family without a bold or italic face still gives what was asked for, by synthesis.
    font->emboldenGlyphs_ = weight >= kBoldThreshold && font->faceWeight_ < kBoldThreshold;
    font->slantGlyphs_ = italic && !font->faceItalic_;
    font->SetSize(logicalHeight);
    font->ComputeMetrics();
    if (font->file_.standsInFor) font->FitTwinsCell(logicalHeight);
    return font;
}

int Font::CellUnits() const {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0)
        return os2->usWinAscent + os2->usWinDescent;
    return static_cast<int>(face_->ascender - face_->descender);
}

bool Font::IsTextFace() const {
    return FT_IS_SCALABLE(face_) && face_->units_per_EM > 0 &&
           CellUnits() * 10 <= face_->units_per_EM * 16;
}

// A stand-in takes the twin's place in layouts laid out for the twin: its cell is made no
// taller than the twin's at the same request, and dialog units are the twin's.
void Font::FitTwinsCell(int logicalHeight) {
    const FaceDesign& twin = *file_.standsInFor;
    const int twinCellUnits = twin.winAscent + twin.winDescent;
    if (twin.unitsPerEm <= 0 || twinCellUnits <= 0) return;
    // The twin's em for the request: given, or what makes its cell the height asked for.
    const int requested = logicalHeight < 0 ? -logicalHeight : logicalHeight;
    const double twinEm = logicalHeight < 0 ? requested
                                            : std::round(static_cast<double>(requested) *
                                                         twin.unitsPerEm / twinCellUnits);
    const double perUnit = twinEm / twin.unitsPerEm;
    const int twinCell = static_cast<int>(std::lround(twin.winAscent * perUnit) +
                                          std::lround(twin.winDescent * perUnit));
    while (FT_IS_SCALABLE(face_) && metrics_.height > twinCell && emPixels_ > 1) {
        SetSize(-(emPixels_ - 1));
        glyphs_.clear();
        ComputeMetrics();
    }
    dialogUnits_[0] = static_cast<int>(std::lround(twin.sampleAdvances * perUnit / 52.0));
    dialogUnits_[1] = twinCell;
}

Font::Font(std::unique_ptr<Source> source, FT_FaceRec_* face, FontFile file)
    : source_(std::move(source)), face_(face), file_(std::move(file)) {}

Font::~Font() { FT_Done_Face(face_); }

void Font::SetSize(int logicalHeight) {
    int em = logicalHeight < 0 ? -logicalHeight : logicalHeight;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    if (logicalHeight > 0 && FT_IS_SCALABLE(face_)) {
        // A positive height is the whole cell; the em is the part of it the font's design box
        // takes.
        long cellUnits = face_->ascender - face_->descender;
        if (os2 && os2->usWinAscent + os2->usWinDescent > 0)
            cellUnits = os2->usWinAscent + os2->usWinDescent;
        if (cellUnits > 0)
            em = std::max(1, RoundScaled(face_->units_per_EM, static_cast<double>(logicalHeight) /
                                                                  static_cast<double>(cellUnits)));
    }
    emPixels_ = std::max(1, em);
    if (FT_IS_SCALABLE(face_)) {
        FT_Set_Pixel_Sizes(face_, 0, emPixels_);
    } else if (face_->num_fixed_sizes > 0) {
        // A bitmap font: the strike nearest the request.
        int best = 0;
        for (int i = 1; i < face_->num_fixed_sizes; ++i)
            if (std::abs(face_->available_sizes[i].height - emPixels_) <
                std::abs(face_->available_sizes[best].height - emPixels_))
                best = i;
        FT_Select_Size(face_, best);
    }
}

void Font::ComputeMetrics() {
    Metrics m;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face_, FT_SFNT_HHEA));
    if (FT_IS_SCALABLE(face_)) {
        const double scale = static_cast<double>(emPixels_) / face_->units_per_EM;
        // The Windows rasterizer takes the cell from the OS/2 table's Windows ascent and descent.
        if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
            m.ascent = RoundScaled(os2->usWinAscent, scale);
            m.descent = RoundScaled(os2->usWinDescent, scale);
        } else {
            m.ascent = RoundScaled(face_->ascender, scale);
            m.descent = RoundScaled(-face_->descender, scale);
        }
        if (hhea && os2) {
            const long extra = hhea->Line_Gap - ((os2->usWinAscent + os2->usWinDescent) -
                                                 (hhea->Ascender - hhea->Descender));
            m.externalLeading = std::max(0, RoundScaled(extra, scale));
        }
        m.maxCharWidth = RoundScaled(face_->max_advance_width, scale);
        if (face_->underline_thickness > 0) {
            underlineOffset_ = std::max(1, RoundScaled(-face_->underline_position, scale));
            underlineThickness_ = std::max(1, RoundScaled(face_->underline_thickness, scale));
        }
    } else {
        m.ascent = static_cast<int>((face_->size->metrics.ascender + 63) >> 6);
        m.descent = static_cast<int>((-face_->size->metrics.descender + 63) >> 6);
        m.maxCharWidth = static_cast<int>((face_->size->metrics.max_advance + 63) >> 6);
    }
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - emPixels_);
    underlineOffset_ = std::min(underlineOffset_, std::max(1, m.descent));  // inside the cell
    m.weight = emboldenGlyphs_ ? 700 : faceWeight_;
    m.italic = slantGlyphs_ || faceItalic_;
    metrics_ = m;

    int sum = 0;
    for (const char* p = kDialogAverageSample; *p; ++p)
        sum += Advance(static_cast<unsigned char>(*p));
    const int count = static_cast<int>(std::strlen(kDialogAverageSample));
    metrics_.averageCharWidth = (sum + count / 2) / count;
    dialogUnits_[0] = metrics_.averageCharWidth;
    dialogUnits_[1] = metrics_.height;
}

unsigned Font::GlyphIndex(char32_t c) const { return FT_Get_Char_Index(face_, c); }

const Glyph& Font::GlyphFor(char32_t c) { return GlyphByIndex(GlyphIndex(c)); }

int Font::Advance(char32_t c) { return GlyphFor(c).advance; }

const Glyph& Font::GlyphByIndex(unsigned index) {
    std::lock_guard lock(cacheMutex_);
    auto it = glyphs_.find(index);
    if (it == glyphs_.end()) it = glyphs_.emplace(index, Render(index)).first;
    return it->second;
}

Glyph Font::Render(unsigned index) const {
    Glyph glyph;
    glyph.index = index;
    // The fonts' own hinting keeps 12 px kanji strokes on whole pixels, crisper than light
    // hinting; the advances of Latin letters come out the same either way.
    if (FT_Load_Glyph(face_, index, FT_LOAD_TARGET_NORMAL) != 0) return glyph;
    FT_GlyphSlot slot = face_->glyph;
    if (emboldenGlyphs_) FT_GlyphSlot_Embolden(slot);
    if (slantGlyphs_) FT_GlyphSlot_Oblique(slot);
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.coverage.assign(static_cast<std::size_t>(glyph.width) * glyph.height, 0);
    for (int y = 0; y < glyph.height; ++y) {
        const std::uint8_t* src = BitmapRow(bitmap, y);
        std::uint8_t* dst = glyph.coverage.data() + static_cast<std::size_t>(y) * glyph.width;
        for (int x = 0; x < glyph.width; ++x) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                const int levels = std::max(2, static_cast<int>(bitmap.num_grays));
                dst[x] = static_cast<std::uint8_t>(src[x] * 255 / (levels - 1));
            }
        }
    }
    return glyph;
}

}  // namespace platform::gdi::text
