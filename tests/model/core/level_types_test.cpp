/*
 * Checks the names to_text gives to level enumerations and how values for the UI buffer carry
 * their offset.
 */
#include "model/core/level_types.hpp"

#include <gtest/gtest.h>

namespace korvella {
namespace {

TEST(LevelVocabulary, NamesOfEnumerations) {
    EXPECT_EQ(to_text(bl_main), "main");
    EXPECT_EQ(to_text(bl_sandbox), "sandbox");
    EXPECT_EQ(to_text(bl_tower), "tower");
    // A number without a name gives an empty text and no error.
    EXPECT_EQ(to_text(static_cast<BuiltinLevelId>(BUILTIN_LEVEL_COUNT)), "");
    EXPECT_EQ(to_text(LevelKind::preview_foundry), "preview_foundry");
    EXPECT_EQ(to_text(ui_disassembly_table), "ui_disassembly_table");
    EXPECT_EQ(to_text(static_cast<UiElementKind>(7)), "");
    EXPECT_EQ(to_text(dia_finalize), "dia_finalize");
    EXPECT_EQ(to_text(static_cast<DialogueKind>(10)), "");
}

TEST(LevelVocabulary, SharedValuesCarryTheirLink) {
    // With one argument the number is the offset and the value takes its default; with two, the
    // value comes first.
    EXPECT_EQ(ui_shared<bool>(40), (UiShared<bool>{false, 40}));
    EXPECT_EQ(ui_shared(p(1, 2), 8), (UiShared<Point>{p(1, 2), 8}));
    EXPECT_EQ(ui_readonly<uint64_t>(9).offset, 9);
}

}  // namespace
}  // namespace korvella
