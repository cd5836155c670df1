/*
 * Clickable areas of a board are followed from the component to the answer of a point query. A
 * component yields entries of a box and a tagged value, an index loads them into a tree, and a
 * query returns the entries under a point. After edits the index is patched instead of rebuilt,
 * and random boards compare the patched index with a fresh one. Custom designs and the developer
 * mode are global and change which entries exist, so the tests that set them also restore them.
 */
#include "presenter/flows/board/widgets/interactables.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/board/custom_prototype_list.hpp"
#include "model/core/model_state.hpp"
#include "platform/gui/headless_gui.hpp"
#include "presenter/flows/board/widgets/placed_component.hpp"
#include "presenter/flows/board/widgets/short_circuit_pins.hpp"

namespace korvella {
namespace {

using enum InteractableKind;

using input_test::placed;

// The three arguments decide the widgets: more than 256 bytes bring the address jump and the
// scroll bar, a program brings the edit button, and an immutable memory gets the Imm kinds of jump
// and edit.
Component memory(int64_t bytes, bool is_immutable, InitialDataKind init, uint8_t rotation = 0) {
    Component component = placed(com_ram, 0, 0, rotation);
    component.buffer.size = {bytes};
    component.is_immutable = is_immutable;
    component.buffer_info.init_data = init;
    return component;
}

// Takes the x range and then the y range, not two corners as VectorRect does.
Box box(float x0, float x1, float y0, float y1) { return {{{x0, x1}, {y0, y1}}}; }

// The scroll bar's edges as float sums: 14.525 and 7.95 themselves lie one step away.
const Box SCROLL_BAR = box(14.8f - 0.275f, 14.8f + 0.275f, 0.55f - 7.4f, 0.55f + 7.4f);

// The kinds and boxes of a component's entries, all with component id 7.
struct WidgetCase {
    const char* name;
    Component component;
    // Compared as a sequence, so the order of the entries counts too.
    std::vector<std::pair<InteractableKind, Box>> widgets;
};

// A quarter turn takes (x, y) to (-y, x), and the box is then written with its lower edges first.
// The keyboard's y range -2.3 to -1.3 thus becomes the x range 1.3 to 2.3, while its x range moves
// to y unchanged.
const WidgetCase WIDGET_CASES[] = {
    {"push button", placed(com_push_button, 10, 20), {{PushButton_Circle, box(9, 11, 19, 21)}}},
    {"probe-link button",
     placed(com_probe_memory_bit, 0, 0),
     {{Watcher_Circle, box(0.575f, 1.425f, -1.425f, -0.575f)}}},
    // A quarter turn moves the button's centre (1, -1) to (1, 1); the box keeps its size.
    {"turned probe-link button",
     placed(com_probe_memory_bit, 0, 0, 1),
     {{Watcher_Circle, box(0.575f, 1.425f, 0.575f, 1.425f)}}},
    {"keyboard",
     placed(com_keyboard, 0, 0),
     {{KeyboardRecordStart_Box, box(-5.3f, -4.3f, -2.3f, -1.3f)},
      {KeyboardRecordStop_Box, box(-5.3f, -4.3f, -2.3f, -1.3f)}}},
    {"turned keyboard",
     placed(com_keyboard, 0, 0, 1),
     {{KeyboardRecordStart_Box, box(1.3f, 2.3f, -5.3f, -4.3f)},
      {KeyboardRecordStop_Box, box(1.3f, 2.3f, -5.3f, -4.3f)}}},
    // The label's corner (-12, -28) / 20, its size 1.1 by 0.65.
    {"word label", placed(com_add, 0, 0), {{StaticValue_Box, box(-0.6f, 0.5f, -1.4f, -0.75f)}}},
    {"turned word label", placed(com_add, 0, 0, 1), {{StaticValue_Box, box(0.75f, 1.4f, -0.6f, 0.5f)}}},
    {"level gate", placed(com_level_gate, 0, 0), {}},
    {"configurable word size", placed(com_register_word_config, 0, 0), {}},
    {"one-bit gate", placed(com_and_bit, 0, 0), {}},
    {"memory of 256 bytes", memory(256, false, ini_zeroes), {}},
    {"memory of 257 bytes",
     memory(257, false, ini_zeroes),
     {{AddressJump_Box, box(-14.3f, -13.3f, -8.2f, -7.2f)}, {BufferScroll_Capsule, SCROLL_BAR}}},
    {"fixed memory with a program",
     memory(257, true, ini_assembler),
     {{AddressJumpImm_Box, box(-14.3f, -13.3f, -8.2f, -7.2f)},
      {BufferEditImm_Box, box(13.4f, 15.4f, -8.45f, -7.45f)},
      {BufferScroll_Capsule, SCROLL_BAR}}},
    // A quarter turn swaps the edit button's width and height.
    {"turned memory with a program",
     memory(8, false, ini_assembler, 1),
     {{BufferEdit_Box, box(7.45f, 8.45f, 13.4f, 15.4f)}}},
};

TEST(ComponentInteractables, WidgetsAndBoxesByKind) {
    for (const WidgetCase& c : WIDGET_CASES) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<InteractableKind, Box>> found;
        for (const InteractableEntry& entry : component_interactables(c.component, 7)) {
            found.emplace_back(entry.value.kind, entry.box);
            // A label is identified by its static id instead, which the custom component test
            // below checks.
            if (entry.value.kind != StaticValue_Box) {
                Interactable expected{.kind = entry.value.kind};
                expected.watcher_id.component_id = 7;
                // Equality looks only at the field that belongs to the kind, so filling all of
                // them with 7 gives one expected value for every kind.
                expected.push_button_id = expected.keyboard_id = expected.assembler_id = 7;
                EXPECT_EQ(entry.value, expected);
            }
        }
        EXPECT_EQ(found, c.widgets);
    }
}

class CustomInteractables : public testing::Test {
protected:
    static constexpr int64_t CUSTOM_ID = 7300011;
    void SetUp() override {
        Prototype prototype;
        // Only the two static values should yield labels. The adder between them shows that other
        // parts are passed over and that a label keeps its own part's id, not its rank.
        Component value_part = placed(com_static_value, 0, 0);
        value_part.permanent_id = id(41);
        Component other_part = placed(com_add, 24, 24);
        other_part.permanent_id = id(42);
        Component second_value = placed(com_static_value, 16, -8);  // the face cell (2, -1)
        second_value.permanent_id = id(43);
        prototype.schematic.components = {value_part, other_part, second_value};
        // An empty string means that the design was accepted; anything else stops the test here.
        ASSERT_EQ(custom_prototypes_set(CUSTOM_ID, prototype), "");
    }
    void TearDown() override { custom_prototypes_del(CUSTOM_ID); }
};

TEST_F(CustomInteractables, OneLabelPerStaticValuePartWithItsPermanentId) {
    Component custom = placed(com_custom, 100, 0);
    custom.custom_id = CUSTOM_ID;
    const std::vector<InteractableEntry> entries = component_interactables(custom, 3);
    ASSERT_EQ(entries.size(), 2u);
    // The label is 1.1 by 0.65 and centred on its face cell: 100 - 0.55 = 99.45. The second lies
    // at cell (2, -1), so its box is the same one shifted by that much.
    EXPECT_EQ(entries[0].box, box(99.45f, 100.55f, -0.325f, 0.325f));
    EXPECT_EQ(get_static_id(entries[0].value), (StaticValueRef{3, id(41)}));
    EXPECT_EQ(entries[1].box, box(101.45f, 102.55f, -1.325f, -0.675f));
    EXPECT_EQ(get_static_id(entries[1].value), (StaticValueRef{3, id(43)}));
    // Measured for a component at the origin, the rectangle spans both labels: x from -0.55 to 2 +
    // 0.55, y from -1 - 0.325 to 0.325.
    EXPECT_EQ(get_interactables_rect(com_custom, CUSTOM_ID), (VectorRect{{-0.55f, -1.325f}, {2.55f, 0.325f}}));
}

// A small board: push button 1 at the origin, probe 2 at (10, 0), keyboard 3 at (20, 0).
class HitTesting : public testing::Test {
protected:
    void SetUp() override {
        // An entry's id is the component's position in this list, so the blank first component
        // makes the push button number 1.
        init_interactables(index, {Component{}, placed(com_push_button, 0, 0), placed(com_probe_memory_bit, 10, 0),
                                   placed(com_keyboard, 20, 0)});
    }
    std::vector<InteractableKind> kinds_at(Vector2 point) const {
        std::vector<InteractableKind> kinds;
        for (const InteractableEntry& entry : get_interactables(index, point)) kinds.push_back(entry.value.kind);
        return kinds;
    }
    InteractableIndex index{};
};

TEST_F(HitTesting, ClosedEdgesAndTheProbesCircle) {
    EXPECT_EQ(kinds_at({1, 1}), std::vector{PushButton_Circle});
    EXPECT_EQ(kinds_at({-1, 0}), std::vector{PushButton_Circle});
    EXPECT_TRUE(kinds_at({1.01f, 0}).empty());
    // Near the corner of each box: inside the push button's box, outside the probe's circle.
    EXPECT_EQ(kinds_at({-0.95f, -0.95f}), std::vector{PushButton_Circle});
    // The probe's circle has its centre at (11, -1) and a radius of 0.425. This point is 0.57 away
    // although it lies inside the box; the next one is 0.4 away and hits.
    EXPECT_TRUE(kinds_at({10.6f, -1.4f}).empty());
    EXPECT_EQ(kinds_at({11, -1.4f}), std::vector{Watcher_Circle});
    EXPECT_EQ(get_push_button_id(get_interactables(index, {0, 0}).at(0).value), 1);
}

TEST_F(HitTesting, TheKeyboardAnswersWithBothRecordEntries) {
    // Both entries share one box, so the query cannot tell start from stop and hands back the two
    // of them.
    EXPECT_EQ(kinds_at({15.2f, -1.8f}), (std::vector{KeyboardRecordStart_Box, KeyboardRecordStop_Box}));
}

TEST_F(HitTesting, APointThatIsNotFiniteFindsNothing) {
    // Such points do occur: the mouse position over a display of size zero is not finite, as a
    // test further down shows.
    EXPECT_TRUE(kinds_at({NAN, 0}).empty());
    EXPECT_TRUE(kinds_at({0, INFINITY}).empty());
}

TEST(HitTestingEmpty, ABoardWithoutWidgetsAnswersNothingEvenAtTheOrigin) {
    InteractableIndex index;
    EXPECT_TRUE(get_interactables(index, {0, 0}).empty());  // before the first build
    init_interactables(index, {Component{}, placed(com_and_bit, 0, 0)});
    ASSERT_NE(index.tree.root, nullptr);
    // A tree without widgets still holds one default entry, which queries have to hide; otherwise
    // the origin would report a label that no component has.
    EXPECT_EQ(index.tree.root->n_entry, 1);  // the loader's placeholder
    EXPECT_TRUE(get_interactables(index, {0, 0}).empty());
    EXPECT_TRUE(get_interactables(index, {3, 3}).empty());
}

// Random boards edited at random, the index patched after each round of edits: every entry it holds, and
// every point query on the board, are those of an index loaded anew from the same board.
class UpdatedIndex : public testing::Test {
protected:
    static constexpr int64_t DESIGN_ID = 7300021;
    static constexpr ComponentKind KINDS[] = {com_push_button, com_probe_memory_bit, com_keyboard,   com_add,
                                              com_ram,         com_and_bit,          com_level_gate, com_custom};

    void SetUp() override { set_design(0); }
    void TearDown() override {
        custom_prototypes_del(DESIGN_ID);
        // A failed ASSERT can leave the test while the mode is switched on, and later tests would
        // then see extra edit buttons.
        dev_mode = false;
    }

    // A design with `values` static values more than one, so that changing it changes its components' entries.
    static void set_design(int values) {
        Prototype prototype;
        // The bound is inclusive, so 0 values still give one part. Parts stand 8 apart, which is
        // one face cell.
        for (int k = 0; k <= values; ++k) {
            Component part = placed(com_static_value, static_cast<int16_t>(8 * k), 0);
            part.permanent_id = id(50 + k);
            prototype.schematic.components.push_back(part);
        }
        ASSERT_EQ(custom_prototypes_set(DESIGN_ID, prototype), "");
    }

    Component random_component() {
        Component component = placed(KINDS[pick(std::size(KINDS))], static_cast<int16_t>(pick(80) - 40),
                                     static_cast<int16_t>(pick(80) - 40), static_cast<uint8_t>(pick(4)));
        // Custom id, buffer and program are set whatever the kind, so each kind finds the fields
        // it reads.
        component.custom_id = DESIGN_ID;
        component.buffer.size = {pick(2) == 0 ? 256 : 4096};
        component.buffer_info.init_data = pick(2) == 0 ? ini_zeroes : ini_assembler;
        component.is_immutable = pick(3) == 0;
        return component;
    }

    // Edits one component and notes its index (a new one's too) in `edited`.
    void edit(std::vector<Component>& board, std::vector<size_t>& edited) {
        // Slot 0 is never edited. The board must hold at least two components, since pick(0) has
        // no valid range; the pop below keeps to that.
        const size_t i = 1 + pick(board.size() - 1);
        // The list may name an index twice, or one that a later pop has removed, and a popped
        // component is not necessarily named. The update has to cope with all three.
        edited.push_back(i);
        Component& component = board[i];
        switch (pick(9)) {
        case 0: component.position.x = static_cast<int16_t>(component.position.x + pick(7) - 3); break;
        case 1: component.rotation = static_cast<uint8_t>((component.rotation + 1) % 4); break;
        case 2: component = Component{}; break;  // deleted: the slot stays as a hole
        case 3: component = random_component(); break;
        case 4:
            // Growing the vector can invalidate the reference taken above, so it is not used after
            // this line.
            board.push_back(random_component());
            edited.push_back(board.size() - 1);
            break;
        // The sizes lie on both sides of the 256 byte limit, so the jump and the scroll bar come
        // or go.
        case 5: component.buffer.size = {component.buffer.size.amount == 256 ? 300 : 256}; break;
        case 6: component.is_immutable = !component.is_immutable; break;
        case 7:
            if (board.size() > 2) board.pop_back();
            break;
        case 8: component.settings = {0, 0, static_cast<uint64_t>(pick(2))}; break;
        }
    }

    // Gives 0 to n - 1. With n = 0 the subtraction would wrap round to the largest size.
    int64_t pick(size_t n) { return static_cast<int64_t>(std::uniform_int_distribution<size_t>(0, n - 1)(random)); }

    // The fixed seed lets a failure be repeated with the same standard library; what the
    // distribution draws from it may differ between libraries.
    std::mt19937 random{77};
};

// Every entry of a tree, as sorted texts: the order of a patched tree is its own.
std::vector<std::string> all_entries(const RStarTree<Interactable>& tree) {
    std::vector<std::string> texts;
    // The lambda receives itself as an argument because it cannot name itself while it is being
    // defined.
    auto visit = [&](const auto& self, const Node<Interactable>& node) -> void {
        for (int64_t i = 0; i < node.n_entry; ++i) {
            if (node.kind == NodeKind::Internal) {
                self(self, *get_children(node)[static_cast<size_t>(i)].node);
                continue;
            }
            const InteractableEntry& e = get_entries(node)[static_cast<size_t>(i)];
            std::ostringstream text;
            // The stream prints six significant digits, so edges that differ only in the last
            // float step read as equal.
            text << e.box[0].a << ' ' << e.box[0].b << ' ' << e.box[1].a << ' ' << e.box[1].b << ' '
                 << to_text(e.value.kind) << ' ' << e.value.push_button_id << ' ' << e.value.watcher_id.component_id
                 << ' ' << e.value.keyboard_id << ' ' << e.value.assembler_id << ' '
                 << e.value.static_id.component_index << ' ' << get_value(e.value.static_id.part_id) << ' '
                 << e.value.location_pin_id.component_id;
            if (!(e.box == Box{} && e.value.kind == StaticValue_Box)) texts.push_back(text.str());  // the placeholder
        }
    };
    // A tree that was never built has no root and gives an empty list.
    if (tree.root) visit(visit, *tree.root);
    std::sort(texts.begin(), texts.end());
    return texts;
}

std::vector<std::string> hits_at(const InteractableIndex& index, Vector2 point) {
    std::vector<std::string> texts;
    for (const InteractableEntry& entry : get_interactables(index, point)) {
        texts.push_back(to_text(entry.value.kind) + " " + std::to_string(entry.value.push_button_id) + " " +
                        std::to_string(entry.value.watcher_id.component_id) + " " +
                        std::to_string(entry.value.keyboard_id) + " " + std::to_string(entry.value.assembler_id) + " " +
                        std::to_string(entry.value.static_id.component_index));
    }
    // Overlapping entries come in an order that depends on the shape of the tree, so they are
    // sorted before comparing.
    std::sort(texts.begin(), texts.end());
    return texts;
}

TEST_F(UpdatedIndex, AnswersAsAnIndexLoadedAnewAfterRandomEdits) {
    for (int board_number = 0; board_number < 8; ++board_number) {
        std::vector<Component> board(1);
        // Boards grow from 20 to 230 components, next to the blank one in slot 0.
        for (int k = 0; k < 20 + 30 * board_number; ++k) board.push_back(random_component());
        InteractableIndex patched;
        init_interactables(patched, board);
        for (int round = 0; round < 40; ++round) {
            SCOPED_TRACE("board " + std::to_string(board_number) + ", round " + std::to_string(round));
            update_short_circuit_locations(patched, board, {{1, -1, "short"}});  // dropped by every update
            const int edits = 1 + static_cast<int>(pick(3));
            std::vector<size_t> edited;
            for (int k = 0; k < edits; ++k) edit(board, edited);
            // A null list makes the update look at the whole board. The mode switch and the new
            // design need that: they change the entries of components that no edit has named.
            bool everything = round % 2 == 0;  // else only the edited components are named
            if (round % 13 == 12) {
                dev_mode = !dev_mode;  // every memory's edit button
                everything = true;
            }
            if (round % 17 == 16) {
                set_design(static_cast<int>(pick(3)));
                everything = true;
            }
            update_interactables(patched, board, everything ? nullptr : &edited);
            InteractableIndex loaded;
            init_interactables(loaded, board);
            ASSERT_EQ(all_entries(patched.tree), all_entries(loaded.tree));
            EXPECT_TRUE(patched.short_circuit_locations.empty());
            for (int probe = 0; probe < 60; ++probe) {
                // Points from -50.0 to 49.9 in steps of 0.1.
                const Vector2 point{static_cast<float>(pick(1000)) / 10.0f - 50.0f,
                                    static_cast<float>(pick(1000)) / 10.0f - 50.0f};
                ASSERT_EQ(hits_at(patched, point), hits_at(loaded, point));
            }
            // Random points often miss small widgets, so the centre of every widget is asked as
            // well.
            for (const ComponentWidgets& widgets : loaded.widgets) {
                for (const InteractableEntry& entry : widgets.entries) {
                    const Vector2 centre{center(entry.box)[0], center(entry.box)[1]};
                    ASSERT_EQ(hits_at(patched, centre), hits_at(loaded, centre));
                }
            }
        }
    }
}

TEST_F(UpdatedIndex, AMovedComponentsWidgetMovesWithIt) {
    std::vector<Component> board(1);
    for (int k = 0; k < 64; ++k) board.push_back(placed(com_push_button, static_cast<int16_t>(4 * k), 0));
    InteractableIndex index;
    init_interactables(index, board);
    // Buttons stand 4 apart and are 2 wide, so none overlap. Component 6 was made with k = 5 and
    // lies at x = 20.
    board[6].position.y = 10;  // the button at (20, 0)
    update_interactables(index, board);
    EXPECT_TRUE(hits_at(index, {20, 0}).empty());
    EXPECT_EQ(hits_at(index, {20, 10}), std::vector<std::string>{"PushButton_Circle 6 0 0 0 0"});
    for (size_t k = 1; k < board.size(); ++k) board[k].position.y = 20;  // the whole board: loaded anew
    update_interactables(index, board);
    // Exactly one entry per button: no old position stays behind and none is doubled.
    EXPECT_EQ(all_entries(index.tree).size(), 64u);
    EXPECT_EQ(hits_at(index, {20, 20}), std::vector<std::string>{"PushButton_Circle 6 0 0 0 0"});
}

// The platform's headless GUI: the mouse at (400, 150) over a display of 800 by 600.
TEST(GetMousePosition, TheCursorAsAFractionOfTheDisplayThroughTheCamera) {
    ViewModel camera;
    center_focus(camera, Vector2{4, 6});
    start_headless_gui({800, 600});
    begin_headless_frame({.mouse_pos = {400, 150}});
    const Vector2 at = get_mouse_position(camera);
    EXPECT_EQ(end_headless_frame(), "");
    EXPECT_EQ(at, screen_pos_to_world_pos(camera, {0.5f, 0.25f}));
    // Halfway across the display is the camera's centre, hence the x of its focus.
    EXPECT_FLOAT_EQ(at.x, 4.0f);
    start_headless_gui({0, 0});  // a minimised window
    begin_headless_frame({.mouse_pos = {0, 0}});
    const Vector2 nowhere = get_mouse_position(camera);
    EXPECT_EQ(end_headless_frame(), "");
    stop_headless_gui();
    // Dividing 0 by a width of 0 gives no usable number, and the query below must treat that as no
    // hit.
    EXPECT_FALSE(std::isfinite(nowhere.x));
    InteractableIndex index;
    init_interactables(index, {placed(com_push_button, 4, 6)});
    EXPECT_TRUE(get_interactables(index, nowhere).empty());
}

TEST(GetInteractablesRect, TheOriginAndEveryWidgetOfADefaultComponent) {
    EXPECT_EQ(get_interactables_rect(com_push_button, 0), (VectorRect{{-1, -1}, {1, 1}}));
    EXPECT_EQ(get_interactables_rect(com_keyboard, 0), (VectorRect{{-5.3f, -2.3f}, {0, 0}}));
    // The label itself ends at y = -0.75; the 0 comes from the origin, which the rectangle
    // includes.
    EXPECT_EQ(get_interactables_rect(com_add, 0), (VectorRect{{-0.6f, -1.4f}, {0.5f, 0}}));
    EXPECT_EQ(get_interactables_rect(com_and_bit, 0), VectorRect{});
    EXPECT_EQ(get_interactables_rect(com_ram, 0), VectorRect{});  // an empty memory, no editor
    dev_mode = true;
    const VectorRect developer_ram = get_interactables_rect(com_ram, 0);
    // Reset before the comparison, so that a failure cannot carry the mode into other tests.
    dev_mode = false;
    EXPECT_EQ(developer_ram, (VectorRect{{0, -8.45f}, {15.4f, 0}}));
}

TEST(InteractableValues, TextEqualityAndCheckedIds) {
    EXPECT_EQ(to_text(BufferEditImm_Box), "BufferEditImm_Box");
    // A number that names no kind gives an empty text instead of a fault.
    EXPECT_EQ(to_text(static_cast<InteractableKind>(11)), "");
    Interactable push{.kind = PushButton_Circle, .push_button_id = 5};
    Interactable keyboard{.kind = KeyboardRecordStart_Box, .push_button_id = 5, .keyboard_id = 5};
    EXPECT_FALSE(push == keyboard);  // equal ids, other kinds
    Interactable other_push = push;
    other_push.keyboard_id = 9;  // not this kind's field
    EXPECT_TRUE(push == other_push);
    Interactable pin{.kind = ShortCircuit_LocationPin, .location_pin_id = {2, 0, "a"}};
    Interactable other_pin = pin;
    // Markers compare by text too, not just by component and pin.
    other_pin.location_pin_id.text = "b";
    EXPECT_FALSE(pin == other_pin);
    try {
        // The getter checks the kind before it hands out the field, and the fault names both. The
        // equal id 5 would not reveal a mix-up of the two kinds.
        get_keyboard_id(push);
        ADD_FAILURE() << "no fault";
    } catch (const InternalError& error) {
        EXPECT_EQ(error.sentence,
                  "field 'keyboard_id' is not accessible for type 'Interactable' using 'kind = PushButton_Circle'");
    }
}

}  // namespace
}  // namespace korvella
