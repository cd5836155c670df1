/*
 * Checks the record of the board's current action and the small values kept around it: kind names,
 * copying, the per-frame mark, the link path and the hover hint. UserAction and HintObject both
 * hold several branches plus a tag that says which one counts, and their getters compare the tag
 * before handing a branch out. So a test sets the tag first and then reads or writes through the
 * matching getter. A refused read is turned into text by fault_sentence, which gives "no fault"
 * when the lambda runs through.
 */
#include "presenter/state/user_action.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "model/core/errors.hpp"
#include "presenter/state/fault_sentence.hpp"

namespace korvella {
namespace {

using context_test::fault_sentence;

TEST(UserActionKindNames, InOrderAndNothingOutside) {
    EXPECT_EQ(to_text(uak_none), "uak_none");
    EXPECT_EQ(to_text(uak_move_selection), "uak_move_selection");
    EXPECT_EQ(to_text(uak_edit_static_value), "uak_edit_static_value");
    EXPECT_EQ(to_text(uak_link_watcher_assembler_watchee), "uak_link_watcher_assembler_watchee");
    EXPECT_EQ(to_text(uak_scroll_buffer), "uak_scroll_buffer");
    // The raw number ties the last name to its place: a kind inserted before it would move
    // uak_scroll_buffer off 16, and 17 would then have a name.
    EXPECT_EQ(to_text(static_cast<UserActionKind>(16)), "uak_scroll_buffer");
    EXPECT_EQ(to_text(static_cast<UserActionKind>(17)), "");
}

TEST(UserAction, ACopyIsDeep) {
    UserAction pushing{.kind = uak_push_button};
    get_push_button(pushing) = {4, Component{.kind = com_push_button, .user_label = "go"}};
    UserAction copy = pushing;
    get_push_button(pushing).component.user_label = "changed";
    EXPECT_EQ(get_push_button(copy).component.user_label, "go");

    UserAction linking{.kind = uak_link_watcher_watchee};
    get_link_watcher_watchee(linking).excluded = {{3, -1}, {5, 0}};
    UserAction link_copy = linking;
    // If the copy shared the list, this clear would empty link_copy as well; it has to keep both
    // entries.
    get_link_watcher_watchee(linking).excluded.clear();
    EXPECT_EQ(get_link_watcher_watchee(link_copy).excluded, (std::vector<WatcheeId>{{3, -1}, {5, 0}}));

    linking = UserAction{};  // a new value takes the old branch's list with it
    // Read as a plain field, because the kind is uak_none again and the getter would fault.
    EXPECT_TRUE(linking.link_watcher_watchee.excluded.empty());
}

TEST(UserAction, ABranchReadUnderAnotherKindIsAFault) {
    UserAction idle{};
    EXPECT_EQ(fault_sentence([&] { get_place_wire(idle); }),
              "field 'place_wire' is not accessible for type 'UserAction' using 'kind = uak_none'");
    const UserAction pushing{.kind = uak_push_button};
    // The const getter checks the kind too, so read-only code gets the same fault.
    EXPECT_EQ(fault_sentence([&] { get_set_static_value(pushing); }),
              "field 'set_static_value' is not accessible for type 'UserAction' using 'kind = uak_push_button'");
    EXPECT_EQ(fault_sentence([&] { get_push_button(pushing); }), "no fault");

    UserAction scrolling{.kind = uak_scroll_buffer};
    get_scroll_buffer(scrolling).max_offset = 96;
    // Reading the field directly shows that the getter gave a reference to the stored branch, not
    // a copy.
    EXPECT_EQ(scrolling.scroll_buffer.max_offset, 96u);
}

TEST(Cycle, PromotesTheFramesMarkAndForgetsItAFrameLater) {
    CycledAction<ComponentButton> mark{};
    // After the first cycle button 12 has moved from next to current, with next empty and held
    // false. The second cycle finds no next, so current empties too, and a third changes nothing.
    mark.next = ComponentButton{12, PUSH_BUTTON_BUTTON};
    mark.held = true;
    cycle(mark);
    EXPECT_EQ(mark, (CycledAction<ComponentButton>{ComponentButton{12, PUSH_BUTTON_BUTTON}, std::nullopt, false}));
    cycle(mark);
    EXPECT_EQ(mark, CycledAction<ComponentButton>{});
    cycle(mark);
    EXPECT_EQ(mark, CycledAction<ComponentButton>{});
}

TEST(ClearPath, CollapsesTheLineOntoItsEnd) {
    // The start (1, 2) is overwritten by the end (5, -3) and the valid flag drops; the end itself
    // stays put.
    LinkPath path{{1.0f, 2.0f}, {5.0f, -3.0f}, true};
    clear_path(path);
    EXPECT_EQ(path, (LinkPath{{5.0f, -3.0f}, {5.0f, -3.0f}, false}));
    path.is_valid = true;
    clear_path(path);
    EXPECT_EQ(path, (LinkPath{{5.0f, -3.0f}, {5.0f, -3.0f}, false}));
}

HintObject component_hint(int64_t id) { return {.is_component = true, .component_id = id}; }
// The y is fixed at 4, so two wire hints differ just by id, x or text.
HintObject wire_hint(int64_t id, float x, const std::string& text = "8 bits") {
    return {.is_component = false, .unique_id = id, .position = {x, 4.0f}, .text = text};
}

// Expected results for one pair: same asks whether both hints mean one object, equal whether they
// would also look alike. A pair can be same without being equal, as when a wire's text changes.
struct HintCase {
    const char* name;
    std::optional<HintObject> a;
    std::optional<HintObject> b;
    bool same;
    bool equal;
};

TEST(HintObject, SameObjectAndSameLook) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Positions compare with a small tolerance: near 100 a gap of 0.00001 is equal and 0.001 is
    // not, and the tiny 1e-39 equals 0. NaN differs even from itself, so that hint is the same
    // object but never equal.
    const HintCase cases[] = {
        {"both absent", std::nullopt, std::nullopt, true, true},
        {"one absent", std::nullopt, component_hint(3), false, false},
        {"one absent, other side", wire_hint(3, 0.0f), std::nullopt, false, false},
        {"a component and a wire of the same number", component_hint(3), wire_hint(3, 0.0f), false, false},
        {"the same component", component_hint(3), component_hint(3), true, true},
        {"other components", component_hint(3), component_hint(4), false, false},
        {"the same wire", wire_hint(7, 100.0f), wire_hint(7, 100.0f), true, true},
        {"another wire", wire_hint(7, 100.0f), wire_hint(8, 100.0f), false, false},
        {"the same wire with another text", wire_hint(7, 1.0f, "8 bits"), wire_hint(7, 1.0f, "16 bits"), true, false},
        {"100.0 and 100.00001", wire_hint(7, 100.0f), wire_hint(7, 100.00001f), true, true},
        {"100.0 and 100.001", wire_hint(7, 100.0f), wire_hint(7, 100.001f), true, false},
        {"0 and 1e-39", wire_hint(7, 0.0f), wire_hint(7, 1e-39f), true, true},
        {"NaN", wire_hint(7, nan), wire_hint(7, nan), true, false},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_same_hint_object(c.a, c.b), c.same);
        EXPECT_EQ(c.a == c.b, c.equal);
    }
}

TEST(HintObject, ABranchReadUnderTheOtherKindIsAFault) {
    EXPECT_EQ(fault_sentence([] { get_hint_unique_id(component_hint(3)); }),
              "field 'unique_id' is not accessible for type 'HintObject' using 'is_component = true'");
    EXPECT_EQ(fault_sentence([] { get_hint_component_id(wire_hint(3, 0.0f)); }),
              "field 'component_id' is not accessible for type 'HintObject' using 'is_component = false'");
    EXPECT_EQ(get_hint_text(wire_hint(3, 0.0f, "x")), "x");
    EXPECT_EQ(get_hint_position(wire_hint(3, 2.0f)), (Vector2{2.0f, 4.0f}));
}

}  // namespace
}  // namespace korvella
