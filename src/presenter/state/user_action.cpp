/*
 * Guards access to the records of the board's input action and hover hint, which keep all their
 * branches side by side with a tag saying which one counts. Each getter compares the tag first and
 * reports a mismatch through `fail_field_access`, with the field asked for and the tag found. The
 * name tables supply the texts for those reports and for `to_text`. The comparisons at the end
 * likewise look at the tag first, then only at the fields that belong to it.
 */
#include "presenter/state/user_action.hpp"

#include <array>
#include <cfloat>
#include <cmath>

#include "model/core/enum_text.hpp"
#include "presenter/state/field_check.hpp"
#include "presenter/values/physics.hpp"

namespace korvella {

namespace {

// Both tables are indexed by the value of UserActionKind, so a new kind needs an entry at the same
// position in each. The texts differ at 7: "uak_edit_static_value" here, "set_static_value" below.
// An array size raised without a new entry would leave a null pointer at the end.
constexpr std::array<const char*, 17> KIND_NAMES{
    "uak_none",
    "uak_place_wire",
    "uak_delete_slow",
    "uak_delete_fast",
    "uak_drag_select",
    "uak_drag_deselect",
    "uak_move_selection",
    "uak_edit_static_value",
    "uak_link_watcher_watchee",
    "uak_link_watcher_assembler_watchee",
    "uak_push_button",
    "uak_start_record_keyboard",
    "uak_stop_record_keyboard",
    "uak_jump_to_address",
    "uak_inquire_short_circuit",
    "uak_edit_buffer",
    "uak_scroll_buffer",
};

// The branch field of each kind, for the field-access fault.
constexpr std::array<const char*, 17> BRANCH_NAMES{
    "none",
    "place_wire",
    "delete_slow",
    "delete_fast",
    "drag_select",
    "drag_deselect",
    "move_selection",
    "set_static_value",
    "link_watcher_watchee",
    "link_watcher_assembler_watchee",
    "push_button",
    "start_record_keyboard",
    "stop_record_keyboard",
    "jump_to_address",
    "inquire_short_circuit",
    "edit_buffer",
    "scroll_buffer",
};

// `kind` is the one the caller expects and selects the branch name; the text comes from the kind
// the action really has. Reading place_wire while idle reports "place_wire" with "uak_none".
void check_branch(const UserAction& action, UserActionKind kind) {
    if (action.kind != kind) fail_field_access(BRANCH_NAMES[kind], "UserAction", "kind", to_text(action.kind));
}

// `is_component` is the value the field requires; the report shows the value the hint holds.
void check_hint_branch(const HintObject& hint, bool is_component, const char* field) {
    if (hint.is_component != is_component) {
        fail_field_access(field, "HintObject", "is_component", hint.is_component ? "true" : "false");
    }
}

}  // namespace

// Both forms of one checked getter.
#define KV_USER_ACTION_BRANCH(Type, branch, kind)                                          \
    Type& get_##branch(UserAction& action) {                                               \
        check_branch(action, kind);                                                        \
        return action.branch;                                                              \
    }                                                                                      \
    const Type& get_##branch(const UserAction& action) {                                   \
        check_branch(action, kind);                                                        \
        return action.branch;                                                              \
    }

// Each line defines a mutable and a const getter. Several branches share a type, such as the two
// drag actions and the three WidgetBoxAction ones, so the compiler can't catch a wrong kind in the
// third argument. The returned reference points into the action itself: assigning a new UserAction
// overwrites what it refers to.
KV_USER_ACTION_BRANCH(PlaceWireAction, place_wire, uak_place_wire)
KV_USER_ACTION_BRANCH(DeleteSlowAction, delete_slow, uak_delete_slow)
KV_USER_ACTION_BRANCH(DeleteFastAction, delete_fast, uak_delete_fast)
KV_USER_ACTION_BRANCH(DragSelectAction, drag_select, uak_drag_select)
KV_USER_ACTION_BRANCH(DragSelectAction, drag_deselect, uak_drag_deselect)
KV_USER_ACTION_BRANCH(MoveSelectionAction, move_selection, uak_move_selection)
KV_USER_ACTION_BRANCH(SetStaticValueAction, set_static_value, uak_edit_static_value)
KV_USER_ACTION_BRANCH(LinkWatcherAction, link_watcher_watchee, uak_link_watcher_watchee)
KV_USER_ACTION_BRANCH(LinkAssemblerAction, link_watcher_assembler_watchee, uak_link_watcher_assembler_watchee)
KV_USER_ACTION_BRANCH(PushButtonAction, push_button, uak_push_button)
KV_USER_ACTION_BRANCH(WidgetBoxAction, start_record_keyboard, uak_start_record_keyboard)
KV_USER_ACTION_BRANCH(WidgetBoxAction, stop_record_keyboard, uak_stop_record_keyboard)
KV_USER_ACTION_BRANCH(WidgetBoxAction, jump_to_address, uak_jump_to_address)
KV_USER_ACTION_BRANCH(InquireShortCircuitAction, inquire_short_circuit, uak_inquire_short_circuit)
KV_USER_ACTION_BRANCH(EditBufferAction, edit_buffer, uak_edit_buffer)
KV_USER_ACTION_BRANCH(ScrollBufferAction, scroll_buffer, uak_scroll_buffer)

#undef KV_USER_ACTION_BRANCH

std::string to_text(UserActionKind kind) { return enum_text(KIND_NAMES, kind); }

void clear_path(LinkPath& path) {
    // Only the start moves: a line from (2, 3) to (7, 3) becomes a point at (7, 3), and equal ends
    // are what hides it.
    path.start = path.end;
    path.is_valid = false;
}

int64_t get_hint_component_id(const HintObject& hint) {
    check_hint_branch(hint, true, "component_id");
    return hint.component_id;
}

int64_t get_hint_unique_id(const HintObject& hint) {
    check_hint_branch(hint, false, "unique_id");
    return hint.unique_id;
}

Vector2 get_hint_position(const HintObject& hint) {
    check_hint_branch(hint, false, "position");
    return hint.position;
}

const std::string& get_hint_text(const HintObject& hint) {
    check_hint_branch(hint, false, "text");
    // The reference is into the hint, so it must not outlive it.
    return hint.text;
}

bool is_same_hint_object(const std::optional<HintObject>& a, const std::optional<HintObject>& b) {
    // Settles every case with an absent side, so the dereferences below always have a value: two
    // absent give true, one absent gives false.
    if (!a || !b) return !a && !b;
    // Component and wire ids are compared only within their own sort, so component 5 and wire 5
    // stay different. Text and position are left out: a hint that moves along one wire still
    // counts as the same object.
    if (a->is_component != b->is_component) return false;
    if (a->is_component) return a->component_id == b->component_id;
    return a->unique_id == b->unique_id;
}

bool operator==(const HintObject& a, const HintObject& b) {
    if (a.is_component != b.is_component) return false;
    // Ignores the wire fields, so leftover text or position in a component hint makes no
    // difference.
    if (a.is_component) return a.component_id == b.component_id;
    // The position test has a tolerance, so equality does not chain: a may equal b and b equal c
    // while a and c differ. Don't use this operator where exact equality is needed, such as for
    // keys.
    return a.unique_id == b.unique_id && a.text == b.text && almost_equal(a.position.x, b.position.x) &&
           almost_equal(a.position.y, b.position.y);
}

}  // namespace korvella
