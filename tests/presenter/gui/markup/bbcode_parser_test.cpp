/*
 * Pins the exact tokens the rich-text tokenizer gives for a text, faults included. Small builders
 * make the expected tokens, a table pairs each source text with its full token list, and one test
 * runs the table through a reader whose colour-blind answer it controls. Errors are tokens too and
 * reading goes on after them, so a row shows both the complaint and what follows it. Later tests
 * cover the image folder, the order in which text is read and settings are asked for, and the
 * numbers and names of the kinds.
 */
#include "presenter/gui/markup/bbcode_parser.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presenter/values/asset_paths/io.hpp"

namespace korvella {
namespace {

// Image paths are appended to this as they stand, so "x.png" becomes "img/x.png" and the final
// slash is needed.
const char* const FOLDER = "img/";

// Fields a builder leaves out keep their defaults. Expected text is unescaped: the backslash goes
// and the next character is plain, so \q gives q, while a backslash at the very end stays.
BBCodeToken text(const std::string& t) { return {.kind = bb_text, .text = t}; }
BBCodeToken kind(BBCodeTokenKind k) { return {.kind = k}; }
BBCodeToken error(const std::string& message) { return {.kind = bb_error, .message = message}; }
// Expected once per tag still open at the end, innermost first. A closing tag that doesn't match
// the top gives an error and its own token but closes nothing: in "[b][large]x[/b]" both large and
// b are still reported.
BBCodeToken missing(const std::string& name) { return error("Missing closing tag for [" + name + "]"); }
// Holds the low 8 bits of the number: 300 - 256 gives 44. 256 would leave 0, which is an error.
BBCodeToken size(uint8_t value) { return {.kind = bb_size_open, .size = value}; }
// RRGGBBAA with alpha forced to FF. The last six digits count and missing ones are zeros in front:
// #aabbccdd gives 0xBBCCDDFF and #fff gives 0x000FFFFF.
BBCodeToken color(uint32_t value) { return {.kind = bb_color_open, .color = value}; }
// An image named by the text, so is_safe stays at its default. Paths that climb out with "..",
// start at the root, or hold a backslash or a NUL come out as errors instead.
BBCodeToken image(const std::string& path) { return {.kind = bb_image, .path = path}; }
// An image picked by the tokenizer for a tag like [T], found among the assets and not in the
// caller's folder; is_safe tells the two apart.
BBCodeToken symbol(const std::string& file) {
    return {.kind = bb_image, .path = get_asset_path(file), .is_safe = true};
}
// A scheme name is read without regard to case or underscores, so in_fo is info. An unknown name
// gives an error first and then the opening token with bbs_default.
BBCodeToken schemed(BBCodeTokenKind k, BBCodeScheme scheme) { return {.kind = k, .scheme = scheme}; }
// Slashes and backslashes at the ends are trimmed: '/manual/' gives "manual", and '//' leaves
// nothing, which is an error. After a good path, tags inside the link are plain text up to
// "[/link]"; after a bad one they are read as tags again.
BBCodeToken link(const std::string& url) { return {.kind = bb_link_open, .url = url}; }
// The name is kept as written, and case counts: [B] is not [b]. Unknown tags still go on the tag
// stack, so they too must be closed.
BBCodeToken unrecognized(const std::string& tag, bool closing) {
    return {.kind = bb_unrecognized, .tag = tag, .is_closing_tag = closing};
}
// A bit value is one bold, coloured character, five tokens in all. Both the opening and the
// closing tag give the full set, so "[_0][/_0]" expects it twice.
std::vector<BBCodeToken> bit(char character, uint32_t value) {
    return {kind(bb_bold_open), color(value), text(std::string(1, character)), kind(bb_color_close),
            kind(bb_bold_close)};
}
// Joins the bit tokens with what comes before or after them in a table row; the first list is
// taken by value, so it can be extended and returned.
std::vector<BBCodeToken> operator+(std::vector<BBCodeToken> a, const std::vector<BBCodeToken>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Given when a tag does not end where it should. Reading resumes at that spot as text: "[b=1]"
// opens bold, gives this error and then the text "=1]". This and NO_QUOTE must stay above the
// table, which copies them while the file's globals are initialized from top to bottom.
const BBCodeToken NO_BRACKET = error("Expected closing bracket.");
const std::string NO_QUOTE = "Expected an opening quote (one of \", ' or `)";

struct TokenCase {
    std::string text{};
    std::vector<BBCodeToken> tokens{};
    // Last and off by default, so only rows about the colour-blind symbols spell it out.
    bool color_blind = false;
};

// The reader's callback captures nothing, so its answer is passed through this variable.
bool color_blind_answer = false;

std::vector<BBCodeToken> tokenize(const std::string& source, bool color_blind, const char* folder = FOLDER) {
    color_blind_answer = color_blind;
    BBCodeReader reader = tokenize_bbcode(source, folder);
    // Replaces the stored setting, which would otherwise decide what the [F] and [_0] rows give.
    reader.is_color_blind = [] { return color_blind_answer; };
    return collect_bbcode_tokens(std::move(reader));
}

// Each row is a source text and its whole token list, so an extra or missing token fails. The NUL
// row gives its lengths, 16 and 34, because a string built from the bare literal would end at the
// NUL. The rows are built before main runs, so get_asset_path, called here for the symbols, must
// work without any set-up done in main.
const TokenCase TOKEN_CASES[] = {
    // Text, escapes and the tag stack.
    {"", {}},
    {"line one\nline two ] \xC3\xA4", {text("line one\nline two ] \xC3\xA4")}},
    {"[b]x", {kind(bb_bold_open), text("x"), missing("b")}},
    {"[b][large]x[/b]",
     {kind(bb_bold_open), kind(bb_large_open), text("x"), error("[/b] without [b]"), kind(bb_bold_close),
      missing("large"), missing("b")}},
    {"a\\[b]c", {text("a[b]c")}},
    {"a\\\\[b]c[/b]", {text("a\\"), kind(bb_bold_open), text("c"), kind(bb_bold_close)}},
    {"\\q\\]x\\", {text("q]x\\")}},
    {"[B]x[/B][/B]",
     {unrecognized("B", false), text("x"), unrecognized("B", true), error("[/B] without [B]"),
      unrecognized("B", true)}},
    {"[b ]", {kind(bb_bold_open), NO_BRACKET, text(" ]"), missing("b")}},
    {"[b=1]", {kind(bb_bold_open), NO_BRACKET, text("=1]"), missing("b")}},
    {"[]", {unrecognized("", false), missing("")}},
    {"[foo=1]", {unrecognized("foo", false), NO_BRACKET, text("=1]"), missing("foo")}},
    {"[", {unrecognized("", false), NO_BRACKET, missing("")}},
    {"[bold]a[/bold][large]b[/large][tip]c[/tip][left]d[/left][center]e[/center][right]f[/right]",
     {kind(bb_bold_open), text("a"), kind(bb_bold_close), kind(bb_large_open), text("b"), kind(bb_large_close),
      kind(bb_tip_open), text("c"), kind(bb_tip_close), kind(bb_left_open), text("d"), kind(bb_left_close),
      kind(bb_center_open), text("e"), kind(bb_center_close), kind(bb_right_open), text("f"), kind(bb_right_close)}},

    // Sizes: the low 8 bits, and none of them zero.
    {"[size=14][/size]", {size(14), kind(bb_size_close)}},
    {"[size=0x1E][/size]", {size(30), kind(bb_size_close)}},
    {"[size=300][/size]", {size(44), kind(bb_size_close)}},
    {"[size=0][/size]", {error("Could not parse size: "), kind(bb_size_close)}},
    {"[size=256][/size]", {error("Could not parse size: "), kind(bb_size_close)}},
    {"[size=0x][/size]", {error("Could not parse size: Invalid int literal"), kind(bb_size_close)}},
    {"[size=99999999999999999999][/size]", {error("Could not parse size: Int literal too big"), kind(bb_size_close)}},
    {"[size 14]",
     {error("Missing = after '[size'"), error("Could not parse size: Expected an unsigned number literal"), NO_BRACKET,
      text(" 14]"), missing("size")}},

    // Colours: #RRGGBB, alpha forced, no short forms, overlong ones keep their last six digits.
    {"[color=#ff0000][/color]", {color(0xFF0000FF), kind(bb_color_close)}},
    {"[color=#][/color]", {color(0x000000FF), kind(bb_color_close)}},
    {"[color=#aabbccdd][/color]", {color(0xBBCCDDFF), kind(bb_color_close)}},
    {"[color=#fff][/color]", {color(0x000FFFFF), kind(bb_color_close)}},
    {"[color=#ff_00_80][/color]", {color(0xFF0080FF), kind(bb_color_close)}},
    {"[color=#0123456789abcdef123456][/color]", {color(0x123456FF), kind(bb_color_close)}},
    {"[color=ff0000]", {error("Could not parse color: Expected #"), NO_BRACKET, text("ff0000]"), missing("color")}},
    {"[color#ff0000][/color]", {error("Missing = after '[color'"), color(0xFF0000FF), kind(bb_color_close)}},
    {"[color_weak=#68d277][/color_weak]",
     {{.kind = bb_color_weak_open, .color = 0x68D277FF}, kind(bb_color_weak_close)}},
    {"[color_weak#1][/color_weak]",
     {error("Missing = after '[color_weak'"),
      {.kind = bb_color_weak_open, .color = 0x000001FF},
      kind(bb_color_weak_close)}},

    // Links: the content is plain text up to "[/link]".
    {"[link='/manual/']page[/link]", {link("manual"), text("page"), kind(bb_link_close)}},
    {"[link=\"\\a\\b/\"]x[/link]", {link("a\\b"), text("x"), kind(bb_link_close)}},
    {"[link=`p`][b]\\[x\\y[/b]\\[/link][/link]", {link("p"), text("[b][x\\y[/b][/link]"), kind(bb_link_close)}},
    {"[link='p'][/link='q']x[/link]", {link("p"), text("[/link='q']x"), kind(bb_link_close)}},
    {"[link='p'][/link]", {link("p"), kind(bb_link_close)}},
    {"[link='p']open", {link("p"), text("open"), missing("link")}},
    {"[link='']x[b][/b][/link]",
     {error("Link path cannot be empty."), text("x"), kind(bb_bold_open), kind(bb_bold_close), kind(bb_link_close)}},
    {"[link='//']x[/link]", {error("Link path cannot be empty."), text("x"), kind(bb_link_close)}},
    {"[link='abc",
     {error("Could not parse link path: Unexpected EOF while parsing a string"), NO_BRACKET, text("'abc"),
      missing("link")}},
    {"[link=abc][/link]",
     {error("Could not parse link path: " + NO_QUOTE), NO_BRACKET, text("abc]"), kind(bb_link_close)}},
    {"[link'p']x[/link]", {error("Missing = after '[link'"), link("p"), text("x"), kind(bb_link_close)}},
    {"[/link]x", {error("[/link] without [link]"), kind(bb_link_close), text("x")}},

    // Images: below the folder only, and outside the tag stack.
    {"[image='x.png']", {image("img/x.png")}},
    {"[/image='sub/x.png']", {image("img/sub/x.png")}},
    {"[image='..x.png']", {image("img/..x.png")}},
    {"[image='../x.png']", {error("Could not parse image path: ../x.png")}},
    {"[image='a/../../x.png']", {error("Could not parse image path: a/../../x.png")}},
    {"[image='/etc/x.png']", {error("Could not parse image path: /etc/x.png")}},
    {"[image='a\\b.png']", {error("Could not parse image path: a\\b.png")}},
    {std::string("[image='a\0.png']", 16), {error(std::string("Could not parse image path: a\0.png", 34))}},
    {"[image=x.png]", {error("Could not parse image path: " + NO_QUOTE), NO_BRACKET, text("x.png]")}},
    {"[image\"x.png\"]", {error("Missing = after '[image'"), image("img/x.png")}},

    // Symbols and bit values.
    {"[T][/T][Z][E]",
     {symbol("bbcode/ON.png"), symbol("bbcode/ON.png"), symbol("bbcode/Z.png"), symbol("bbcode/E.png")}},
    {"[F]", {symbol("bbcode/OFF.png")}},
    {"[F]", {symbol("bbcode/OFF_colorblind.png")}, true},
    {"[T]", {symbol("bbcode/ON.png")}, true},
    {"[_0][/_0]", bit('0', 0xCE5760FF) + bit('0', 0xCE5760FF)},
    {"[_0][/_0]", bit('0', 0xD468FFFF) + bit('0', 0xD468FFFF), true},
    {"[_1]", bit('1', 0x169426FF) + std::vector{missing("_1")}},
    {"[_1]", bit('1', 0x169426FF) + std::vector{missing("_1")}, true},
    {"[/_z]", std::vector{error("[/_z] without [_z]")} + bit('Z', 0x828171FF)},

    // Highlight and box schemes.
    {"[highlight=Warning][/highlight]", {schemed(bb_highlight_open, bbs_warning), kind(bb_highlight_close)}},
    {"[highlight][/highlight]", {schemed(bb_highlight_open, bbs_default), kind(bb_highlight_close)}},
    {"[highlight=INFO][/highlight][highlight=in_fo][/highlight]",
     {schemed(bb_highlight_open, bbs_info), kind(bb_highlight_close), schemed(bb_highlight_open, bbs_info),
      kind(bb_highlight_close)}},
    {"[highlight=foo][/highlight]",
     {error("Could not parse highlight scheme: foo"), schemed(bb_highlight_open, bbs_default),
      kind(bb_highlight_close)}},
    {"[highlight=][/highlight]",
     {error("Could not parse highlight scheme: "), schemed(bb_highlight_open, bbs_default), kind(bb_highlight_close)}},
    {"[/highlight=info]", {error("[/highlight] without [highlight]"), kind(bb_highlight_close)}},
    {"[box=danger][/box=bad]",
     {schemed(bb_box_open, bbs_danger), error("Could not parse highlight scheme: bad"), kind(bb_box_close)}},
    {"[box=Bad][/box]",
     {error("Could not parse highlight scheme: Bad"), schemed(bb_box_open, bbs_default), kind(bb_box_close)}},
};

TEST(TokenizeBBCode, EveryEdgeCaseGivesItsTokens) {
    for (const TokenCase& c : TOKEN_CASES) {
        // The same text can appear in both colour modes, so the trace names the mode.
        SCOPED_TRACE(testing::Message() << c.text << (c.color_blind ? " (colour-blind)" : ""));
        EXPECT_EQ(tokenize(c.text, c.color_blind), c.tokens);
    }
}

// The folder is checked as well as the path: without the final slash "img" would turn x.png into
// "imgx.png", so the image is refused. An absolute folder from the caller is fine, although an
// absolute path in the text is not.
TEST(TokenizeBBCode, ImagesNeedAFolderEndingInASlash) {
    EXPECT_EQ(tokenize("[image='x.png']", false, ""), std::vector{error("Could not parse image path: x.png")});
    EXPECT_EQ(tokenize("[image='x.png']", false, "img"), std::vector{error("Could not parse image path: x.png")});
    EXPECT_EQ(tokenize("[image='x.png']", false, "/data/levels/a/"), std::vector{image("/data/levels/a/x.png")});
}

// Outside the test so that the callback can count without a capture.
int setting_reads = 0;

// Steps through "a[T][F][F]" by hand, because collecting all tokens at once would hide when the
// text is read and when the setting is asked for.
TEST(TokenizeBBCode, HandsEachTokenOutBeforeReadingOnAndAsksTheSettingPerTag) {
    setting_reads = 0;
    color_blind_answer = false;
    BBCodeReader reader = tokenize_bbcode("a[T][F][F]", FOLDER);
    reader.is_color_blind = [] {
        ++setting_reads;
        return color_blind_answer;
    };
    BBCodeToken token;
    ASSERT_TRUE(next(reader, token));
    EXPECT_EQ(token, text("a"));
    // The reader has stopped at the first "[", so no tag has been looked at yet.
    EXPECT_EQ(get_index(reader.s), 1);
    ASSERT_TRUE(next(reader, token));
    EXPECT_EQ(token, symbol("bbcode/ON.png"));
    ASSERT_TRUE(next(reader, token));
    EXPECT_EQ(token, symbol("bbcode/OFF.png"));
    // Changed between the two [F] tags: the second gives the other image only if the setting is
    // asked for anew and was not read ahead.
    color_blind_answer = true;
    ASSERT_TRUE(next(reader, token));
    EXPECT_EQ(token, symbol("bbcode/OFF_colorblind.png"));
    EXPECT_FALSE(next(reader, token));
    // A reader that has ended keeps answering false.
    EXPECT_FALSE(next(reader, token));
    // One read for each [F]; [T] looks the same in both modes and doesn't ask.
    EXPECT_EQ(setting_reads, 2);
}

TEST(TokenizeBBCode, ReadsTheStoredColourBlindSettingByDefault) {
    // No callback is set here, so the result holds only while the stored setting is off.
    EXPECT_EQ(collect_bbcode_tokens("[F]", FOLDER), std::vector{symbol("bbcode/OFF.png")});
}

// A kind added or moved in the middle shifts the numbers after it, which the checks at 11, 24 and
// 27 bring out.
TEST(BBCodeTokenKind, KindsAndSchemesKeepTheirOrderAndNames) {
    EXPECT_EQ(BBCODE_TOKEN_KIND_COUNT, 28u);
    EXPECT_EQ(static_cast<int>(bb_image), 11);
    EXPECT_EQ(static_cast<int>(bb_link_open), 24);
    EXPECT_EQ(static_cast<int>(bb_error), 27);
    EXPECT_EQ(to_text(bb_text), "bb_text");
    EXPECT_EQ(to_text(bb_color_weak_close), "bb_color_weak_close");
    EXPECT_EQ(to_text(bb_error), "bb_error");
    EXPECT_EQ(static_cast<int>(bbs_danger), 3);
    EXPECT_EQ(to_text(bbs_warning), "bbs_warning");
    // Kinds that carry a value print it after the name: sizes in decimal, colours as eight hex
    // digits, tags in quotes. The others print the name alone.
    EXPECT_EQ(to_text(size(44)), "bb_size_open 44");
    EXPECT_EQ(to_text(color(0x68D277FF)), "bb_color_open 0x68D277FF");
    EXPECT_EQ(to_text(unrecognized("B", true)), "bb_unrecognized \"B\" closing");
    EXPECT_EQ(to_text(kind(bb_tip_close)), "bb_tip_close");
}

}  // namespace
}  // namespace korvella
