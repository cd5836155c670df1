/*
 * Pins down the parts that the board's panels share: palette colours and picture coordinates, the
 * truth tables of the gate demos, and the line that states a component's gate and delay cost. The
 * palette and truth table tests need no window, while the cost tests use the panel fixture. For
 * these, custom_cost registers a prototype under a fixed id, get_stat_text turns its cost into
 * text, and build_stats draws that text centred in a column.
 */
#include "presenter/screens/board/panel_parts/common.hpp"

#include "model/board/custom_prototype_list.hpp"
#include "model/board/scores.hpp"
#include "presenter/flows/board/queries/cycle_controls.hpp"
#include "presenter/screens/board/bottom_panel/panel_fixture.hpp"

namespace korvella::panel_test {
namespace {

const std::string GATE = "\xEF\x80\x82";   // U+F002
const std::string DELAY = "\xEF\x89\x93";  // U+F253

TEST(BoardPalette, NegativeButtonsKeepTheirFloats) {
    EXPECT_EQ(COLOR_BUTTON_NEGATIVE_NORMAL, (ImVec4{0.734117627f, 0.257254899f, 0.257254899f, 1.0f}));
    // The active colour is 1.5 times the normal one in red, green and blue, so red passes 1. The
    // stored value must keep that excess; clamping happens only on packing.
    EXPECT_EQ(COLOR_BUTTON_NEGATIVE_ACTIVE, (ImVec4{1.1011765f, 0.385882348f, 0.385882348f, 1.20000005f}));
    EXPECT_GT(COLOR_BUTTON_NEGATIVE_ACTIVE.x, 1.0f);
    EXPECT_EQ(COLOR_TEXT_DISABLED.w, 127.0f / 255.0f);
    EXPECT_EQ(COLOR_UI_BG_WRONG, COLOR_TITLE_SANBOX);
    EXPECT_EQ(UV_IO_OUT_NORMAL[1], (UvRect{0.5f, 6.0f / 11.0f, 1.0f, 7.0f / 11.0f}));
    EXPECT_EQ(UV_IO_OUT_NORMAL[1][1], 0.5454545617103577f);
    EXPECT_EQ(UV_IO_OUT_SMALL[0], (UvRect{0.0f, 9.0f / 11.0f, 0.5f, 10.0f / 11.0f}));
    EXPECT_EQ(palette_rrggbbaa(COLOR_TEXT_DISABLED), 0xF0F0F07Fu);
    // Red 1.10 and alpha 1.2 are cut to FF, and 0.3859 × 255 = 98.4 becomes 0x62.
    EXPECT_EQ(palette_rrggbbaa(COLOR_BUTTON_NEGATIVE_ACTIVE), 0xFF6262FFu);  // clamped as the GUI packs it
}

TEST(GateDemoColumns, TruthTables) {
    struct DemoCase {
        ComponentKind kind;
        std::vector<std::string> rows;  // the lowest bit of each column's value for rows 0 to 3
    };
    // The row number supplies the inputs: its lowest bit is the first one, 0101 over rows 0 to 3,
    // and the next bit the second, 0011. The AND column is then 0001. A kind without a demo gives
    // no columns at all.
    for (const DemoCase& c : {DemoCase{com_not_bit, {"0101", "1010"}}, DemoCase{com_and_bit, {"0101", "0011", "0001"}},
                              DemoCase{com_nand_bit, {"0101", "0011", "1110"}},
                              DemoCase{com_xnor_bit, {"0101", "0011", "1001"}}, DemoCase{com_and_3_bit, {}}}) {
        SCOPED_TRACE(to_text(c.kind));
        std::vector<std::string> rows{};
        for (const GateDemoColumn& column : gate_demo_columns(c.kind)) {
            std::string bits{};
            // Only the lowest bit is compared, so a column may return a value with higher bits
            // set.
            for (uint64_t row = 0; row < 4; ++row) bits += char('0' + (column.value(row) & 1));
            rows.push_back(bits);
        }
        EXPECT_EQ(rows, c.rows);
    }
    EXPECT_EQ(gate_demo_columns(com_or_bit)[1].label, TEXT_DEMO_INPUT_1);
}

class StatsTest : public PanelGuiTest {
protected:
    static constexpr int64_t CUSTOM = 777;
    void TearDown() override {
        // Prototypes are kept outside the fixture, so the entry is removed or later tests would
        // still find it.
        custom_prototypes_del(CUSTOM);
        PanelGuiTest::TearDown();
    }
    void custom_cost(int64_t gate, int64_t delay) {
        Prototype prototype{};
        prototype.custom_gate_total = gate;
        prototype.custom_delay = delay;
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_EQ(custom_prototypes_set(CUSTOM, prototype), "");
    }
};

TEST_F(StatsTest, CostLines) {
    custom_cost(2, 4);
    EXPECT_EQ(get_stat_text(uint64_t{CUSTOM}), "2" + GATE + "  4" + DELAY);
    // From a thousand on, costs are shortened to one decimal: 12345 reads 12.3k, and exactly 1000
    // reads 1.0k.
    custom_cost(12345, 1000);
    EXPECT_EQ(get_stat_text(uint64_t{CUSTOM}), "12.3k" + GATE + "  1.0k" + DELAY);
    // The literal is split because a hex escape takes in every hex digit that follows, so "\x97"
    // directly before "50" would be read as one longer number.
    const std::string memory =
        "(BYTES\xC3\x97"
        "50)" +
        GATE + "  ";
    EXPECT_EQ(get_stat_text(com_ram), memory + "(6 + log2(log2(BYTES)))" + DELAY);
    EXPECT_EQ(get_stat_text(com_load_port), memory + "(6 + log2(log2(BYTES)))" + DELAY);
    EXPECT_EQ(get_stat_text(com_store_port), memory + "0" + DELAY);
    // The entry is keyed by the text's id counted from TEXT_ID_BASE. The new word must show up in
    // the cost line, so the line is put together from the translation at the time of the call.
    replace_translation_entries({{TEXT_STAT_BYTES.id - TEXT_ID_BASE, "OCTETS"}});
    EXPECT_EQ(get_stat_text(com_store_port),
              "(OCTETS\xC3\x97"
              "50)" +
                  GATE + "  0" + DELAY);
    // Back to no replaced entries, since the table is shared beyond this test.
    replace_translation_entries({});
    const Cost nand = get_cost(Component{.kind = com_nand_bit});
    EXPECT_EQ(get_stat_text(com_nand_bit), get_gate_string(nand.gate) + "  " + get_delay_string(nand.delay));
}

TEST_F(StatsTest, NothingWithoutScores) {
    // The custom component has a known cost, so an empty line below comes from the level and not
    // from a missing prototype.
    custom_cost(2, 4);
    is_campaign = true;
    load("no_scores");
    EXPECT_EQ(get_stat_text(com_nand_bit), "");
    EXPECT_EQ(get_stat_text(uint64_t{CUSTOM}), "");
    float y_before = -1.0f;
    float y_after = -1.0f;
    frame({}, [&] {
        y_before = igGetCursorPosY();
        build_stats("", 100.0, 1.0);
        y_after = igGetCursorPosY();
    });
    EXPECT_EQ(y_after, y_before);
}

TEST_F(StatsTest, CentredInTheColumn) {
    const std::string text = "2" + GATE + "  4" + DELAY;
    float width = 0.0f;
    ImVec2 cursor{};
    frame({}, [&] {
        // Measured inside the frame, where the GUI has a current font.
        width = get_stat_width(text, 1.0);
        igSetCursorPosY(100.0f);
        build_stats(text, 200.0, 1.0);
        cursor = igGetCursorPos();
    });
    // Six glyphs (the icons fall back to one glyph each) at 0.75, rounded up as the GUI measures.
    EXPECT_EQ(width, std::ceil(6 * 7.0f * 0.75f / (5.0f / 3.0f)));
    const ImDrawList& list = *GImGui->CurrentWindow->DrawList;
    float left = FLT_MAX;
    // The leftmost vertex in the text's colour marks where the line starts. If nothing was drawn,
    // left stays at FLT_MAX and the comparison fails.
    for (const ImDrawVert& v : list.VtxBuffer) {
        if (v.col == igPackedColor32(STATS_TEXT_COLOR)) left = std::min(left, v.pos.x);
    }
    // With a width of 19 the text should start at 0.5 × (20 + 200 − 19) = 100.5.
    EXPECT_NEAR(left, 0.5f * (20.0f + 200.0f - width), 1.0f);
    EXPECT_GT(cursor.y, 105.0f) << "5 s down, then the line";
}

}  // namespace
}  // namespace korvella::panel_test
