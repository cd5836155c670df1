/*
 * Plays through the lesson on circular dependencies, whose check button first accepts a loop
 * through one component and then asks for a loop through two. A test builds a ring of inverters in
 * the schematic, presses the gold button and looks at the stage, the sounds, the level's
 * completion and the dialogue. A failed check is remembered with its whole second, and until the
 * following second is over the button reads differently and ignores presses. The fixture's clock
 * is therefore set by hand before each step that depends on it.
 */
#include "presenter/screens/board/bottom_panel/circular_dependency/circular_dependency.hpp"

#include "model/board/component_cells.hpp"
#include "model/campaigns/level_status.hpp"
#include "model/core/prototype_list.hpp"
#include "presenter/screens/board/bottom_panel/guidance_fixture.hpp"

namespace korvella::panel_test {
namespace {

using board_test::place;

class CircularDependencyPanel : public GuidanceTest {
protected:
    void SetUp() override {
        GuidanceTest::SetUp();
        load_story_level("dependency");
        level().kind = BottomPanelLevelKind::CircularDependencyGuidance;
    }
    // A reference into the presenter state, so a test can start at a later stage by writing to it.
    CircularDependencyProgress& record() { return level().circular_dependency; }

    // Inverters joined in a ring by wires the ordering marked as a loop.
    void ring_of(int inverters) {
        std::vector<int64_t> ids{};
        for (int i = 0; i < inverters; ++i) {
            // Placed 6 apart in a column so that the inverters do not share a position.
            ids.push_back(place(model_ctx.schematic, com_not_bit, {0, int16_t(6 * i)}));
        }
        for (size_t i = 0; i < ids.size(); ++i) {
            const Point from = pin_of(ids[i], get_builtin_prototype(com_not_bit).output_pins[0]);
            // The modulo closes the ring: with one inverter its output feeds its own input, and
            // with two the wires run 0 to 1 and 1 to 0.
            const Point to = pin_of(ids[(i + 1) % ids.size()], get_builtin_prototype(com_not_bit).early_input_pins[0]);
            add_wire(model_ctx.schematic, Wire{.path = Path{from, to, {}}, .circular_dependency = true});
        }
        // The loop marks on the wires and this error are written by hand, because nothing here
        // runs the ordering.
        model_ctx.compile_error = circular_dependency;
    }
    Point pin_of(int64_t id, const Pin& pin) const {
        const Component& component = model_ctx.schematic.components[size_t(id)];
        return get_position(component.position, pin, component.rotation);
    }
    // The check button's label as drawn now, read by hovering it.
    std::string check_label() {
        // An empty result means no button was found, while a question mark means a button with
        // some other label.
        const ColorBox button = gold_button();
        if (button.empty()) return "";
        panel(mouse(button.centre()));
        if (is_hovered("Nope!")) return "Nope!";
        return is_hovered("Check") ? "Check" : "?";
    }
    void press_check() { click(gold_button().centre()); }
};

TEST_F(CircularDependencyPanel, ARefusalLastsTheSecondOfTheFailureAndTheNext) {
    struct RefusalCase {
        bool has_failed;
        int64_t failed, now;
        bool refused;
    };
    // A failure in second 17 refuses during 17 and 18, not before and not from 19 on. Without a
    // failure the stored 0 must not refuse at 0 or 1. The rows around 256 show that whole seconds
    // are compared, not just their low byte.
    const RefusalCase cases[] = {
        {false, 0, 0, false},   {false, 0, 1, false},        {false, 0, 256, false}, {false, 0, 1'700'000'000, false},
        {true, 17, 16, false},  {true, 17, 17, true},        {true, 17, 18, true},   {true, 17, 19, false},
        {true, 255, 256, true}, {true, 17, 17 + 256, false},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.has_failed << " " << c.failed << " " << c.now);
        EXPECT_EQ(is_check_refused({.has_failed = c.has_failed, .failed_second = c.failed}, c.now), c.refused);
    }
}

TEST_F(CircularDependencyPanel, TheFirstCheckPassesALoopThroughOneComponent) {
    EXPECT_EQ(panel(), 300.0);
    EXPECT_NE(child("##Toggle"), nullptr);
    // One inverter feeding itself is enough for the first stage, but it only moves the lesson on
    // and does not complete the level.
    ring_of(1);
    press_check();
    EXPECT_EQ(record().stage, 1);
    EXPECT_EQ(outputs.take_sounds(), std::vector<Sound>{snd_tick});
    EXPECT_FALSE(is_complete("dependency"));
    EXPECT_FALSE(presenter_ctx.board.popups.dialogue.is_open);
}

TEST_F(CircularDependencyPanel, TheSecondCheckNeedsTwoComponentsAndCompletes) {
    record().stage = 1;
    ring_of(1);
    // The fraction is dropped when the failure is stored, so 17.25 is kept as second 17.
    now = 1'700'000'017.25;
    press_check();
    EXPECT_EQ(outputs.take_sounds(), std::vector<Sound>{snd_no_instruction});
    EXPECT_TRUE(record().has_failed);
    EXPECT_EQ(record().failed_second, 1'700'000'017);

    EXPECT_EQ(check_label(), "Nope!");
    // 18.9 still belongs to second 18, the last one refused.
    now = 1'700'000'018.9;
    EXPECT_EQ(check_label(), "Nope!");
    model_ctx.schematic = board_test::empty_schematic();
    // This ring would pass the check, so the missing sound and completion can only come from the
    // refusal.
    ring_of(2);
    press_check();
    EXPECT_TRUE(outputs.take_sounds().empty()) << "a press while refused does nothing";
    EXPECT_FALSE(is_complete("dependency"));

    now = 1'700'000'019.0;
    EXPECT_EQ(check_label(), "Check");
    press_check();
    EXPECT_TRUE(is_complete("dependency"));
    EXPECT_TRUE(presenter_ctx.board.popups.dialogue.is_open);
    EXPECT_EQ(record().stage, 1) << "the panel stays on the second test";
}

TEST_F(CircularDependencyPanel, NoRefusalBeforeAnyFailure) {
    // Seconds 0 and 1 would be refused if the zero in the untouched record were taken for a
    // failure; 256 and 257.5 would be if only the low byte counted.
    for (double second : {0.0, 1.0, 256.0, 257.5}) {
        SCOPED_TRACE(second);
        now = second;
        EXPECT_EQ(check_label(), "Check");
    }
}

}  // namespace
}  // namespace korvella::panel_test
