/*
 * Checks how the board input tells keys that went down this frame from keys still held, and how
 * one flag word carries both focus and hover.
 */
#include "presenter/input/board_io/common.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace korvella {
namespace {

TEST(ClickedLetters, LettersThatWentDownThisFrameInAlphabeticalOrder) {
    HeldKeyCombos keys{KeyCombo{false, true, false, {ImGuiKey::Num1, ImGuiKey::A, ImGuiKey::E, ImGuiKey::Z}},
                       KeyCombo{false, true, false, {ImGuiKey::E}}};
    // E was already held the frame before and Num1 is no letter, which leaves A and Z.
    EXPECT_EQ(clicked_letters(keys), (std::vector<int64_t>{'A', 'Z'}));
    EXPECT_TRUE(clicked_letters({std::nullopt, KeyCombo{false, false, false, {ImGuiKey::A}}}).empty());
    EXPECT_TRUE(is_key_clicked({KeyCombo{false, false, false, {ImGuiKey::E}}, std::nullopt}, ImGuiKey::E));
}

TEST(GuiFlags, FocusInTheLowByteHoverInTheHigh) {
    EXPECT_TRUE(is_board_focused(BOARD_FOCUSED));
    EXPECT_FALSE(is_board_hovered(BOARD_FOCUSED));
    EXPECT_TRUE(is_board_hovered(0x0100));
    EXPECT_FALSE(is_board_focused(0x0100));
}

}  // namespace
}  // namespace korvella
