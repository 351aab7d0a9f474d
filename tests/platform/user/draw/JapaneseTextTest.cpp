// The Japanese of the dialogs, menus and message boxes comes out as real glyphs, not as the
// font's empty boxes: these checks fail when the dialog font has no Japanese.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScriptedBackend.h"
#include "TestDialogs.h"
#include "WindowPixels.h"
#include "gdi/text/Font.h"
#include "gdi/text/Utf8.h"
#include "user/Paint.h"

using namespace quibtest;
namespace text = platform::gdi::text;

namespace {

// Every Japanese text the window drawing shows.
const char* const kTexts[] = {
    "Sorvelのﾊﾞｰｼﾞｮﾝ情報",
    "Sorvel のﾊﾞｰｼﾞｮﾝ情報(&A)...",
    "元のサイズに戻す(&R)",
    "移動(&M)",
    "サイズ変更(&S)",
    "最小化(&N)",
    "最大化(&X)",
    "閉じる(&C)\tAlt+F4",
    "DirectXの初期化に失敗しました",
    "Quib3.bmpﾌｧｲﾙが読み込めません",
    "DirectDraw Error －ビデオメモリが足りません　スクリーンの解像度や色数を下げてみてください",
};

std::set<char32_t> JapaneseCharacters() {
    std::set<char32_t> out;
    for (const char* t : kTexts) {
        std::string_view s(t);
        for (std::size_t pos = 0; pos < s.size();) {
            char32_t c = text::DecodeUtf8(s, pos);
            if (c >= 0x3000) out.insert(c);  // kana, kanji, full- and half-width forms
        }
    }
    return out;
}

struct FontCase {
    const char* name;
    text::FontKey key;
};
void PrintTo(const FontCase& c, std::ostream* os) { *os << c.name; }

class JapaneseGlyphs : public ::testing::TestWithParam<FontCase> {};

// The dialog font of the templates, and the interface font of menus and message boxes.
INSTANTIATE_TEST_SUITE_P(Fonts, JapaneseGlyphs,
                         ::testing::Values(FontCase{"DialogFont", {"ＭＳ Ｐゴシック", 9}},
                                           FontCase{"InterfaceFont", {"", 9}}),
                         [](const ::testing::TestParamInfo<FontCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_P(JapaneseGlyphs, EveryCharacterHasItsOwnGlyphAndNoneIsTheBox) {
    text::Font* font = text::GetFont(GetParam().key);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->coversJapanese()) << font->family();
    const std::vector<std::uint8_t> box = font->GlyphByIndex(0).coverage;
    std::map<std::vector<std::uint8_t>, char32_t> seen;
    for (char32_t c : JapaneseCharacters()) {
        if (c == U'　') continue;  // the ideographic space draws nothing by design
        EXPECT_NE(font->GlyphIndex(c), 0u)
            << "no glyph for U+" << std::hex << static_cast<unsigned>(c);
        const std::vector<std::uint8_t>& coverage = font->GlyphFor(c).coverage;
        EXPECT_FALSE(coverage.empty()) << std::hex << static_cast<unsigned>(c);
        EXPECT_NE(coverage, box) << "U+" << std::hex << static_cast<unsigned>(c)
                                 << " is drawn as the box";
        auto [it, fresh] = seen.emplace(coverage, c);
        EXPECT_TRUE(fresh) << std::hex << "U+" << static_cast<unsigned>(c) << " looks like U+"
                           << static_cast<unsigned>(it->second);
    }
}

// Through the window drawing itself: two different words of the same length must not come out
// alike, and neither may look like a row of boxes (an unassigned code point draws the box).
TEST(JapaneseOnScreen, StaticTextsDrawDistinctGlyphsNotBoxes) {
    ScriptedBackend backend;
    RegisterTestResources();
    HWND dlg = CreateDialogIndirectParamA(
        TestInstance(), &TwoButtonTemplate(), nullptr,
        [](HWND, UINT m, WPARAM, LPARAM) -> INT_PTR { return m == WM_INITDIALOG; }, 0);
    ASSERT_NE(dlg, nullptr);
    auto ink = [&](const char* s, int x) {
        HWND st = CreateWindowExA(0, "STATIC", s, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, x,
                                  40, 60, 16, dlg, nullptr, TestInstance(), nullptr);
        PaintTree(dlg);
        return PixelsOf(st, RECT{0, 0, 60, 16});
    };
    const auto move = ink("移動", 0);
    const auto close = ink("閉じ", 60);
    const auto boxes = ink("\xCD\xB8\xCD\xB8", 120);  // U+0378 twice
    const auto blank = std::vector<COLORREF>(move.size(), platform::user::kDialogColor);
    EXPECT_NE(move, blank);
    EXPECT_NE(move, close);
    EXPECT_NE(move, boxes);
    EXPECT_NE(close, boxes);
}

}  // namespace
