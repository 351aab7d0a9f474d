#include "gdi/text/FontMatch.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include <fontconfig/fontconfig.h>

namespace platform::gdi::text {

namespace {

// Windows Japanese families and the IPA face with the same metrics: the proportional names go
// to IPAPGothic, the fixed-pitch ones to IPAGothic. The twins' designs are those of the Windows
// faces they stand for (2048 units an em, the same cell, the same Latin advances).
struct Alias {
    const char* windowsFamily;
    const char* twin;
    FaceDesign design;
};
constexpr FaceDesign kProportional{2048, 1802, 401, 62998};
constexpr FaceDesign kFixed{2048, 1802, 401, 53248};
constexpr Alias kAliases[] = {
    {"ＭＳ Ｐゴシック", "IPAPGothic", kProportional}, {"MS PGothic", "IPAPGothic", kProportional},
    {"MS UI Gothic", "IPAPGothic", kProportional},    {"MS Shell Dlg", "IPAPGothic", kProportional},
    {"ＭＳ ゴシック", "IPAGothic", kFixed},           {"MS Gothic", "IPAGothic", kFixed},
};

const Alias* AliasFor(const std::string& family) {
    for (const Alias& alias : kAliases)
        if (family == alias.windowsFamily) return &alias;
    return nullptr;
}

std::string AliasRules() {
    std::string xml =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n";
    for (const Alias& alias : kAliases) {
        xml += "<match target=\"pattern\"><test name=\"family\"><string>";
        xml += alias.windowsFamily;
        xml += "</string></test><edit name=\"family\" mode=\"assign\" binding=\"strong\"><string>";
        xml += alias.twin;
        xml += "</string></edit></match>\n";
    }
    xml += "</fontconfig>\n";
    return xml;
}

// Katakana "バ" and half-width "ﾊ": present in every face that can show the program's texts.
bool CoversJapanese(FcPattern* font) {
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
    return FcCharSetHasChar(chars, 0x30D0) && FcCharSetHasChar(chars, 0xFF8A);
}

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// Our own configuration: the system's files plus the alias rules, kept apart from fontconfig's
// current configuration so that nothing else in the process sees the aliases. Plain globals, so
// they stay readable after the teardown at exit (a match then simply finds nothing).
std::mutex configMutex;
FcConfig* config = nullptr;
bool configTriedOrGone = false;

// Releases fontconfig at exit; without it fontconfig's caches show up as leaks.
struct ConfigTeardown {
    ~ConfigTeardown() {
        std::lock_guard lock(configMutex);
        if (config) FcConfigDestroy(config);
        config = nullptr;
        FcFini();
    }
};

FcConfig* TheConfig() {
    if (configTriedOrGone) return config;
    configTriedOrGone = true;
    static ConfigTeardown teardown;
    config = FcInitLoadConfigAndFonts();
    if (!config) return nullptr;
    const std::string rules = AliasRules();
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rules.c_str()),
                                        FcTrue))
        std::fprintf(stderr, "quib: fontconfig rejected the Japanese font aliases\n");
    return config;
}

void AddStyle(FcPattern* request, const FontKey& key) {
    FcPatternAddInteger(request, FC_WEIGHT,
                        FcWeightFromOpenType(key.weight > 0 ? key.weight : 400));
    FcPatternAddInteger(request, FC_SLANT, key.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
}

Pattern Match(FcConfig* fc, const FontKey& key, bool byLanguageOnly) {
    Pattern request(FcPatternCreate());
    if (byLanguageOnly) {
        FcPatternAddString(request.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    } else {
        const std::string face = key.face.empty() ? std::string(kDefaultFace) : key.face;
        FcPatternAddString(request.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(face.c_str()));
    }
    AddStyle(request.get(), key);
    FcConfigSubstitute(fc, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    FcResult result = FcResultNoMatch;
    return Pattern(FcFontMatch(fc, request.get(), &result));
}

std::optional<FontFile> Describe(FcPattern* font) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
    FontFile out;
    out.path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(font, FC_INDEX, 0, &out.index);
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch)
        out.family = reinterpret_cast<const char*>(family);
    out.coversJapanese = CoversJapanese(font);
    return out;
}

bool HasLatinLetters(FcPattern* font) {
    FcCharSet* chars = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) == FcResultMatch &&
           FcCharSetHasChar(chars, 'A') && FcCharSetHasChar(chars, 'z');
}

// Ordinary sans-serif text faces in fontconfig's order of preference, a few of them: the
// configuration's own choice first, the rest in case it does not suit.
std::vector<FontFile> TextFaces(FcConfig* fc, const FontKey& key) {
    constexpr std::size_t kEnough = 8;
    Pattern request(FcPatternCreate());
    FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddString(request.get(), FC_LANG, reinterpret_cast<const FcChar8*>("en"));
    AddStyle(request.get(), key);
    FcConfigSubstitute(fc, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(fc, request.get(), FcFalse, nullptr, &result);
    std::vector<FontFile> faces;
    for (int i = 0; sorted && i < sorted->nfont && faces.size() < kEnough; ++i) {
        Pattern font(FcFontRenderPrepare(fc, request.get(), sorted->fonts[i]));
        if (!font || !HasLatinLetters(font.get())) continue;
        if (auto file = Describe(font.get())) faces.push_back(std::move(*file));
    }
    if (sorted) FcFontSetDestroy(sorted);
    return faces;
}

}  // namespace

std::optional<FaceDesign> TwinDesignOf(const std::string& windowsFamily) {
    if (const Alias* alias = AliasFor(windowsFamily)) return alias->design;
    return std::nullopt;
}

std::vector<FontFile> MatchFontFiles(const FontKey& key) {
    std::lock_guard lock(configMutex);
    FcConfig* fc = TheConfig();
    if (!fc) return {};
    Pattern best = Match(fc, key, false);
    if (best && CoversJapanese(best.get())) return {*Describe(best.get())};

    Pattern japanese = Match(fc, key, true);
    if (japanese && CoversJapanese(japanese.get())) return {*Describe(japanese.get())};

    static bool warned = false;
    if (!warned) {
        warned = true;
        std::fprintf(stderr,
                     "quib: no installed font has Japanese glyphs; Japanese text will "
                     "show as boxes (install fonts-ipafont-gothic)\n");
    }
    // Whatever the family's name matched may be any face at all (a mathematical one with a
    // cell four ems high); an ordinary text face stands in, shaped as the twin would be.
    const Alias* alias = AliasFor(key.face.empty() ? std::string(kDefaultFace) : key.face);
    std::vector<FontFile> faces = TextFaces(fc, key);
    if (best)
        if (auto file = Describe(best.get())) faces.push_back(std::move(*file));
    if (alias)
        for (FontFile& face : faces) face.standsInFor = alias->design;
    return faces;
}

}  // namespace platform::gdi::text
