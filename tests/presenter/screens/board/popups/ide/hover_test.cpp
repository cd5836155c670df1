// The program editor's hover help: which message a line shows, its colour placeholders, and the tooltip drawn
// in the headless GUI with the code editor's hovered line from a recording fake.
#include "presenter/screens/board/popups/ide/hover.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "popup_fixture.hpp"

namespace korvella {
namespace {

using ide::find_hover_message;
using ide::HoverMessage;

EditorPalette palette_with(ImEditorPaletteIndex slot, uint32_t packed) {
    EditorPalette palette = default_editor_palette();
    palette[size_t(slot)] = packed;
    return palette;
}

// The packed value holds alpha, blue, green, red from the high byte down, so 0xFF3020C0 splits
// into FF, 30, 20, C0 and reads C02030 once reversed.
TEST(HoverColors, APackedColourBecomesRedGreenBlueDigits) {
    EXPECT_EQ(ide::markup_color_digits(0xFF3020C0), "C02030");
    EXPECT_EQ(ide::markup_color_digits(0x00000A0B), "0B0A00") << "alpha is dropped, digits stay two each";
}

// Each slot gets its own red value, so a mixed-up entry would show. {tk_number} and {tk_const}
// share the Number slot, a repeated placeholder is replaced each time, and {tk_comment}, not in
// the table, stays as written.
TEST(HoverColors, EveryPlaceholderOfTheTableTakesItsPaletteEntry) {
    EditorPalette palette = default_editor_palette();
    palette[size_t(ImEditorPaletteIndex::Asmfield)] = 0xFF000011;
    palette[size_t(ImEditorPaletteIndex::Asmlabel)] = 0xFF000022;
    palette[size_t(ImEditorPaletteIndex::Number)] = 0xFF000033;
    palette[size_t(ImEditorPaletteIndex::Identifier)] = 0xFF000044;
    EXPECT_EQ(ide::replace_token_colors("{tk_field_name} {tk_label} {tk_number} {tk_const} {tk_identifier} "
                                        "{tk_label}{tk_label} {tk_comment}",
                                        palette),
              "110000 220000 330000 330000 440000 220000220000 {tk_comment}");
}

struct HoverCase {
    const char* what;
    std::vector<LineMessage> errors;
    std::vector<LineMessage> descriptions;
    int32_t hovered_line;  // 0-based
    // Empty when no tooltip is to appear.
    std::optional<HoverMessage> expected;
};

TEST(FindHoverMessage, AnErrorHidesTheDescriptionAndEmptyOrMissingMessagesShowNothing) {
    const EditorPalette palette = palette_with(ImEditorPaletteIndex::Asmlabel, 0xFF3020C0);
    const HoverCase cases[] = {
        {"an error hides the description, its brackets escaped",
         {{2, "Unknown [register] r9"}},
         {{2, "Moves a value"}},
         1,
         HoverMessage{"Unknown \\[register] r9", ide::COLOR_HOVER_ERROR}},
        {"an empty error shows nothing, even with a description", {{2, ""}}, {{2, "Moves a value"}}, 1, std::nullopt},
        {"a description keeps its tags and takes the palette",
         {{1, "elsewhere"}},
         {{2, "Jumps to [color_weak=#{tk_label}]loop[/color_weak]"}},
         1,
         HoverMessage{"Jumps to [color_weak=#C02030]loop[/color_weak]", ide::COLOR_HOVER_DESCRIPTION}},
        {"a line between two messages has none", {{1, "a"}, {3, "b"}}, {{1, "c"}, {3, "d"}}, 1, std::nullopt},
        {"past the last message", {{1, "a"}}, {}, 4, std::nullopt},
        {"no line under the mouse", {{1, "a"}}, {}, -1, std::nullopt},
    };
    for (const HoverCase& c : cases) {
        SCOPED_TRACE(c.what);
        AssemblyResult assembly{};
        assembly.top_file_errors = c.errors;
        assembly.top_file_descriptions = c.descriptions;
        EXPECT_EQ(find_hover_message(assembly, c.hovered_line, palette), c.expected);
    }
}

class HoverTooltip : public test::PopupTest {
protected:
    // The window is looked up after the frame has ended, under the name ImGui gives its first
    // tooltip.
    bool tooltip_frame() {
        begin_headless_frame({});
        ide::build_hover_tooltip(model_ctx, presenter_ctx, test::SCREEN, test::SCALE);
        EXPECT_EQ(end_headless_frame(), "") << "the GUI's stacks";
        return test::window_drawn("##Tooltip_00");
    }

    FakeTextEditorScope gui{};
};

TEST_F(HoverTooltip, ALongMessageWrapsAtHalfTheScreen) {
    std::string words{};
    // 80 words of 8 characters make 640, far too wide for half the screen on one row.
    for (int k = 0; k < 80; ++k) words += "operand ";
    model_ctx.last_assembly_result.top_file_descriptions = {{3, words}};
    fake_platform().hovered_line = 2;
    ASSERT_TRUE(tooltip_frame());
    // ImGui sizes an automatic window from the content of the frame before, so the width is
    // measured only after a second frame.
    ASSERT_TRUE(tooltip_frame());
    const std::optional<test::WindowRect> tooltip = test::window_rect("##Tooltip_00");
    ASSERT_TRUE(tooltip.has_value());
    EXPECT_LE(tooltip->size.x, test::SCREEN.x * 0.5f);
    // The lower bound shows that the text fills the allowed width instead of wrapping early in a
    // narrow box.
    EXPECT_GT(tooltip->size.x, test::SCREEN.x * 0.3f);
    EXPECT_EQ(test::texts_drawn("##Tooltip_00").size(), 3u) << "wrapped";
    EXPECT_NE(test::drawn_text("##Tooltip_00").find("operandoperand"), std::string::npos);

    fake_platform().hovered_line = -1;
    // The result of the first frame without a hovered line is ignored; only the second has to be
    // free of the tooltip.
    tooltip_frame();
    EXPECT_FALSE(tooltip_frame()) << "gone once the mouse leaves the lines";
}

// Unescaped, [b] would be taken as markup and vanish from the text. The expected string has no
// spaces because drawn_text leaves them out.
TEST_F(HoverTooltip, AnErrorsBracketsShowAsText) {
    model_ctx.last_assembly_result.top_file_errors = {{1, "Unknown [b]register[/b] r9"}};
    model_ctx.last_assembly_result.top_file_descriptions = {{1, "Moves a value"}};
    fake_platform().hovered_line = 0;
    tooltip_frame();
    ASSERT_TRUE(tooltip_frame());
    EXPECT_EQ(test::drawn_text("##Tooltip_00"), "Unknown[b]register[/b]r9") << "the error, not the description";
}

}  // namespace
}  // namespace korvella
