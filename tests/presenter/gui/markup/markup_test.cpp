/*
 * Pins down the value behaviour of MarkupText and the defaults of MarkupStyle without any GUI.
 * Texts are built from strings or tokens, then copied, moved or destroyed, and whatever survives
 * is compared with a freshly parsed sample. That shows each object owns its contents.
 */
#include "presenter/gui/markup/markup.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <utility>

namespace korvella {
namespace {

// Long strings, so that every copy owns heap storage the sanitizer watches.
std::vector<BBCodeToken> sample_tokens() {
    // Each call parses anew, so an expected value shares no storage with the tokens under test.
    // Index 1 is the text inside the link.
    return collect_bbcode_tokens("[link='a/long/target/page']a long enough link text[/link][image='picture.png'][x]",
                                 "some/image/folder/");
}

TEST(ToMarkupText, EachFormCopiesItsArguments) {
    EXPECT_EQ(to_markup_text(""), (MarkupText{}));
    EXPECT_EQ(to_markup_text("[b]x[/b]"), (MarkupText{.cached = false, .text = "[b]x[/b]", .path = ""}));
    EXPECT_EQ(to_markup_text("[image='a.png']", "levels/x/"),
              (MarkupText{.cached = false, .text = "[image='a.png']", .path = "levels/x/"}));
    // An empty token list still counts as cached.
    EXPECT_EQ(to_markup_text(std::vector<BBCodeToken>{}), (MarkupText{.cached = true}));

    std::vector<BBCodeToken> tokens = sample_tokens();
    MarkupText text = to_markup_text(tokens);
    // Editing the caller's vector after the conversion would show through if the text merely
    // referred to it.
    tokens[1].text = "changed by the caller";
    EXPECT_TRUE(text.cached);
    EXPECT_EQ(text.tokens, sample_tokens());
}

TEST(MarkupTextLifetime, CopiesAreDeepOnBothSides) {
    MarkupText source = to_markup_text(sample_tokens());
    {
        // The copy dies before the source is read again, so a shared buffer would already be
        // freed. The optional below tries the opposite order, destroying the source first.
        MarkupText copy = source;
        EXPECT_EQ(copy, source);
    }
    EXPECT_EQ(source.tokens, sample_tokens());

    std::optional<MarkupText> original = to_markup_text(sample_tokens());
    MarkupText survivor = *original;
    original.reset();
    EXPECT_EQ(survivor.tokens, sample_tokens());
    EXPECT_EQ(survivor.tokens[1].text, "a long enough link text");
}

TEST(MarkupTextLifetime, MovesLeaveTheSourceEmpty) {
    MarkupText tokens = to_markup_text(sample_tokens());
    MarkupText moved = std::move(tokens);
    // Reading the sources after the moves is the point: they must be empty.
    EXPECT_TRUE(tokens.tokens.empty());
    EXPECT_EQ(moved.tokens, sample_tokens());

    MarkupText source = to_markup_text("a source text long enough for the heap", "a/folder/for/its/images/");
    MarkupText target = to_markup_text("old");
    // This is move assignment onto a text that already has contents. The standard leaves a
    // moved-from string's value unspecified, so the emptiness checked next is a promise of
    // MarkupText itself.
    target = std::move(source);
    EXPECT_TRUE(source.text.empty());
    EXPECT_TRUE(source.path.empty());
    EXPECT_EQ(target.text, "a source text long enough for the heap");
    EXPECT_EQ(target.path, "a/folder/for/its/images/");
}

TEST(MarkupStyleDefaults, WhiteOpaqueUnlimitedAndEverythingEnabled) {
    MarkupStyle style;
    EXPECT_EQ(style.font, static_cast<FontFamily>(0));
    EXPECT_EQ(style.color, 0xffffffffu);
    EXPECT_EQ(style.alpha, 1.0);
    EXPECT_EQ(style.link_color, 0xc5e2ffffu);
    EXPECT_EQ(style.link_underline_color, 0x4c4c4cffu);
    EXPECT_EQ(style.link_pressed_color, 0xa0c0d0ffu);
    EXPECT_EQ(style.line_spacing, 0.0);
    EXPECT_EQ(style.margin, (ImVec2{0.0f, 0.0f}));
    EXPECT_EQ(style.origin_x, 0.0);
    EXPECT_EQ(style.max_lines, std::numeric_limits<int64_t>::max());
    EXPECT_FALSE(style.ignore_links);
    EXPECT_FALSE(style.safe_images_only);
    EXPECT_FALSE(style.ignore_boxes);
    // Setting the text colour leaves the link colour at its default.
    EXPECT_EQ((MarkupStyle{.color = 0xea5252ff}).link_color, 0xc5e2ffffu);
}

}  // namespace
}  // namespace korvella
