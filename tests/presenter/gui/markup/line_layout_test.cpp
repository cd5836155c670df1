// Word wrapping and the pieces it places on a line.
#include <limits>

#include "presenter/gui/markup/markup_gui_fixture.hpp"

namespace korvella {
namespace {

// One call of the cache procedure as the wrapping made it. Comparing whole lists of these checks
// the cuts, their order and the line each piece went to in one go.
struct CachedPiece {
    std::string text{};
    bool first = false;
    bool last = false;
    int64_t line = 0;  // lines finished before it
    bool operator==(const CachedPiece&) const = default;
};

// GoogleTest finds this by argument lookup and uses it to show pieces readably when a comparison
// fails.
void PrintTo(const CachedPiece& p, std::ostream* out) {
    *out << "{\"" << p.text << "\", first " << p.first << ", last " << p.last << ", line " << p.line << "}";
}

// record_piece has no parameter for an output list, so it collects here; wrap empties the list
// before each run.
std::vector<CachedPiece> recorded;

// Holds only for a context without a line limit, whose lines_left starts at the largest int64_t
// and goes down by one per finished line.
int64_t lines_finished(const MarkupRenderContext& ctx) { return std::numeric_limits<int64_t>::max() - ctx.lines_left; }

// A cache procedure that records each non-empty piece, then places it as text.
void record_piece(MarkupRenderContext& ctx, std::string_view text, const std::vector<TextRun>& runs, TextIndex index,
                  bool& first, bool last, bool highlightable) {
    // Recorded before placing, because cache_text clears first once it has placed something.
    if (!text.empty()) recorded.push_back({std::string(text), first, last, lines_finished(ctx)});
    cache_text(ctx, text, runs, index, first, last, highlightable);
}

TextRun run(std::string text, double scale = UNIT, FontFile font = font_regular) {
    return {std::move(text), font, scale, 0xffffffff};
}

struct LineLayoutTest : MarkupGuiTest {
    std::vector<CachedPiece> wrap(const std::vector<TextRun>& runs, MarkupRenderContext& ctx) {
        // Only the list starts anew. The context is the caller's and keeps its open line, so a
        // second wrap with it continues where the first stopped.
        recorded.clear();
        render_text_wrapped(runs, ctx, record_piece);
        return recorded;
    }
};

TEST_F(LineLayoutTest, TwoWordsBreakAtTheSpaceBetweenThem) {
    MarkupRenderContext ctx = unit_context(rm_measure_block, 40.0);
    EXPECT_EQ(wrap({run("aaa bbb")}, ctx), (std::vector<CachedPiece>{{"aaa", true, false, 0}, {"bbb", false, true, 1}}));
    EXPECT_EQ(ctx.line_size.x, 3 * GLYPH);  // the second line stays open

    // On a line that holds something, the room left decides.
    MarkupRenderContext busy = unit_context(rm_measure_block, 40.0);
    wrap({run("xx")}, busy);
    // After "xx" there is still room for "aaa", 5 glyphs in 40, but not for all 9. The "a" that
    // comes next joins "bbb" on the open line, which gives the 4 glyphs below.
    EXPECT_EQ(wrap({run("aaa bbb")}, busy),
              (std::vector<CachedPiece>{{"aaa", true, false, 0}, {"bbb", false, true, 1}}));
    EXPECT_EQ(wrap({run("a")}, busy), (std::vector<CachedPiece>{{"a", true, true, 1}}));
    EXPECT_EQ(busy.line_size.x, 4 * GLYPH);
}

TEST_F(LineLayoutTest, ALineBreakFinishesItsLineAndTheCarriageReturnStaysWithTheLine) {
    MarkupRenderContext ctx = unit_context(rm_measure_block, 100.0);
    // The line feed ends the line and is part of no piece, and a text that ends with one yields no
    // further non-empty piece.
    EXPECT_EQ(wrap({run("ab\r\n")}, ctx), (std::vector<CachedPiece>{{"ab\r", true, true, 0}}));
    EXPECT_EQ(lines_finished(ctx), 1);
    EXPECT_EQ(ctx.line_size.x, 0.0f);
    EXPECT_EQ(wrap({run("ab")}, ctx), (std::vector<CachedPiece>{{"ab", true, true, 1}}));
    EXPECT_EQ(lines_finished(ctx), 1);  // left open for what follows
    EXPECT_EQ(ctx.line_size.x, 2 * GLYPH);

    MarkupRenderContext blank = unit_context(rm_measure_block, 100.0);
    EXPECT_EQ(wrap({run("a\r\n\r\nb")}, blank),
              (std::vector<CachedPiece>{{"a\r", true, false, 0}, {"\r", false, false, 1}, {"b", false, true, 2}}));
    EXPECT_EQ(blank.next_line_y, 2.0 * LINE);  // the blank line keeps its height
}

TEST_F(LineLayoutTest, IdeographsBreakFromEachOtherKanaDoNot) {
    MarkupRenderContext ideographs = unit_context(rm_line_break, 15.0);
    // Two ideographs fit in 15, and a line may break after each one. Kana hold together as one
    // word, which line breaking does not cut.
    EXPECT_EQ(wrap({run("\u4E00\u4E8C\u4E09")}, ideographs),
              (std::vector<CachedPiece>{{"\u4E00\u4E8C", true, false, 0}, {"\u4E09", false, true, 1}}));
    MarkupRenderContext kana = unit_context(rm_line_break, 15.0);
    EXPECT_EQ(wrap({run("\u3042\u3044\u3046\u3048")}, kana),
              (std::vector<CachedPiece>{{"\u3042\u3044\u3046\u3048", true, true, 0}}));
}

TEST_F(LineLayoutTest, AWordWiderThanTheLineIsCutOrInLineBreakingKeptWhole) {
    MarkupRenderContext measuring = unit_context(rm_measure_block, 30.0);
    // Four glyphs fit in 30. Measuring cuts the word after the fourth, and "ij" no longer fits
    // behind "efgh"; line breaking lets the word stick out instead.
    EXPECT_EQ(wrap({run("abcdefgh ij")}, measuring),
              (std::vector<CachedPiece>{{"abcd", true, false, 0}, {"efgh", false, false, 1}, {"ij", false, true, 2}}));
    MarkupRenderContext breaking = unit_context(rm_line_break, 30.0);
    EXPECT_EQ(wrap({run("abcdefgh ij")}, breaking),
              (std::vector<CachedPiece>{{"abcdefgh", true, false, 0}, {"ij", false, true, 1}}));
}

TEST_F(LineLayoutTest, WhereNoCharacterFitsEachTakesALineOfItsOwn) {
    // Neither width holds a glyph. Placing one regardless is what moves the wrapping on; if it
    // waited for room, it would never reach the end.
    for (double wrap_width : {3.0, -50.0}) {
        MarkupRenderContext ctx = unit_context(rm_draw_block, wrap_width);
        EXPECT_EQ(wrap({run("abc")}, ctx),
                  (std::vector<CachedPiece>{{"a", true, false, 0}, {"b", false, false, 1}, {"c", false, true, 2}}));
    }
    MarkupRenderContext breaking = unit_context(rm_line_break, -50.0);
    EXPECT_EQ(wrap({run("ab cd")}, breaking), (std::vector<CachedPiece>{{"ab", true, false, 0}, {"cd", false, true, 1}}));
}

TEST_F(LineLayoutTest, WordsEndAtTabsAndSpacesNotAtLineFeeds) {
    struct Case {
        std::string text;
        size_t start;
        WordBreak expected;
    };
    // The expected pair is where the word ends and where the next one begins, in bytes. A space or
    // tab between them is skipped, {2, 3}, but after an ideograph there is nothing to skip, {3,
    // 3}. A letter before an ideograph stays with it, 1 + 3 = 4. A stray byte counts as one, and a
    // start past the end is held to the length.
    for (const Case& c : {Case{"aa\tbb", 0, {2, 3}}, Case{"aa\vbb", 0, {2, 3}}, Case{"aa\fbb", 0, {2, 3}},
                          Case{"aa\rbb", 0, {2, 3}}, Case{"aa bb", 3, {5, 5}}, Case{"aa\nbb", 0, {5, 5}},
                          Case{" a", 0, {0, 1}}, Case{"ab", 2, {2, 2}}, Case{"ab", 9, {2, 2}},
                          Case{"\u4E00\u4E8C", 0, {3, 3}}, Case{"\u4E00\u4E8C", 3, {6, 6}},
                          Case{"x\u4E00y", 0, {4, 4}}, Case{"\u3042\u3044", 0, {6, 6}},
                          Case{"a\xff b", 0, {2, 2}}, Case{"\xe4\xb8", 0, {2, 2}}, Case{"\xf0\x9f\x98\x80", 0, {4, 4}}}) {
        SCOPED_TRACE(testing::PrintToString(c.text) + " from " + std::to_string(c.start));
        EXPECT_EQ(get_next_token_index(c.text, c.start), c.expected);
    }
    MarkupRenderContext ctx = unit_context(rm_measure_block, 20.0);
    EXPECT_EQ(wrap({run("aa\tbb")}, ctx), (std::vector<CachedPiece>{{"aa", true, false, 0}, {"bb", false, true, 1}}));
}

TEST_F(LineLayoutTest, APieceThatOpensOrClosesAHighlightNeedsEightTimesItsScaleMore) {
    MarkupRenderContext ctx = unit_context(rm_draw_block, 40.0);
    std::vector<TextRun> runs{run("ab"), run("cd", 2 * UNIT)};
    EXPECT_EQ(get_text_width(ctx, "abcd", runs, {}, true, true), 6 * GLYPH);
    ctx.in_highlight = ctx.highlight_at_start = ctx.highlight_at_end = true;
    EXPECT_DOUBLE_EQ(get_text_width(ctx, "ab", runs, {}, true, false), 2 * GLYPH + 8 * UNIT);
    // The second run has twice the scale, so its two glyphs count as four. Opening and closing
    // each add 8 x 2 x UNIT, 32 in all: the opening side, too, goes by the scale of "cd", not by
    // that of the "ab" it stands next to.
    EXPECT_DOUBLE_EQ(get_text_width(ctx, "abcd", runs, {}, true, true), 6 * GLYPH + 32 * UNIT);
    EXPECT_DOUBLE_EQ(get_text_width(ctx, "d", runs, {1, 1}, false, false), 2 * GLYPH);

    // "ab cd" fits in 40 by itself, not with the allowance of the highlight it opens.
    ctx.highlight_at_end = false;
    EXPECT_EQ(wrap({run("ab cd")}, ctx), (std::vector<CachedPiece>{{"ab", true, false, 0}, {"cd", false, true, 1}}));
    MarkupRenderContext plain = unit_context(rm_draw_block, 40.0);
    EXPECT_EQ(wrap({run("ab cd")}, plain), (std::vector<CachedPiece>{{"ab cd", true, true, 0}}));
}

TEST(TextIndex, AdvancesAcrossRunsAndStopsAfterTheLast) {
    std::vector<TextRun> runs{run("ab"), run("cde"), run("f")};
    TextIndex index{0, 1};
    advance_cached_text_index(runs, index, 3);
    // From b on, three characters are b, c and d, which leaves the index at e. Taking e as well
    // moves it to the start of the next run, not to the end of this one, and past all text it
    // rests at the run count with offset 0.
    EXPECT_EQ(index, (TextIndex{1, 2}));
    advance_cached_text_index(runs, index, 1);
    EXPECT_EQ(index, (TextIndex{2, 0}));
    advance_cached_text_index(runs, index, 9);
    EXPECT_EQ(index, (TextIndex{3, 0}));
}

TEST_F(LineLayoutTest, AStretchIsCutWhereItsRunsEndAndKeepsEachRunsStyle) {
    MarkupRenderContext ctx = unit_context(rm_measure_block, 500.0);
    cache_image(ctx, 7, {10.0f, 5.0f});
    std::vector<TextRun> runs{run("ab"), run("cd", UNIT, font_bold)};
    bool first = true;
    // Starts at run 0, offset 1, so "b" comes from the first run and "cd" from the second. Both
    // stand behind the picture, hence x from 10 on.
    cache_text(ctx, "bcd", runs, {0, 1}, first, true, true);
    ASSERT_EQ(ctx.line_elements.size(), 3u);
    const CachedElement& regular = ctx.line_elements[1];
    const CachedElement& bold = ctx.line_elements[2];
    EXPECT_EQ(regular.text, (TextRun{"b", font_regular, UNIT, 0xffffffff}));
    EXPECT_EQ(regular.x, 10.0);
    EXPECT_EQ(regular.size, (ImVec2{GLYPH, LINE}));
    EXPECT_EQ(bold.text.font, font_bold);
    EXPECT_EQ(bold.text.text, "cd");
    EXPECT_EQ(bold.x, 10.0 + GLYPH);
    EXPECT_EQ(ctx.line_size, (Vector2{10.0f + 3 * GLYPH, LINE}));  // the taller element sets the height
    EXPECT_FALSE(first);

    // Nothing to place: nothing changes.
    first = true;
    cache_text(ctx, "", runs, {}, first, true, true);
    EXPECT_TRUE(first);
    EXPECT_EQ(ctx.line_elements.size(), 3u);

    // A percent sign is kept and measured as written.
    cache_text(ctx, "%", {run("%")}, {}, first, true, true);
    EXPECT_EQ(ctx.line_elements.back().text.text, "%");
    EXPECT_EQ(ctx.line_elements.back().size.x, GLYPH);
}

TEST_F(LineLayoutTest, OnlyTheFirstAndLastPiecesOfAHighlightCloseItsFrame) {
    MarkupRenderContext ctx = unit_context(rm_draw_block, 500.0);
    std::vector<TextRun> runs{run("ab"), run("cd")};
    bool first = true;
    cache_text(ctx, "abcd", runs, {}, first, true, true);
    EXPECT_FALSE(ctx.line_elements[0].highlighted);  // no highlight is being replayed
    EXPECT_FALSE(first);

    ctx.in_highlight = ctx.highlight_at_start = ctx.highlight_at_end = true;
    ctx.highlight_scheme = bbs_danger;
    // The call above cleared first, and without setting it again no piece would open the
    // highlight.
    first = true;
    cache_text(ctx, "abcd", runs, {}, first, true, true);
    const CachedElement& opening = ctx.line_elements[2];
    const CachedElement& closing = ctx.line_elements[3];
    EXPECT_TRUE(opening.highlighted && opening.highlight_starts && !opening.highlight_ends);
    EXPECT_TRUE(closing.highlighted && !closing.highlight_starts && closing.highlight_ends);
    EXPECT_EQ(closing.highlight_scheme, bbs_danger);
    // A picture is placed whole and takes both flags from the context, so it opens and closes the
    // frame at once.
    cache_image(ctx, 1, {4.0f, 4.0f});
    EXPECT_TRUE(ctx.line_elements.back().highlight_starts && ctx.line_elements.back().highlight_ends);
    ctx.in_highlight = false;
    cache_image(ctx, 1, {4.0f, 4.0f});
    EXPECT_FALSE(ctx.line_elements.back().highlighted);
}

TEST_F(LineLayoutTest, LinkPiecesCarryTheirTargetUnlessTooSmallToClick) {
    MarkupRenderContext ctx = unit_context(rm_draw_block, 500.0);
    ctx.link_url = "https://example.org/";
    ctx.link_index = 3;
    bool first = true;
    cache_link(ctx, "ab", {run("ab")}, {}, first, true, true);
    // At scale 0 the piece has no area to click. It still takes an element on the line, but as
    // text without content and with no target.
    cache_link(ctx, "cd", {run("cd", 0.0)}, {}, first, true, true);
    ASSERT_EQ(ctx.line_elements.size(), 2u);
    EXPECT_EQ(ctx.line_elements[0].kind, ce_link);
    EXPECT_EQ(ctx.line_elements[0].link, (LinkRun{"ab", font_regular, UNIT, "https://example.org/", 3}));
    EXPECT_EQ(ctx.line_elements[1].kind, ce_text);
    EXPECT_EQ(ctx.line_elements[1].text.text, "");
}

}  // namespace
}  // namespace korvella
