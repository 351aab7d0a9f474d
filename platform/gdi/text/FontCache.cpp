// The process's fonts: FreeType and fontconfig start only when the first text is measured or
// drawn, so a program that shows no text never pays for them.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <mutex>
#include <unordered_map>

#include "gdi/text/Font.h"

namespace platform::gdi::text {

namespace {

class FontCache {
public:
    FontCache() {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    Font* Get(const FontKey& asked) {
        // 9 pt and a LOGFONT height of -12 are the same font: one entry, one glyph cache.
        FontKey key = asked;
        key.logicalHeight = LogicalHeightOf(asked);
        key.pointSize = 0;
        if (key.weight <= 0) key.weight = 400;
        std::lock_guard lock(mutex_);
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second.get();
        std::unique_ptr<Font> font;
        if (library_) {
            // The first face that opens and is a text face; failing that, the first that opens.
            for (const FontFile& file : MatchFontFiles(key)) {
                std::unique_ptr<Font> candidate = Font::Open(library_, file, LogicalHeightOf(key),
                                                             key.weight, key.italic);
                if (!candidate) continue;
                const bool suits = candidate->coversJapanese() || candidate->IsTextFace();
                if (!font || suits) font = std::move(candidate);
                if (suits) break;
            }
        }
        // A failure is remembered too, so that it is looked up (and reported) once.
        return fonts_.emplace(key, std::move(font)).first->second.get();
    }

private:
    FT_Library library_ = nullptr;
    std::mutex mutex_;
    std::unordered_map<FontKey, std::unique_ptr<Font>, FontKeyHash> fonts_;
};

}  // namespace

Font* GetFont(const FontKey& key) {
    // Never destroyed: windows, message boxes and static destructors may still draw text while
    // the process exits, and the pointers handed out stay valid until the very end.
    static FontCache* const cache = new FontCache;
    return cache->Get(key);
}

}  // namespace platform::gdi::text
