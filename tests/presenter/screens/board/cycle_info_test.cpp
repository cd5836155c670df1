/*
 * Checks the status strip in two ways: its rows as plain data from status_rows, and its box and
 * the toolbar's start from drawn frames. Both depend on the loaded level, the campaign flag and
 * the board state, which each case sets up beforehand.
 */
#include "presenter/screens/board/cycle_info.hpp"

#include <gtest/gtest.h>

#include "board_screen_fixture.hpp"

namespace korvella::test {
namespace {

using namespace cycle_info;

// Made public because the set-up lambdas reach the fixture through a CycleInfoTest reference, and
// a class derived from it, as each test is, may not use protected base members that way.
class CycleInfoTest : public BoardScreenTest {
public:
    using BoardScreenTest::load_level;
    using HelperTest::presenter_ctx;
};

std::vector<StatusRow> rows(std::vector<std::pair<const char*, const char*>> pairs) {
    std::vector<StatusRow> out;
    for (const auto& [label, value] : pairs) out.push_back({label, value});
    return out;
}

struct StripCase {
    const char* name;
    std::function<void(CycleInfoTest&)> setup;
    std::vector<StatusRow> rows;
};

TEST_F(CycleInfoTest, RowsByLevel) {
    const StripCase cases[] = {
        {"sandbox", [](CycleInfoTest&) {}, rows({{"Cycle", "0"}, {"Sim speed", "0hz"}, {"Sandbox mode", ""}})},
        {"architecture level with tests",
         [](CycleInfoTest& t) {
             // load_level hands back the level itself, so the test count can be set on it; the row
             // counts from 1, giving "1 / 3".
             t.load_level("cpu", LevelKind::architecture).tests = 3;
             is_campaign = true;
         },
         rows({{"Cycle", "0"}, {"Sim speed", "0hz"}, {"Test", "1 / 3"}, {"Level type", "Arch"}})},
        {"campaign level of another kind",
         [](CycleInfoTest& t) {
             t.load_level("xor", LevelKind::combinational);
             is_campaign = true;
         },
         rows({{"Cycle", "0"}, {"Sim speed", "0hz"}})},
        {"the gate race counts its passed rounds, not its test number",
         [](CycleInfoTest& t) {
             // Six tests would otherwise add a "Test" row as in the architecture case; the rounds
             // row stands in its place.
             t.load_level("logic_gate_racer", LevelKind::combinational).tests = 6;
             is_campaign = true;
             t.presenter_ctx.board.racer = {.gates = {0, 3, 4}, .history = {1, -1, 2, -1, 5}};
         },
         rows({{"Cycle", "0"}, {"Sim speed", "0hz"}, {"Rounds passed", "3 / 5"}})},
        // No cycle, speed or test row: no strip, the mode row never shows alone.
        {"racer level outside the campaign", [](CycleInfoTest& t) { t.load_level("hex_racer", LevelKind::misc); }, {}},
        {"combinational hints shown",
         [](CycleInfoTest& t) {
             t.load_level("xor", LevelKind::combinational).hint_kind = hk_combinational;
             is_campaign = true;
             t.presenter_ctx.board.bottom_panel_level.kind = BottomPanelLevelKind::UserDefinedSolutionUi;
         },
         rows({{"Sim speed", "0hz"}})},
    };
    for (const StripCase& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest has already run SetUp once and will run TearDown after the body, so tearing
        // down first keeps the calls paired and gives each case a fresh board.
        TearDown();
        SetUp();
        c.setup(*this);
        EXPECT_EQ(status_rows(presenter_ctx), c.rows);
    }
}

TEST_F(CycleInfoTest, TheStripGrowsWithItsRowsAndTheToolbarStartsRightOfIt) {
    Vector2 toolbar{};
    // Draws one frame, stores the returned toolbar position and yields the strip's box, or nothing
    // when no strip was drawn.
    auto strip = [&] {
        frame_in_window({}, [&] { toolbar = build_cycle_info(presenter_ctx, {1920, 1080}, 1.0); });
        return rect_of("##CycleInfo");
    };
    const std::optional<Box> three = strip();
    ASSERT_TRUE(three.has_value());
    EXPECT_FLOAT_EQ(three->min.x, 15.0f);
    EXPECT_FLOAT_EQ(three->max.x - three->min.x, 250.0f);
    // The strip ends at 15 + 250 = 265, and the toolbar starts 10 further right.
    EXPECT_EQ(toolbar, (Vector2{275.0f, 0.0f}));

    // Changing the current level in place is enough: the next frame has a fourth row for the
    // tests.
    campaign.levels["sandbox"].tests = 2;
    const std::optional<Box> four = strip();
    ASSERT_TRUE(four.has_value());
    EXPECT_GT(four->max.y - four->min.y, three->max.y - three->min.y);

    load_level("hex_racer", LevelKind::misc);
    EXPECT_FALSE(strip().has_value());
    // The toolbar keeps its place even with no strip beside it.
    EXPECT_EQ(toolbar, (Vector2{275.0f, 0.0f}));
}

}  // namespace
}  // namespace korvella::test
