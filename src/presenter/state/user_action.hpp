// user_action: the records through which the board's input state machine and the hover hint keep their
// state between frames: the current input action `UserAction` (one branch per kind), the double-buffered
// per-frame marks `CycledAction`, the probe-link line `LinkPath` and the hover hint's target `HintObject`.
// The handlers that step the machine live with the board input. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/core/geometry.hpp"
#include "model/core/model_types.hpp"
#include "presenter/state/popups.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

enum UserActionKind : uint8_t {
    uak_none = 0,
    uak_place_wire = 1,
    uak_delete_slow = 2,
    uak_delete_fast = 3,
    uak_drag_select = 4,
    uak_drag_deselect = 5,
    uak_move_selection = 6,
    uak_edit_static_value = 7,  // its branch is set_static_value
    uak_link_watcher_watchee = 8,
    uak_link_watcher_assembler_watchee = 9,
    uak_push_button = 10,
    uak_start_record_keyboard = 11,
    uak_stop_record_keyboard = 12,
    uak_jump_to_address = 13,
    uak_inquire_short_circuit = 14,
    uak_edit_buffer = 15,
    uak_scroll_buffer = 16,
};

// A watcher or watchee: a component and, as index, one of its linked_indexes (-1: the whole component).
struct WatcheeId {
    int64_t component_id = 0;
    int64_t index = 0;
    bool operator==(const WatcheeId&) const = default;
};

// The mouse as the board's actions see it: a board position (one unit per grid cell) and the two buttons'
// states in one frame: held, went down, double-clicked, went up. Left is the GUI's button 0, right button 1.
struct BoardMouse {
    Vector2 position{};
    bool left_down = false;
    bool left_clicked = false;
    bool left_double_clicked = false;
    bool left_released = false;
    bool right_down = false;
    bool right_clicked = false;
    bool right_double_clicked = false;
    bool right_released = false;
    bool operator==(const BoardMouse&) const = default;
};

// Branches. A rectangle is the clicked widget's screen area, rect_min to rect_max, both edges inside.
struct PlaceWireAction {
    bool started = false;  // a wire has been added in this gesture
    bool refused = false;  // the board refused to start a wire at the start point
    Point start{};
    Point last{};              // where the drawn wire ends now
    int64_t drag_handle = 0;  // for the board's multi-drag test
    bool operator==(const PlaceWireAction&) const = default;
};

struct DeleteSlowAction {
    Vector2 press_position{};  // board position at the press
    bool operator==(const DeleteSlowAction&) const = default;
};

struct DeleteFastAction {
    Point last_point{};  // last grid point handled
    bool operator==(const DeleteFastAction&) const = default;
};

// drag_select and drag_deselect.
struct DragSelectAction {
    Vector2 start{};  // board position where the drag began
    bool operator==(const DragSelectAction&) const = default;
};

struct MoveSelectionAction {
    Point grab{};    // where the move began
    Point last{};    // latest mouse grid point
    Point offset{};  // applied to the selection so far
    int64_t drag_handle = 0;
    bool operator==(const MoveSelectionAction&) const = default;
};

struct SetStaticValueAction {
    StaticValueRef value_ref{};
    Vector2 rect_min{};
    Vector2 rect_max{};
    bool operator==(const SetStaticValueAction&) const = default;
};

struct LinkWatcherAction {
    Vector2 origin{};  // start of the drawn line
    WatcheeId watcher{};
    bool started = false;                 // the starting press has been released
    std::vector<WatcheeId> excluded{};  // targets that may not be linked
    int64_t watchee = 0;
    bool operator==(const LinkWatcherAction&) const = default;
};

struct LinkAssemblerAction {
    Vector2 origin{};
    WatcheeId watcher{};
    int64_t watchee = 0;  // the RAM to link
    bool operator==(const LinkAssemblerAction&) const = default;
};

struct PushButtonAction {
    int64_t component_id = 0;
    Component component{};  // a copy of the pushed component
    bool operator==(const PushButtonAction&) const = default;
};

// start_record_keyboard, stop_record_keyboard and jump_to_address.
struct WidgetBoxAction {
    int64_t component_id = 0;
    uint8_t button = 0;
    Vector2 rect_min{};
    Vector2 rect_max{};
    bool operator==(const WidgetBoxAction&) const = default;
};

struct InquireShortCircuitAction {
    Vector2 rect_min{};
    Vector2 rect_max{};
    bool operator==(const InquireShortCircuitAction&) const = default;
};

struct EditBufferAction {
    int64_t component_id = 0;
    Vector2 rect_min{};
    Vector2 rect_max{};
    bool operator==(const EditBufferAction&) const = default;
};

struct ScrollBufferAction {
    int64_t component_id = 0;
    Vector2 rect_min{};  // the scroll bar
    Vector2 rect_max{};
    uint64_t start_offset = 0;  // the view offset when the drag began
    uint64_t max_offset = 0;    // the offset at the bottom of the bar
    bool operator==(const ScrollBufferAction&) const = default;
};

// The board's current input action: the kind and one branch per kind; only the kind's branch means
// anything. Read branches through the checked getters below. A copy is deep; a new value replaces the
// whole record, so the old branch's lists and component copy go with it.
struct UserAction {
    UserActionKind kind = uak_none;
    PlaceWireAction place_wire{};
    DeleteSlowAction delete_slow{};
    DeleteFastAction delete_fast{};
    DragSelectAction drag_select{};
    DragSelectAction drag_deselect{};
    MoveSelectionAction move_selection{};
    SetStaticValueAction set_static_value{};
    LinkWatcherAction link_watcher_watchee{};
    LinkAssemblerAction link_watcher_assembler_watchee{};
    PushButtonAction push_button{};
    WidgetBoxAction start_record_keyboard{};
    WidgetBoxAction stop_record_keyboard{};
    WidgetBoxAction jump_to_address{};
    InquireShortCircuitAction inquire_short_circuit{};
    EditBufferAction edit_buffer{};
    ScrollBufferAction scroll_buffer{};
    bool operator==(const UserAction&) const = default;
};

// Checked branch getters: a branch read under another kind is an InternalError naming the branch, the type
// and the kind.
PlaceWireAction& get_place_wire(UserAction& action);
const PlaceWireAction& get_place_wire(const UserAction& action);
DeleteSlowAction& get_delete_slow(UserAction& action);
const DeleteSlowAction& get_delete_slow(const UserAction& action);
DeleteFastAction& get_delete_fast(UserAction& action);
const DeleteFastAction& get_delete_fast(const UserAction& action);
DragSelectAction& get_drag_select(UserAction& action);
const DragSelectAction& get_drag_select(const UserAction& action);
DragSelectAction& get_drag_deselect(UserAction& action);
const DragSelectAction& get_drag_deselect(const UserAction& action);
MoveSelectionAction& get_move_selection(UserAction& action);
const MoveSelectionAction& get_move_selection(const UserAction& action);
SetStaticValueAction& get_set_static_value(UserAction& action);
const SetStaticValueAction& get_set_static_value(const UserAction& action);
LinkWatcherAction& get_link_watcher_watchee(UserAction& action);
const LinkWatcherAction& get_link_watcher_watchee(const UserAction& action);
LinkAssemblerAction& get_link_watcher_assembler_watchee(UserAction& action);
const LinkAssemblerAction& get_link_watcher_assembler_watchee(const UserAction& action);
PushButtonAction& get_push_button(UserAction& action);
const PushButtonAction& get_push_button(const UserAction& action);
WidgetBoxAction& get_start_record_keyboard(UserAction& action);
const WidgetBoxAction& get_start_record_keyboard(const UserAction& action);
WidgetBoxAction& get_stop_record_keyboard(UserAction& action);
const WidgetBoxAction& get_stop_record_keyboard(const UserAction& action);
WidgetBoxAction& get_jump_to_address(UserAction& action);
const WidgetBoxAction& get_jump_to_address(const UserAction& action);
InquireShortCircuitAction& get_inquire_short_circuit(UserAction& action);
const InquireShortCircuitAction& get_inquire_short_circuit(const UserAction& action);
EditBufferAction& get_edit_buffer(UserAction& action);
const EditBufferAction& get_edit_buffer(const UserAction& action);
ScrollBufferAction& get_scroll_buffer(UserAction& action);
const ScrollBufferAction& get_scroll_buffer(const UserAction& action);

// "uak_none" to "uak_scroll_buffer"; another value gives "".
std::string to_text(UserActionKind kind);

// A mark of one element per frame, double-buffered: handlers write next (and held) during a frame; the
// stream pass reads current, the mark of the frame before.
template <typename T>
struct CycledAction {
    std::optional<T> current{};
    std::optional<T> next{};
    bool held = false;  // a handler has acted on the marked element in this frame
    bool operator==(const CycledAction&) const = default;
};

// Promotes the frame's mark; the board input calls it before any action handler runs.
template <typename T>
void cycle(CycledAction<T>& mark) {
    mark.current = std::move(mark.next);
    mark.next.reset();
    mark.held = false;
}

// One button of a component; the push button is button 7.
struct ComponentButton {
    int64_t component_id = 0;
    uint8_t button = 0;
    bool operator==(const ComponentButton&) const = default;
};

inline constexpr uint8_t PUSH_BUTTON_BUTTON = 7;

// The probe-link line from a probe to its target; hidden while its ends meet.
struct LinkPath {
    Vector2 start{};
    Vector2 end{};
    bool is_valid = false;  // the current target can be linked
    bool operator==(const LinkPath&) const = default;
};

// Collapses the line onto its end; a link action writes it again in every frame it is to show.
void clear_path(LinkPath& path);

// What the hover hint points at: a component, or a wire with the hint's place and text. Read the branch
// fields through the checked getters below.
struct HintObject {
    bool is_component = false;
    int64_t component_id = 0;  // is_component
    int64_t unique_id = 0;     // a wire
    Vector2 position{};        // a wire: where the hint shows
    std::string text{};        // a wire
};

int64_t get_hint_component_id(const HintObject& hint);
int64_t get_hint_unique_id(const HintObject& hint);
Vector2 get_hint_position(const HintObject& hint);
const std::string& get_hint_text(const HintObject& hint);

// Both point at the same component or wire: when not, the hint's fade restarts. Two absent ones are the same.
bool is_same_hint_object(const std::optional<HintObject>& a, const std::optional<HintObject>& b);
// A hint drawn for one would look the same for the other: wires also need the same text and positions equal
// to 4 units in the last place. std::optional's == builds on it.
bool operator==(const HintObject& a, const HintObject& b);

}  // namespace korvella
