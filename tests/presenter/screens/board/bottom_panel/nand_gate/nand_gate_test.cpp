/*
 * Checks the guided truth table of the NAND level, played through clicks on its four answer cells
 * and on the Check button. A click on a covered cell uncovers it, and a click on an uncovered one
 * flips its answer; Check appears once the four are uncovered. The progress record keeps both as
 * bit masks in which bit c stands for column c. A right answer completes the level and opens a
 * dialogue, while a wrong one covers the cells again but keeps the answers.
 */
#include "presenter/screens/board/bottom_panel/nand_gate/nand_gate.hpp"

#include "model/campaigns/level_status.hpp"
#include "presenter/screens/board/bottom_panel/guidance_fixture.hpp"

namespace korvella::panel_test {
namespace {

// Covered cells are found by this fill colour, so the number of such boxes falls as cells are
// uncovered.
constexpr uint32_t COVERED_CELL = 0x989898FF;

class NandGatePanel : public GuidanceTest {
protected:
    void SetUp() override {
        GuidanceTest::SetUp();
        load_story_level("nand_gate");
        level().kind = BottomPanelLevelKind::NandGateGuidance;
        // The table's columns settle on their widths over a few frames.
        for (int settling = 0; settling < 5; ++settling) panel();
        // The centres are stored while the cells are still covered, because an uncovered cell can
        // no longer be found by its colour.
        for (const ColorBox& box : boxes_of(COVERED_CELL)) cells.push_back(box.centre());
    }
    NandGateProgress& record() { return level().nand_gate; }
    void press_check() { click(gold_button().centre()); }

    std::vector<ImVec2> cells{};  // the answer cells, columns 0 to 3
};

TEST_F(NandGatePanel, FourCoveredCellsAndTheHintAtFirst) {
    ASSERT_EQ(cells.size(), 4u);
    for (size_t c = 1; c < cells.size(); ++c) EXPECT_NEAR(cells[c].x - cells[c - 1].x, 65.0f, 1.0f);
    EXPECT_EQ(child("##Toggle"), nullptr);
    EXPECT_TRUE(gold_button().empty()) << "no check before every cell is uncovered";
    // NAND gives 1 except when both inputs are 1, so columns 0 to 2 are set and column 3 is not:
    // 0b0111 = 7.
    EXPECT_EQ(nand_expected_answer(), 7);
}

TEST_F(NandGatePanel, UncoveringEverythingAndCheckingAsksForARetry) {
    ASSERT_EQ(cells.size(), 4u);
    click(cells[2]);
    // Column 2 sets bit 2, so the mask shows which cell was uncovered and not merely how many.
    EXPECT_EQ(record().revealed, 0b0100);
    EXPECT_EQ(boxes_of(COVERED_CELL).size(), 3u);
    for (int c : {0, 1, 3}) click(cells[size_t(c)]);
    EXPECT_EQ(record().revealed, 15);
    outputs.take_sounds();
    press_check();
    EXPECT_EQ(record().revealed, 0);
    EXPECT_TRUE(record().try_again);
    EXPECT_EQ(record().answer, 0);
    EXPECT_EQ(outputs.take_sounds(), std::vector<Sound>{snd_no_instruction});
    EXPECT_FALSE(is_complete("nand_gate"));
}

TEST_F(NandGatePanel, FlippingCellsZeroToTwoGivesSevenAndCompletes) {
    ASSERT_EQ(cells.size(), 4u);
    for (const ImVec2& cell : cells) click(cell);
    // The second click on a cell flips it: bits 0, 1 and 2 give 1 + 2 + 4 = 7.
    for (int c : {0, 1, 2}) click(cells[size_t(c)]);
    EXPECT_EQ(record().answer, 7);
    EXPECT_TRUE(record().try_again) << "flipped while all are uncovered: hidden behind Check";
    press_check();
    EXPECT_TRUE(is_complete("nand_gate"));
    EXPECT_TRUE(presenter_ctx.board.popups.dialogue.is_open);
}

TEST_F(NandGatePanel, AWrongCheckKeepsTheAnswersAndShowsTryAgainUntilAFlip) {
    ASSERT_EQ(cells.size(), 4u);
    for (const ImVec2& cell : cells) click(cell);
    click(cells[3]);
    press_check();
    EXPECT_EQ(record().answer, 0b1000) << "kept for the next uncovering";
    // A fresh frame is drawn so that the boxes show the record as Check left it.
    panel();
    EXPECT_EQ(boxes_of(COVERED_CELL).size(), 4u);
    click(cells[3]);
    EXPECT_TRUE(record().try_again) << "uncovering alone keeps \"Try again!\"";
    // Cell 3 still holds its 1 from before the check, so this flip takes the answer from 8 back to
    // 0.
    click(cells[3]);
    EXPECT_FALSE(record().try_again) << "a flip while some are covered clears it";
    EXPECT_EQ(record().answer, 0);
}

// Uncovering a cell again shows the answer it kept and flips nothing; the right table then completes the level.
TEST_F(NandGatePanel, TheRightTableAfterAWrongCheckCompletes) {
    ASSERT_EQ(cells.size(), 4u);
    for (const ImVec2& cell : cells) click(cell);
    // The second round flips the four cells, giving 15, which is wrong in bit 3 alone.
    for (const ImVec2& cell : cells) click(cell);
    press_check();
    ASSERT_TRUE(record().try_again);
    ASSERT_EQ(record().revealed, 0);
    panel();
    ASSERT_EQ(boxes_of(COVERED_CELL).size(), 4u);
    for (const ImVec2& cell : cells) click(cell);
    EXPECT_EQ(record().revealed, 15);
    EXPECT_EQ(record().answer, 15) << "each cell shows its kept 1 as it is uncovered";
    // Only column 3 has to be corrected: 15 - 8 = 7.
    click(cells[3]);
    EXPECT_EQ(record().answer, 7);
    press_check();
    EXPECT_TRUE(is_complete("nand_gate"));
    EXPECT_TRUE(presenter_ctx.board.popups.dialogue.is_open);
}

}  // namespace
}  // namespace korvella::panel_test
