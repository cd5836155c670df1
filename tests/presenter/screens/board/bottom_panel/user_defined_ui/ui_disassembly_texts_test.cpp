/*
 * Checks the level UI elements that show disassembled instructions, using a tiny instruction set
 * with one instruction. Elements are parsed from a line of level UI text, the simulation's cycle
 * or the elements' memory words are set, and draw() builds the panel in one frame. The results are
 * read from what was drawn: the glyphs of a colour are counted and their extent is measured, so
 * each part of a text is given a colour of its own.
 */
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_disassembly_texts.hpp"

#include "model/isa_spec/spec_parser.hpp"
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_elements.hpp"
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_fixture.hpp"

namespace korvella::panel_test {
namespace {

class UiDisassemblyTextsTest : public UiPanelTest {
protected:
    void SetUp() override {
        UiPanelTest::SetUp();
        // The instruction is 16 bits long, with 0x01 in the high byte and the immediate in the low
        // one. The word 0x012A therefore reads as put 42.
        model_ctx.last_spec_result.spec =
            parse_isa_spec("[instructions]\nput %v:U8(immediate)\n0000 0001 %v[7:0]\n# Puts %v.\n", true, false).spec;
    }
    void draw(const std::vector<UiElement>& elements, UiPanelForm form = UiPanelForm::level_ui) {
        frame({}, [&] { build_ui(form, model_ctx, {}, elements, editor, 300.0, DISPLAY, 1.0); });
    }
    LevelUiSourceEditor editor{};
};

TEST_F(UiDisassemblyTextsTest, DefaultTextBeforeTheFirstCycle) {
    struct DefaultCase {
        const char* file;
        UiPanelForm form;
        int64_t cycle;
        bool shows_default;
    };
    const char* waiting = "[disassembly_text width=200 y=10 color=0xFF0000FF default_text=\"wait\"]";
    const char* no_default = "[disassembly_text width=200 y=10 color=0xFF0000FF]";
    // On a level's own panel the default text stands in only before the first cycle, at -1, and
    // only if the file gives one. The solution pages show a default at whatever cycle, even when
    // the file names none.
    const DefaultCase cases[] = {
        {waiting, UiPanelForm::level_ui, -1, true},         {waiting, UiPanelForm::level_ui, 0, false},
        {no_default, UiPanelForm::level_ui, -1, false},     {waiting, UiPanelForm::solution_pages, 5, true},
        {no_default, UiPanelForm::solution_pages, 5, true},
    };
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " " << int(c.form) << " " << c.cycle);
        set_cycle(c.cycle);
        draw(level_ui(c.file), c.form);
        // Instructions get a child window of their own while the default text goes straight into
        // the board window, so a missing child means the default was drawn.
        EXPECT_EQ(child("##Text0") == nullptr, c.shows_default);
    }

    set_cycle(-1);
    draw(level_ui(waiting));
    const ImRect shown = drawn_extent(board(), RED);
    EXPECT_EQ(glyphs_in(board(), RED), 4);
    EXPECT_NEAR((shown.Min.x + shown.Max.x) / 2.0f, CENTRE_X, 4.0f) << "centred on the panel's middle";
    // The position y=10 has to lie inside the text's height, so the text reaches both below and
    // above it.
    EXPECT_GT(shown.Max.y, CENTRE_Y + 10.0f);
    EXPECT_LT(shown.Min.y, CENTRE_Y + 10.0f);
}

// Percent signs must not be taken as format codes: the first text keeps its 4 characters and the
// second its 5, where formatting would turn the last two signs into one.
TEST_F(UiDisassemblyTextsTest, TextsShownAsWritten) {
    set_cycle(-1);
    draw(
        level_ui("[disassembly_text color=0xFF0000FF default_text=\"50%d\"]\n"
                 "[disassembly_text_description description_color=0x0000FFFF default_text=\"9%s%%\"]"));
    EXPECT_EQ(glyphs_in(board(), RED), 4);
    EXPECT_EQ(glyphs_in(board(), BLUE), 5);
}

TEST_F(UiDisassemblyTextsTest, AddressColumnsMeetAtThePosition) {
    const std::vector<UiElement> elements =
        level_ui("[disassembly_text_address x=-100 address_color=0xFF0000FF instruction_color=0x0000FFFF]");
    const UiInstruction& slot = elements[0].disassembly_text_address.instruction;
    // The words are written where the parsed element expects them, so this has to come after the
    // parsing and before the frame.
    write_ui_word(slot.machine_code.offset, 0x012A);
    write_ui_word(slot.ip.offset, 123);
    draw(elements);
    const float boundary = CENTRE_X - 100.0f;
    EXPECT_NEAR(drawn_extent(board(), BLUE).Min.x, boundary, 2.0f) << "instruction column starts there";
    EXPECT_LT(drawn_extent(board(), RED).Max.x, boundary) << "address column ends there";
    // Spaces draw no glyph, so heading and instruction are counted without the one in put 42: 11 +
    // 3 + 2 = 16.
    EXPECT_EQ(glyphs_in(board(), BLUE), std::string("Instructionput42").size());
    EXPECT_EQ(glyphs_in(board(), RED), std::string("Address:123:").size());
}

}  // namespace
}  // namespace korvella::panel_test
