/*
 * Checks the panel of the introduction level, which shows either an instruction or the button to
 * the next level, depending on the first level input. A test places inputs with inputs(), which
 * writes their values to the shared simulation memory and lists them for the presenter, and then
 * draws the panel or clicks in it. The board and the list of inputs both grow with each call, so a
 * test that loops empties them before placing new inputs.
 */
#include "presenter/screens/board/bottom_panel/introduction/introduction.hpp"

#include "model/campaigns/level_status.hpp"
#include "presenter/gui/markup/markup.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"
#include "presenter/screens/board/bottom_panel/guidance_fixture.hpp"

namespace korvella::panel_test {
namespace {

class IntroductionPanel : public GuidanceTest {
protected:
    void SetUp() override {
        GuidanceTest::SetUp();
        // The nand_gate level is loaded as well because the button leads to it; introduction comes
        // last so that it is the one the tests start in.
        load_story_level("nand_gate");
        load_story_level("introduction");
        level().kind = BottomPanelLevelKind::CrudeAwakeningGuidance;
    }
    // Level inputs in list order, each reading the value given.
    void inputs(const std::vector<uint64_t>& values) {
        for (size_t i = 0; i < values.size(); ++i) {
            // Slots start at 10 and each holds 8 bytes, so the second input has slot 11 and its
            // value lies at byte 88. The component and the memory write must use the same slot, or
            // the input would not read its value.
            const auto slot = uint16_t(10 + i);
            const int64_t index = add(Component{.kind = com_level_input_1_pin, .global_input_start = slot});
            put_word(shared_areas().simulation_input_replay, 8 * slot, values[i]);
            presenter_ctx.board.io_states.inputs.push_back({index, Bits{1}, "Input"});
        }
    }
};

TEST_F(IntroductionPanel, OnlyTheFirstLevelInputDecides) {
    struct InputCase {
        const char* name;
        std::vector<uint64_t> values;
        bool on;
    };
    const InputCase cases[] = {
        {"no input", {}, false},
        {"first off", {0}, false},
        {"first on", {1}, true},
        {"first off, second on", {0, 1}, false},
        {"first on, second off", {1, 0}, true},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset the first input of an earlier case would stay first and decide the
        // later ones too.
        model_ctx.schematic = board_test::empty_schematic();
        presenter_ctx.board.io_states.inputs.clear();
        inputs(c.values);
        EXPECT_EQ(is_first_level_input_on(model_ctx, presenter_ctx), c.on);
        panel();
        // The button and the instruction exclude each other, so each case checks that one is there
        // and the other is not.
        EXPECT_EQ(!gold_button().empty(), c.on) << "\"Next level\"";
        EXPECT_EQ(child("##Text") != nullptr, !c.on) << "the instruction";
        EXPECT_EQ(child("##Toggle"), nullptr);
    }
}

TEST_F(IntroductionPanel, TheInstructionIsCentredInItsMeasuredChild) {
    panel();
    const ImGuiWindow* text = child("##Text");
    ASSERT_NE(text, nullptr);
    const MarkupText markup = to_markup_text(translate(TEXT_INTRODUCTION_TASK));
    // The measuring uses the panel's full width and a scale of 1.5; the child must have exactly
    // the measured size, or the centring below would be off.
    const ImVec2 size = get_markup_size(1920.0, markup, 1.5, MarkupStyle{}).size;
    EXPECT_EQ(text->Size.x, size.x);
    EXPECT_EQ(text->Size.y, size.y);
    // The GUI keeps child windows on whole pixels.
    EXPECT_NEAR(text->Pos.x, (1920.0f - size.x) * 0.5f, 0.5f);
    EXPECT_NEAR(text->Pos.y, PANEL_TOP + (300.0f - size.y) * 0.5f, 0.5f);
}

TEST_F(IntroductionPanel, NextLevelCompletesAndLoadsTheNandGate) {
    // A level completed earlier must lead on in the same way as one completed now.
    for (bool completed_before : {false, true}) {
        SCOPED_TRACE(completed_before);
        load("introduction");
        level_progress["introduction"].completed = completed_before;
        // The previous round left the board on the NAND guidance with an input listed, so the
        // context is renewed before the kind is set on it.
        presenter_ctx.board = BoardContext{};
        level().kind = BottomPanelLevelKind::CrudeAwakeningGuidance;
        model_ctx.schematic = board_test::empty_schematic();
        inputs({1});
        // Earlier sounds are thrown away, so the first one found afterwards belongs to the click.
        outputs.take_sounds();
        click(gold_button().centre());
        EXPECT_TRUE(is_complete("introduction"));
        EXPECT_EQ(loaded_level, "nand_gate");
        EXPECT_EQ(level().kind, BottomPanelLevelKind::NandGateGuidance);
        const std::vector<Sound> sounds = outputs.take_sounds();
        ASSERT_FALSE(sounds.empty());
        EXPECT_EQ(sounds.front(), snd_button);
    }
}

}  // namespace
}  // namespace korvella::panel_test
