// The widget actions through frame scripts: push buttons held while the mouse wanders, the record boxes, the
// memory view's address jump, memory edit and scroll bar, constant boxes and short-circuit pins.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <span>
#include <string>

#include "model/core/model_state.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "presenter/flows/board/queries/buffer_offsets.hpp"
#include "presenter/flows/board/widgets/short_circuit_pins.hpp"
#include "presenter/input/board_io/action/inquire_short_circuit.hpp"
#include "presenter/input/board_io/action/memory_buttons.hpp"
#include "presenter/input/board_io/action/scroll_buffer.hpp"
#include "presenter/input/widget_fixture.hpp"
#include "presenter/state/coordinates.hpp"

namespace korvella::input_test {
namespace {

using enum InteractableKind;

// A board point outside the widgets the tests press, used to drag off a widget or release beside
// it.
constexpr Vector2 AWAY{-15, 15};
// With a largest scroll offset of 3840, the last 256 bytes, 16 rows of 16, stay in view at the
// bottom.
constexpr int64_t BIG_MEMORY_BYTES = 4096;

class WidgetActions : public WidgetBoardTest {
protected:
    // A memory large enough for the address jump and the scroll bar, starting as the kind says.
    int64_t add_memory(InitialDataKind init, Point at = {0, 0}, bool immutable = false) {
        const int64_t id = add_component({.kind = com_ram,
                                          .buffer_info = {.size = Bytes{BIG_MEMORY_BYTES}, .init_data = init},
                                          .position = at,
                                          .is_immutable = immutable});
        // The size goes into the component's own buffer as well as its buffer_info, and both are
        // set before prepare_lookups() so that widget positions are asked for only afterwards.
        component(id).buffer.size = Bytes{BIG_MEMORY_BYTES};
        prepare_lookups();
        return id;
    }
    BoardPopups& popups() { return presenter_ctx.board.popups; }
    const CycledAction<ComponentButton>& buttons() const { return presenter_ctx.board.widget_input.button_mark; }
    // The index is the button's place in the shared push-button area, found in its settings, and
    // not its component id.
    static uint8_t push_button_state(int64_t index) { return shared_areas().simulation_push_button[index]; }
};

TEST_F(WidgetActions, APushButtonStaysPressedUntilTheReleaseWhereverTheMouseGoes) {
    // This first button takes place 0, so the one under test gets place 1 and a mix-up with the
    // first slot would be noticed.
    add_component({.kind = com_push_button, .position = {-4, -4}});
    const int64_t button = add_component({.kind = com_push_button, .position = {4, 4}});
    prepare_lookups();
    ASSERT_EQ(component(button).settings, std::vector<uint64_t>{1}) << "its place in the push-button area";
    const Vector2 knob = widget_centre(button, PushButton_Circle);
    press_at(knob);
    ASSERT_EQ(action(), uak_push_button);
    EXPECT_EQ(push_button_state(1), 1);
    EXPECT_EQ(buttons().next, (ComponentButton{button, PUSH_BUTTON_BUTTON}));
    drag_to(AWAY);
    EXPECT_EQ(push_button_state(1), 1) << "held away from the knob";
    EXPECT_EQ(buttons().next, (ComponentButton{button, PUSH_BUTTON_BUTTON})) << "drawn pressed";
    release_at(AWAY);
    EXPECT_EQ(action(), uak_none);
    EXPECT_EQ(push_button_state(1), 0);
    // Writing 1 by hand after the release shows whether idle frames keep clearing the slot: if
    // they did, the value would be 0 again after the two hovers.
    shared_areas().simulation_push_button[1] = 1;  // the running circuit's own doing
    repeat(hover(AWAY), 2);
    EXPECT_EQ(push_button_state(1), 1) << "released once: later frames leave the area alone";
}

TEST_F(WidgetActions, RecordBoxesActOnlyWhenReleasedInside) {
    const int64_t keyboard = add_component({.kind = com_keyboard, .position = {4, 4}});
    prepare_lookups();
    const Vector2 box = widget_centre(keyboard, KeyboardRecordStart_Box);
    press_at(box);
    ASSERT_EQ(action(), uak_start_record_keyboard);
    drag_to(AWAY);
    release_at(AWAY);
    EXPECT_FALSE(presenter_ctx.board.recording_keyboard) << "released outside";
    click_at(box);
    EXPECT_TRUE(presenter_ctx.board.recording_keyboard);
    frame(hover(AWAY));
    // The same point now gives the stop action, because the kind of action depends on whether
    // recording is on when the press arrives. The release then switches it off.
    press_at(box);
    EXPECT_EQ(action(), uak_stop_record_keyboard) << "recording as the frame began";
    release_at(box);
    EXPECT_FALSE(presenter_ctx.board.recording_keyboard);
}

TEST_F(WidgetActions, TheAddressJumpOpensItsPopupOnlyWhenReleasedInside) {
    for (bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "fixed by the level" : "placed");
        // Both passes share one board, so the second memory goes 40 units further down, clear of
        // the first.
        const int64_t memory = add_memory(ini_assembler, {0, int16_t(fixed ? 40 : 0)}, fixed);
        const InteractableKind kind = fixed ? AddressJumpImm_Box : AddressJump_Box;
        const Vector2 jump = widget_centre(memory, kind);
        press_at(jump);
        ASSERT_EQ(action(), uak_jump_to_address);
        EXPECT_EQ(buttons().next,
                  (ComponentButton{memory, fixed ? ADDRESS_JUMP_IMMUTABLE_BUTTON : ADDRESS_JUMP_BUTTON}));
        drag_to(AWAY);
        release_at(AWAY);
        EXPECT_FALSE(popups().address_jumper.is_open);
        click_at(jump);
        EXPECT_TRUE(popups().address_jumper.is_open);
        EXPECT_EQ(popups().address_jumper.data, memory);
        // Closing the popup by hand lets the second pass start from a closed one; otherwise its
        // check after the outside release would fail.
        popups().address_jumper = {};
    }
}

// The kind of initial data picks the editor: assembler opens the program editor, punch card its
// own popup, and both hex and persistent data the hex editor. The last two clicks are told apart
// by the component id in the popup's data.
TEST_F(WidgetActions, TheMemoryEditOpensTheEditorOfItsInitialData) {
    const int64_t program = add_memory(ini_assembler, {0, 0});
    const int64_t punched = add_memory(ini_punch_card, {0, 40});
    const int64_t hex = add_memory(ini_hex_editor, {0, 80});
    const int64_t kept = add_memory(ini_persistent, {0, 120});
    click_at(widget_centre(program, BufferEdit_Box));
    EXPECT_TRUE(popups().ide.is_open);
    EXPECT_EQ(popups().ide.data.component_id, program);
    EXPECT_FALSE(popups().ide.data.immutable_component);
    EXPECT_EQ(popups().ide.data.watcher_edit_state, WATCHERS_EDITING) << "no watchers yet: the list is editable";
    click_at(widget_centre(punched, BufferEdit_Box));
    EXPECT_TRUE(popups().punch_card.is_open);
    EXPECT_EQ(popups().punch_card.data, punched);
    click_at(widget_centre(hex, BufferEdit_Box));
    EXPECT_EQ(popups().hex_editor.data, hex);
    click_at(widget_centre(kept, BufferEdit_Box));
    EXPECT_EQ(popups().hex_editor.data, kept);

    component(program).linked_components.push_back(LinkedComponent{});
    // An editor already open on this memory keeps its data, as the next test shows, so the popup
    // is reset to have watcher_edit_state worked out afresh.
    popups().ide = {};
    click_at(widget_centre(program, BufferEdit_Box));
    EXPECT_EQ(popups().ide.data.watcher_edit_state, WATCHERS_LOCKED) << "a memory with watchers shows them locked";
}

TEST_F(WidgetActions, TheProgramEditorShowingTheMemoryIsNotOpenedAgain) {
    const int64_t program = add_memory(ini_assembler);
    // The memory is not immutable, so opening the editor again would set immutable_component to
    // false. The true planted here serves as a marker that survives only if the click leaves the
    // open editor alone.
    open(popups().ide, IdeState{.component_id = program, .immutable_component = true});
    popups().ide.was_open = true;
    press_at(widget_centre(program, BufferEdit_Box));
    EXPECT_EQ(buttons().next, (ComponentButton{program, BUFFER_EDIT_BUTTON}));
    release_at(widget_centre(program, BufferEdit_Box));
    EXPECT_TRUE(popups().ide.data.immutable_component) << "the data of the open editor stayed";
}

// Covers memories whose edit button asks for a file. The picker is replaced by a function that
// fills the path buffer and returns an answer, so no dialog is needed.
class InitFiles : public WidgetActions {
protected:
    void SetUp() override {
        WidgetActions::SetUp();
        dev_mode = true;  // a memory of zeroes shows its edit button
        memory = add_memory(ini_zeroes);
    }
    void TearDown() override {
        // Reset here so that dev mode does not carry over into later tests.
        dev_mode = false;
        WidgetActions::TearDown();
    }
    // The picker answers with the bytes and the answer given.
    void pick(std::string bytes, int32_t answer) {
        board_input_outputs.pick_file = [bytes, answer](std::span<char> buffer) {
            std::memcpy(buffer.data(), bytes.data(), std::min(bytes.size(), buffer.size()));
            return answer;
        };
    }
    // Clicks the edit button and returns the sounds of the second frame after the press only, the
    // one in which the picked file is dealt with. Sounds from the frames before it are not
    // reported.
    std::vector<Sound> click_edit() {
        const Vector2 edit = widget_centre(memory, BufferEdit_Box);
        press_at(edit);
        run({hover(edit)});
        return frame(hover(edit)).sounds;
    }
    int64_t memory = 0;
};

TEST_F(InitFiles, ACancelledOrRefusedChoiceChangesNothing) {
    // A full copy, so that a change to any compared part of the component shows up, not just one
    // to its data.
    const Component before = component(memory);
    struct Case {
        const char* name;
        std::string bytes;
        int32_t answer;
        std::vector<Sound> sounds;
    };
    // Cancelling is silent, while the three failures play snd_blocked. An answer of 0 means a path
    // was delivered, which can still fail afterwards because it has no end or cannot be read.
    const Case cases[] = {
        {"cancelled", "", FILE_PICK_CANCELLED, {}},
        {"too long for the buffer: the picker refuses it", "", 2, {snd_blocked}},
        {"a picker that filled the buffer without an end", std::string(INIT_FILE_PATH_CAPACITY, 'a'), 0, {snd_blocked}},
        {"a file that cannot be read", "/nonexistent/memory.bin", 0, {snd_blocked}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pick(c.bytes + std::string(1, '\0'), c.answer);
        // Replaces the picker set above for the case that needs no terminator: exactly
        // INIT_FILE_PATH_CAPACITY characters, with no zero among them.
        if (c.bytes.size() == INIT_FILE_PATH_CAPACITY) pick(c.bytes, c.answer);
        EXPECT_EQ(click_edit(), c.sounds);
        EXPECT_EQ(component(memory), before);
        EXPECT_EQ(action(), uak_none);
    }
}

TEST_F(InitFiles, AChosenFileBecomesTheMemorysData) {
    const std::string path = scratch.path() + "/chosen.bin";
    // The temporary stream closes at the end of this statement, so the data is on disk before the
    // picker hands out the path.
    std::ofstream(path) << "data";
    pick(path + std::string(1, '\0'), 0);
    const Vector2 edit = widget_centre(memory, BufferEdit_Box);
    press_at(edit);
    run({hover(edit)});
    // The click is spelled out instead of using click_edit, because the update kind of the release
    // frame is needed as well as its sounds.
    const FrameResult released = frame(hover(edit));
    EXPECT_EQ(released.sounds, std::vector<Sound>{});
    EXPECT_EQ(released.update.kind, UpdateStateKind::Preorder);
}

TEST_F(WidgetActions, TheConstantBoxOpensItsEditorWithTheTextAndTheCentre) {
    const int64_t constant = add_component({.kind = com_constant, .position = {4, 4}, .word_size = Bits{16}});
    prepare_lookups();
    // Taken before the press, as the editor is expected to receive the centre of this same box.
    const WidgetRect box = widget(constant, StaticValue_Box);
    press_at(centre(box));
    ASSERT_EQ(action(), uak_edit_static_value);
    EXPECT_EQ(presenter_ctx.board.widget_input.static_value_mark.next, (StaticValueRef{constant, NO_ID}));
    release_at(centre(box));
    ASSERT_TRUE(popups().static_value_editor.is_open);
    EXPECT_EQ(popups().static_value_editor.data,
              (StaticValueData{{constant, NO_ID}, false, "16", (box.min + box.max) / 2.0f}));
}

TEST_F(WidgetActions, TheShortCircuitPinOpensTheManual) {
    const int64_t gate = add_component({.kind = com_not_bit, .position = {4, 4}});
    prepare_lookups();
    // The pin is put in by hand for the gate, so no circuit has to run and fail. This comes after
    // prepare_lookups(), and the press below relies on the entry still being there.
    update_short_circuit_locations(board_interactables, model_ctx.schematic.components, {{gate, 0, "3"}});
    const std::vector<InteractableEntry> pins = board_interactables.short_circuit_locations;
    ASSERT_EQ(pins.size(), 1u);
    // box[0] is the horizontal interval and box[1] the vertical one, so the mean of a and b in
    // each gives the middle of the pin.
    const Vector2 pin{(pins[0].box[0].a + pins[0].box[0].b) / 2, (pins[0].box[1].a + pins[0].box[1].b) / 2};
    press_at(pin);
    ASSERT_EQ(action(), uak_inquire_short_circuit);
    EXPECT_FALSE(presenter_ctx.board.widget_input.button_mark.held) << "no pressed state";
    release_at(AWAY);
    EXPECT_FALSE(popups().manual.is_open);
    click_at(pin);
    ASSERT_TRUE(popups().manual.is_open);
    EXPECT_EQ(popups().manual.data.entry.value, SHORT_CIRCUIT_MANUAL_PAGE);
}

// The bar of a 4096-byte memory: its largest offset is 3840.
class ScrollBar : public WidgetActions {
protected:
    void SetUp() override {
        WidgetActions::SetUp();
        memory = add_memory(ini_assembler);
        bar = widget(memory, BufferScroll_Capsule);
    }
    // The mouse at a share of the bar's height, and sideways by bar widths from its centre.
    Vector2 on_bar(float share, float widths_aside = 0.0f) const {
        const float width = bar.max.x - bar.min.x;
        return {(bar.min.x + bar.max.x) / 2 + widths_aside * width, bar.min.y + share * (bar.max.y - bar.min.y)};
    }
    int64_t offset() { return get_buffer_offset(component(memory), memory); }
    int64_t memory = 0;
    WidgetRect bar{};
};

TEST_F(ScrollBar, TheGripCentresOnTheMouseInWholeRows) {
    // Calls the calculation directly with a bar 1 wide and 74 high, so the expected offsets are
    // exact and do not depend on layout.
    const ScrollBufferAction action{.rect_min = {0, 0}, .rect_max = {1, 74}, .start_offset = 32, .max_offset = 3840};
    struct Case {
        const char* name;
        Vector2 mouse;
        uint64_t offset;
    };
    // The grip is 3 of the bar's 74 units: its centre runs from 1.5 to 72.5.
    const Case cases[] = {
        {"above the bar", {0.5f, -5}, 0},
        {"the grip's highest centre", {0.5f, 1.5f}, 0},
        {"halfway", {0.5f, 37}, 1920},
        {"a quarter", {0.5f, 19.25f}, 960},
        {"the grip's lowest centre", {0.5f, 72.5f}, 3840},
        {"below the bar", {0.5f, 80}, 3840},
        {"six widths aside still follows", {-6.0f, 37}, 1920},
        {"further aside snaps back", {-6.1f, 37}, 32},
        {"on the other side", {7.1f, 37}, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scroll_bar_offset(action, c.mouse), c.offset);
    }
    // The share is 3 / 74, the grip's part of the bar's height.
    EXPECT_EQ(SCROLL_GRIP_SHARE, 0.040540540540540536);
}

TEST_F(ScrollBar, TheViewFollowsSnapsBackAndTakesTheReleasePosition) {
    // A start of 512 differs from every position dragged to below, so a snap back cannot be
    // mistaken for following the mouse.
    set_buffer_offset(model_ctx, memory, 512);
    press_at(on_bar(0.5f));
    ASSERT_EQ(action(), uak_scroll_buffer);
    const int64_t halfway = offset();
    EXPECT_EQ(halfway % 16, 0);
    // The bar's real rectangle comes from the layout, so the result may be up to two rows of 16
    // away from the exact middle.
    EXPECT_NEAR(double(halfway), 1920.0, 32.0) << "moved in the press frame";
    EXPECT_EQ(input().scrolled_buffer_id, memory);
    drag_to(on_bar(0.5f, 8.0f));
    EXPECT_EQ(offset(), 512) << "far aside: back where the drag began";
    drag_to(on_bar(0.9f));
    const int64_t low = offset();
    EXPECT_GT(low, halfway) << "back on the bar: follows again";
    // The mouse jumps from 0.9 to 0.1 in the release itself. On a 74-unit bar that is (7.4 - 1.5)
    // / 71 of 3840, about 319, so an offset below 512 shows that the release position was used and
    // not the one before it.
    release_at(on_bar(0.1f));
    EXPECT_EQ(action(), uak_none);
    EXPECT_LT(offset(), 512) << "the release frame applies the last position";
    EXPECT_EQ(offset() % 16, 0);
}

}  // namespace
}  // namespace korvella::input_test
