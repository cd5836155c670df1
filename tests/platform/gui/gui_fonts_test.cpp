/*
 * Checks font loading and text layout on a headless GUI: which icon code points are remapped,
 * which glyph set a file name selects, and what the atlas holds after a build. Fonts are loaded
 * first, then gui_build_font_atlas makes their glyphs available to look up. Text kept later calls
 * for another build. The layout tests read the quads that texture_2d_get_glyph_coordinates writes
 * for the current text font.
 */
#include "platform/gui/gui_fonts.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <set>

#include "platform/gui/glyph_layout.hpp"
#include "platform/gui/headless_gui.hpp"

namespace korvella {
namespace {

TEST(IconRemap, EveryCodePointOnceOntoAFontAwesomeGlyph) {
    std::set<uint16_t> seen;
    for (const IconRemap& remap : icon_remap_table()) {
        SCOPED_TRACE(remap.code_point);
        // insert reports false in second for a code point already seen, so a duplicate row fails
        // here. Two code points may still share one glyph.
        EXPECT_TRUE(seen.insert(remap.code_point).second);
        EXPECT_GE(remap.glyph, 0xF000);
        EXPECT_LE(remap.glyph, 0xF2E0);
    }
    EXPECT_TRUE(seen.contains(0xE823));
    EXPECT_TRUE(seen.contains(0xF002));
}

TEST(GlyphSets, FollowTheFileNamesScriptTag) {
    EXPECT_EQ(glyph_set_of("/a/font/NotoSansJP_Bold.ttf"), gs_japanese);
    EXPECT_EQ(glyph_set_of("/a/font/NotoSansTC_Regular.ttf"), gs_chinese_full);
    EXPECT_EQ(glyph_set_of("/a/font/NotoSansSC_Regular.ttf"), gs_chinese_simplified);
    // A name without a script tag falls back to the plain text set.
    EXPECT_EQ(glyph_set_of("/a/font/ZavuzadIrid_Regular.ttf"), gs_text);
}

struct FontTest : testing::Test {
    void SetUp() override { start_headless_gui(); }
    void TearDown() override { stop_headless_gui(); }
};

TEST_F(FontTest, AMergedIconFontShowsTheCallersCodePoints) {
    const char* further[] = {KORVELLA_TEST_FONT_ICONS};
    ImFont* font = igLoadFont(KORVELLA_TEST_FONT_REGULAR, further, 1, 45.0f);
    ASSERT_NE(font, nullptr);
    // A file that cannot be loaded gives null and does not stop the build that follows.
    EXPECT_EQ(igLoadFont("/no/such/font.ttf", nullptr, 0, 45.0f), nullptr);
    ASSERT_TRUE(gui_build_font_atlas(16384));
    // The return value says whether a build took place: with nothing loaded or kept since the last
    // one, it is false.
    EXPECT_FALSE(gui_build_font_atlas(16384));
    // FindGlyphNoFallback returns null for an absent glyph, where FindGlyph would hand back the
    // fallback and hide the gap.
    const ImFontGlyph* close = font->FindGlyphNoFallback(0xE823);
    ASSERT_NE(close, nullptr);
    // Equal pointers mean the remapped code point refers to the very same glyph entry, not to a
    // second copy of it.
    EXPECT_EQ(close, font->FindGlyphNoFallback(0xF00D));
    EXPECT_NE(font->FindGlyphNoFallback(0xF002), font->FindGlyphNoFallback(0xF1F8));
    EXPECT_NE(font->FindGlyphNoFallback(0x0416), nullptr);  // Cyrillic
    EXPECT_NE(font->FindGlyphNoFallback(0x03A9), nullptr);  // Greek
}

// The CJK file, untagged here, gives no ideographs of its own ranges: the kept ones come all the same, from
// the first file that has each, and text kept after a build rebuilds the atlas.
TEST_F(FontTest, KeptTextComesFromWhicheverFileHasItsGlyphs) {
    const char* further[] = {KORVELLA_TEST_FONT_ICONS, KORVELLA_TEST_FONT_CJK};
    ImFont* font = igLoadFont(KORVELLA_TEST_FONT_REGULAR, further, 2, 45.0f);
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(gui_build_font_atlas(16384));
    // Both must be absent before the text is kept, or finding them later would prove nothing.
    EXPECT_EQ(font->FindGlyphNoFallback(0x8A9E), nullptr);  // 語
    EXPECT_EQ(font->FindGlyphNoFallback(0x1EC7), nullptr);  // ệ
    gui_keep_glyphs("日本語");
    gui_keep_glyphs("Tiếng Việt");
    // Keeping the same text twice does no harm.
    gui_keep_glyphs("Tiếng Việt");
    ASSERT_TRUE(gui_build_font_atlas(16384));
    EXPECT_FALSE(gui_build_font_atlas(16384));
    // These are the code points of 日, 本, 語, ế and ệ. They are looked up through the old font
    // pointer, so a rebuild has to keep the ImFont object itself.
    for (ImWchar c : {0x65E5, 0x672C, 0x8A9E, 0x1EBF, 0x1EC7}) {
        SCOPED_TRACE(c);
        EXPECT_NE(font->FindGlyphNoFallback(c), nullptr);
    }
    EXPECT_NE(font->FindGlyphNoFallback(0xF00D), nullptr) << "the icons stay";
    gui_keep_glyphs("日本語");
    EXPECT_FALSE(gui_build_font_atlas(16384)) << "nothing new to keep";
}

TEST_F(FontTest, TextIsLaidOutInTheFirstTextFontLoadedNotTheIconFontOrTheBuiltInOne) {
    EXPECT_EQ(gui_text_font(), nullptr);  // the built-in font stands in
    ImFont* icons = igLoadFont(KORVELLA_TEST_FONT_ICONS, nullptr, 0, 45.0f);
    EXPECT_EQ(gui_text_font(), nullptr);
    ImFont* text = igLoadFont(KORVELLA_TEST_FONT_REGULAR, nullptr, 0, 45.0f);
    // A later text font does not displace the first, even in another size.
    igLoadFont(KORVELLA_TEST_FONT_REGULAR, nullptr, 0, 30.0f);
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(gui_text_font(), text);
    ASSERT_TRUE(gui_build_font_atlas(16384));
    // Each glyph takes eight floats: texture coordinates from index 0, position from index 4.
    std::vector<float> out(8, 0.0f);
    ASSERT_EQ(texture_2d_get_glyph_coordinates("W", out.data(), nullptr), 1);
    const ImFontGlyph* w = text->FindGlyphNoFallback('W');
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(out[0], w->U0);
    EXPECT_EQ(out[1], w->V0);
}

TEST_F(FontTest, GlyphsAreLaidOutAtMostOnePerByteAndAligned) {
    GlyphLayoutOptions options;
    std::vector<float> out(8 * 16, -1.0f);
    // Four bytes give three quads, because the space draws nothing.
    EXPECT_EQ(texture_2d_get_glyph_coordinates("ab c", out.data(), &options), 3);
    // Text height is the unit: a 13 pixel font's 7 pixel advance is 7/13 along.
    EXPECT_NEAR(out[8 + 4] - out[4], HEADLESS_GLYPH_WIDTH / HEADLESS_FONT_SIZE, 1e-6);
    options.align_x = 0.5f;
    texture_2d_get_glyph_coordinates("ab", out.data(), &options);
    // out[4] is the first glyph's left edge and out[14] the second's right edge. Centred text puts
    // them about equally far from zero on opposite sides, so their sum is near 0.
    EXPECT_NEAR(out[4] + (out[8 + 6]), 0.0f, 0.3f);
    // 0xE3 0x81 starts a three-byte UTF-8 sequence that 'b' cuts short, and 0xFF is never valid.
    // The five bytes before the terminator allow at most five quads, while the two letters must
    // survive. The casts are needed because narrowing is an error inside braces.
    const char malformed[] = {'a', char(0xE3), char(0x81), 'b', char(0xFF), 0};
    int32_t count = texture_2d_get_glyph_coordinates(malformed, out.data(), nullptr);
    EXPECT_GE(count, 2);
    EXPECT_LE(count, 5);
    EXPECT_EQ(texture_2d_get_glyph_coordinates("", out.data(), nullptr), 0);
}

}  // namespace
}  // namespace korvella
