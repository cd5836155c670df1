// Hover and press of the board's widgets: the hints and marks each kind writes, which widgets are passed
// over, the watcher's link line, the refocus a watcher's press asks for, and overlapping widgets.
#include "presenter/input/board_io/action/widgets.hpp"

#include <gtest/gtest.h>

#include <string>

#include "model/core/model_state.hpp"
#include "presenter/flows/board/widgets/short_circuit_pins.hpp"
#include "presenter/input/board_io/action/memory_buttons.hpp"
#include "presenter/input/widget_fixture.hpp"
#include "presenter/state/coordinates.hpp"

namespace korvella::input_test {
namespace {

using enum InteractableKind;

// The tests that use this point place their components at positive coordinates, so it stands for
// empty board. Placing a widget near it would break them.
constexpr Vector2 WIDGET_AWAY{-15, 15};
constexpr const char* UNTOUCHED = "untouched";

// Most tests call the hover and press handlers directly, so they see what a single call writes.
// The watcher tests go through whole frames instead, because the link line and the refocus are
// read after the state machine has run.
class BoardWidgets : public WidgetBoardTest {
protected:
    void TearDown() override {
        // Tests in this class switch developer mode on and leave it on. Clearing it here keeps a
        // later test from depending on the order of the run.
        dev_mode = false;
        WidgetBoardTest::TearDown();
    }
    // The hover at the point, starting from an untouched hint and no marks.
    void hover_widgets(Vector2 at) {
        presenter_ctx.board.next_hover_text = UNTOUCHED;
        // Without this, a mark left by an earlier hover in the same test could pass for one
        // written by this call.
        presenter_ctx.board.widget_input = {};
        handle_hover_interactables(model_ctx, presenter_ctx, at);
    }
    // Gives the action the press asks for, or nothing when no widget takes it. It does not start
    // that action, so the tests look at the returned kind. Dereferencing the result is valid just
    // where a hit is expected.
    std::optional<UserAction> press_widgets(Vector2 at) {
        return handle_press_interactables(model_ctx, presenter_ctx, at);
    }
    const std::string& hint() { return presenter_ctx.board.next_hover_text; }
    // Reads the mark the latest hover wrote. A frame of the state machine later moves it on to the
    // current mark.
    const std::optional<ComponentButton>& button() const { return presenter_ctx.board.widget_input.button_mark.next; }
    const LinkPath& link_path() const { return presenter_ctx.board.watcher_link.link_path; }
    // The size goes into both buffer_info and the component's own buffer, and the lookups are
    // rebuilt after both are set. The returned id can therefore be handed to widget_centre at
    // once.
    int64_t add_memory(InitialDataKind init, Point at, bool immutable = false) {
        const int64_t id = add_component({.kind = com_ram,
                                          .buffer_info = {.size = Bytes{4096}, .init_data = init},
                                          .position = at,
                                          .is_immutable = immutable});
        component(id).buffer.size = Bytes{4096};
        prepare_lookups();
        return id;
    }
};

TEST_F(BoardWidgets, NothingUnderTheMouse) {
    // With a push button on the board, the miss is decided by the position and not by an empty
    // index.
    add_component({.kind = com_push_button, .position = {4, 4}});
    prepare_lookups();
    hover_widgets(WIDGET_AWAY);
    EXPECT_EQ(hint(), UNTOUCHED);
    EXPECT_FALSE(button());
    EXPECT_FALSE(press_widgets(WIDGET_AWAY));
}

TEST_F(BoardWidgets, AWatcherShowsItsLinkLineWhileHovered) {
    const int64_t probe = add_component({.kind = com_probe_memory_word, .position = {2, 2}});
    const int64_t reg = add_component({.kind = com_register_word, .position = {10, 10}});
    prepare_lookups();
    const Vector2 circle = widget_centre(probe, Watcher_Circle);
    frame(hover(circle));
    // The board acts on the mouse of the frame before, so this is the first frame whose hover sees
    // the circle.
    frame(hover(circle));
    EXPECT_EQ(hint(), "Link components");
    EXPECT_EQ(button(), (ComponentButton{probe, WATCHER_UNLINKED_BUTTON}));
    EXPECT_FALSE(link_path().is_valid) << "nothing watched: no line";

    // The link names the register by its permanent id, not by the id add_component returned. One
    // frame is enough after this, since the mouse already rests on the circle.
    component(probe).linked_components = {LinkedComponent{.permanent_id = component(reg).permanent_id}};
    frame(hover(circle));
    EXPECT_EQ(button(), (ComponentButton{probe, WATCHER_LINKED_BUTTON}));
    // The line runs from the centre of the circle to the register's position, {10, 10}.
    EXPECT_EQ(link_path(), (LinkPath{circle, vec2(Point{10, 10}), true}));
}

TEST_F(BoardWidgets, PressingAWatcherRefocusesItsView) {
    const int64_t probe = add_component({.kind = com_probe_memory_word, .position = {2, 2}});
    const int64_t screen = add_component({.kind = com_screen, .position = {40, 40}});
    prepare_lookups();
    struct Case {
        int64_t watcher;
        RefocusKind refocus;
    };
    for (const Case& c : {Case{probe, RefocusKind::RefocusRegisters}, Case{screen, RefocusKind::RefocusScreen}}) {
        SCOPED_TRACE(c.watcher);
        const Vector2 circle = widget_centre(c.watcher, Watcher_Circle);
        // The press is given in the second frame and reaches the actions in the third, which is
        // why the refocus is read from element 2.
        const std::vector<FrameResult> pressed = run({hover(circle), press(circle), press(circle)});
        EXPECT_EQ(get_dynamic(pressed[2].update).to_refocus, c.refocus);
        EXPECT_EQ(action(), uak_link_watcher_watchee);
        EXPECT_EQ(presenter_ctx.board.user_action.link_watcher_watchee.watcher, (WatcheeId{c.watcher, 0}));
        // Takes the board back to idle for the next watcher. The right press lasts two frames so
        // that it reaches the link action, and the two hovers after it let the button go.
        run({press_right(WIDGET_AWAY), press_right(WIDGET_AWAY), hover(WIDGET_AWAY), hover(WIDGET_AWAY)});
    }
}

TEST_F(BoardWidgets, TheSimpleMarks) {
    const int64_t push = add_component({.kind = com_push_button, .position = {4, 4}});
    const int64_t memory = add_memory(ini_assembler, {0, 30});
    // An immutable memory has its address jump under a box kind and a button of its own.
    const int64_t fixed = add_memory(ini_assembler, {0, 70}, true);
    hover_widgets(widget_centre(push, PushButton_Circle));
    EXPECT_EQ(button(), (ComponentButton{push, PUSH_BUTTON_BUTTON}));
    hover_widgets(widget_centre(memory, AddressJump_Box));
    EXPECT_EQ(button(), (ComponentButton{memory, ADDRESS_JUMP_BUTTON}));
    hover_widgets(widget_centre(fixed, AddressJumpImm_Box));
    EXPECT_EQ(button(), (ComponentButton{fixed, ADDRESS_JUMP_IMMUTABLE_BUTTON}));
    hover_widgets(widget_centre(memory, BufferScroll_Capsule));
    // The scroll capsule is noted as the id of the hovered buffer and leaves the hint alone.
    EXPECT_EQ(input().hovered_buffer_id, memory);
    EXPECT_EQ(hint(), UNTOUCHED);
}

// Start and stop share one box, KeyboardRecordStart_Box. The recording state alone decides which
// button the hover marks and which action the press gives.
TEST_F(BoardWidgets, RecordBoxesFollowTheRecordingState) {
    const int64_t keyboard = add_component({.kind = com_keyboard, .position = {4, 4}});
    prepare_lookups();
    const Vector2 box = widget_centre(keyboard, KeyboardRecordStart_Box);
    hover_widgets(box);
    EXPECT_EQ(button(), (ComponentButton{keyboard, RECORD_START_BUTTON}));
    presenter_ctx.board.recording_keyboard = true;
    hover_widgets(box);
    EXPECT_EQ(button(), (ComponentButton{keyboard, RECORD_STOP_BUTTON}));

    // The press reads the state as the frame began.
    presenter_ctx.board.recording_keyboard = false;
    // The two flags now disagree: recording_keyboard is off and last frame's flag is on. Getting a
    // stop shows that the press goes by last frame's flag, while the hovers above went by
    // recording_keyboard.
    input().keyboard_recording_last_frame = true;
    EXPECT_EQ(press_widgets(box)->kind, uak_stop_record_keyboard);
    input().keyboard_recording_last_frame = false;
    EXPECT_EQ(press_widgets(box)->kind, uak_start_record_keyboard);
}

TEST_F(BoardWidgets, AReadOnlyConstantBoxOnlyInDeveloperMode) {
    const int64_t constant = add_component({.kind = com_constant, .position = {4, 4}, .is_immutable = true});
    prepare_lookups();
    const Vector2 box = widget_centre(constant, StaticValue_Box);
    hover_widgets(box);
    EXPECT_FALSE(presenter_ctx.board.widget_input.static_value_mark.next);
    EXPECT_FALSE(press_widgets(box));
    // The lookups are not rebuilt after this change, so developer mode is checked at each hover
    // and press and not when the box is indexed.
    dev_mode = true;
    hover_widgets(box);
    // This box is marked through static_value_mark, apart from the button mark that the other
    // boxes use.
    EXPECT_EQ(presenter_ctx.board.widget_input.static_value_mark.next, (StaticValueRef{constant, NO_ID}));
    EXPECT_EQ(press_widgets(box)->kind, uak_edit_static_value);
}

TEST_F(BoardWidgets, MemoryEditHintsByInitialData) {
    dev_mode = true;  // a memory of zeroes shows its edit button
    struct Case {
        InitialDataKind init;
        std::string hint;
    };
    const Case cases[] = {
        {ini_assembler, "Edit assembly"},    {ini_punch_card, "Edit punch card"}, {ini_file, "Load file"},
        {ini_hex_editor, "Open hex editor"}, {ini_persistent, "Open hex editor"}, {ini_zeroes, UNTOUCHED},
    };
    // Each memory is placed 40 further along y: 0 to 200 for the six cases, then 240 for the
    // immutable one. This keeps their boxes apart, which matters because the last of several
    // overlapping widgets wins the hover.
    int16_t y = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        const int64_t memory = add_memory(c.init, {0, y});
        y = int16_t(y + 40);
        hover_widgets(widget_centre(memory, BufferEdit_Box));
        EXPECT_EQ(hint(), c.hint);
        // The mark is written for each kind of initial data, also for zeroes, which leaves the
        // hint untouched.
        EXPECT_EQ(button(), (ComponentButton{memory, BUFFER_EDIT_BUTTON}));
    }
    const int64_t fixed = add_memory(ini_hex_editor, {0, y}, true);
    hover_widgets(widget_centre(fixed, BufferEditImm_Box));
    EXPECT_EQ(button(), (ComponentButton{fixed, BUFFER_EDIT_IMMUTABLE_BUTTON}));
}

TEST_F(BoardWidgets, AShortCircuitPinShowsItsValue) {
    const int64_t gate = add_component({.kind = com_not_bit, .position = {4, 4}});
    const int64_t other = add_component({.kind = com_not_bit, .position = {4, 12}});
    prepare_lookups();
    // The pins follow the order of this list, so pins[0] carries the text and pins[1] the empty
    // one.
    update_short_circuit_locations(board_interactables, model_ctx.schematic.components,
                                   {{gate, 0, "0x1F"}, {other, 0, ""}});
    const std::vector<InteractableEntry>& pins = board_interactables.short_circuit_locations;
    ASSERT_EQ(pins.size(), 2u);
    // A box holds one interval per axis, x in box[0] and y in box[1], and the centre is the mean
    // of each interval's ends.
    auto centre_of = [](const InteractableEntry& e) {
        return Vector2{(e.box[0].a + e.box[0].b) / 2, (e.box[1].a + e.box[1].b) / 2};
    };
    hover_widgets(centre_of(pins[0]));
    EXPECT_EQ(hint(), "Value here: 0x1F");
    hover_widgets(centre_of(pins[1]));
    EXPECT_EQ(hint(), UNTOUCHED) << "no text, no hint";
    EXPECT_EQ(press_widgets(centre_of(pins[1]))->kind, uak_inquire_short_circuit) << "pressed all the same";
}

// A memory probe whose circle sits on a push button's knob.
TEST_F(BoardWidgets, OverlapsTheFirstTakingWidgetWinsThePressTheLastWinsTheHover) {
    const int64_t push = add_component({.kind = com_push_button, .position = {4, 4}});
    const int64_t probe = add_component({.kind = com_probe_memory_word, .position = {2, 5}});
    prepare_lookups();
    const Vector2 at{4.1f, 4.1f};
    const std::vector<InteractableEntry> hits = get_interactables(board_interactables, at);
    ASSERT_EQ(hits.size(), 2u);
    // The order in which the index returns overlapping widgets is not fixed here. The test reads
    // it from the hits and derives both expectations from it.
    const bool push_first = hits[0].value.kind == PushButton_Circle;
    // The press stops at the first widget that gives an action. The hover visits both, so the mark
    // written last stays.
    EXPECT_EQ(press_widgets(at)->kind, push_first ? uak_push_button : uak_link_watcher_watchee);
    hover_widgets(at);
    const ComponentButton last_hit =
        push_first ? ComponentButton{probe, WATCHER_UNLINKED_BUTTON} : ComponentButton{push, PUSH_BUTTON_BUTTON};
    EXPECT_EQ(button(), last_hit);
    EXPECT_EQ(hint(), "Link components") << "only the watcher writes a hint";
}

TEST_F(BoardWidgets, AWidgetOfAComponentNoLongerThereIsPassedOver) {
    const int64_t push = add_component({.kind = com_push_button, .position = {4, 4}});
    prepare_lookups();
    // The point is taken while the push button still exists, since the next step removes the
    // component.
    const Vector2 knob = widget_centre(push, PushButton_Circle);
    // Cuts the list right before the push button. Its id then equals the list's size, one past the
    // end, while the index still holds its widget. The press has to check the id before it reads
    // the component.
    model_ctx.schematic.components.resize(size_t(push));  // the index is as of the last static update
    EXPECT_FALSE(press_widgets(knob));
    hover_widgets(knob);
    EXPECT_EQ(button(), (ComponentButton{push, PUSH_BUTTON_BUTTON})) << "the hover reads no component";
}

}  // namespace
}  // namespace korvella::input_test
