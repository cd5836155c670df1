/*
 * Turns the widgets found under the mouse into hover feedback and press actions. Both public
 * functions ask get_interactables for the entries at a position and dispatch on the widget's kind:
 * hovering writes into the board's presenter state and yields a grid point only for a watcher,
 * while pressing builds a UserAction. Component ids are looked up again on hover and on press
 * where the component's data is needed, so a stale entry yields nothing there. An empty optional
 * from a press helper means "not taken" and sends the search on to the next entry.
 */
#include "presenter/input/board_io/action/widgets.hpp"

#include <string>

#include "model/board/memory_manager.hpp"
#include "model/core/errors.hpp"
#include "model/core/model_state.hpp"
#include "presenter/flows/board/commands/watcher_links.hpp"
#include "presenter/flows/board/queries/buffer_offsets.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/board/widgets/interactables.hpp"
#include "presenter/input/board_io/action/link_watcher.hpp"
#include "presenter/input/board_io/action/memory_buttons.hpp"
#include "presenter/state/coordinates.hpp"

namespace korvella {

namespace {

// Corners of a widget's hit area on the board; the press helpers hand them on as rect_min and
// rect_max of most actions.
struct HitRect {
    Vector2 min{};
    Vector2 max{};
};

// box[0] is the x range and box[1] the y range, each running from a to b. With x from 2 to 6 and y
// from 1 to 3 the result is min (2, 1) and max (6, 3).
HitRect hit_rect(const Box& box) { return {{box[0].a, box[1].a}, {box[0].b, box[1].b}}; }

// Midpoint of the two corners: (2, 1) and (6, 3) give (4, 2). Watcher links start here, both in
// the hover line and on a press.
Vector2 centre(const HitRect& rect) { return (rect.min + rect.max) / 2.0f; }

// An entry holding NO_ID links to nothing, so a watcher whose list is not empty can still count as
// unlinked. One real id is enough.
bool has_link(const Component& watcher) {
    for (const LinkedComponent& link : watcher.linked_components) {
        if (link.permanent_id != NO_ID) return true;
    }
    return false;
}

// The hint of a memory-edit button by how the memory starts; none for zeroes.
const TranslatableText* buffer_edit_hint(InitialDataKind kind) {
    // There is no default label: a value outside the listed kinds drops out of the switch and ends
    // in the fault below. The null for zeroes tells the caller to leave the hover text as it is.
    switch (kind) {
    case ini_assembler: return &TEXT_EDIT_ASSEMBLY;
    case ini_punch_card: return &TEXT_EDIT_PUNCH_CARD;
    case ini_file: return &TEXT_LOAD_FILE;
    case ini_hex_editor:
    case ini_persistent: return &TEXT_OPEN_HEX_EDITOR;
    case ini_zeroes: return nullptr;
    }
    internal_fault("unknown initial data kind " + std::to_string(static_cast<int>(kind)));
}

// A constant-value box of a read-only component is left alone, except in developer mode.
bool is_static_value_editable(const std::optional<Component>& component) {
    // The presence test comes first, so a missing component is refused even in developer mode and
    // is never dereferenced. Hover and press share this test, which keeps the mark and the action
    // in agreement.
    return component && (dev_mode || !component->is_immutable);
}

// ---- Hover -------------------------------------------------------------------------------------------------

// The widget's hover feedback; the grid point the widget's watcher shows, if any.
std::optional<Point> hover_interactable(const ModelContext& model_ctx, PresenterContext& presenter_ctx,
                                        const Interactable& widget) {
    BoardContext& board = presenter_ctx.board;
    // A reference into the board state, so assigning to it publishes the hint. Kinds that do not
    // assign it leave the text of an earlier widget standing.
    std::string& hint_text = board.next_hover_text;
    CycledAction<ComponentButton>& buttons = board.widget_input.button_mark;
    switch (widget.kind) {
    case InteractableKind::ShortCircuit_LocationPin: {
        const std::string& value = get_location_pin_id(widget).text;
        // A pin without a value writes nothing, rather than showing the label with nothing after
        // it.
        if (!value.empty()) hint_text = translate(TEXT_VALUE_HERE) + value;
        return std::nullopt;
    }
    case InteractableKind::Watcher_Circle: {
        const int64_t id = get_watcher_id(widget).component_id;
        hint_text = translate(TEXT_LINK_COMPONENTS);
        const std::optional<Component> watcher = get_component(model_ctx, id);
        if (!watcher) return std::nullopt;
        buttons.next = ComponentButton{id, has_link(*watcher) ? WATCHER_LINKED_BUTTON : WATCHER_UNLINKED_BUTTON};
        // The same {id, 0} pair is given to start_link_watcher_watchee on a press, so the line
        // shown and the link being edited belong together.
        return get_watcher_source(model_ctx, {id, 0});
    }
    case InteractableKind::PushButton_Circle:
        buttons.next = ComponentButton{get_push_button_id(widget), PUSH_BUTTON_BUTTON};
        return std::nullopt;
    case InteractableKind::BufferScroll_Capsule:
        // Scroll bars set no button mark; only the id of the hovered memory is noted.
        board.board_input.hovered_buffer_id = get_assembler_id(widget);
        return std::nullopt;
    case InteractableKind::KeyboardRecordStart_Box:
        // The start box is marked only while no recording runs and the stop box only during one,
        // so the two cases never both set a mark.
        if (!board.recording_keyboard) buttons.next = ComponentButton{get_keyboard_id(widget), RECORD_START_BUTTON};
        return std::nullopt;
    case InteractableKind::KeyboardRecordStop_Box:
        if (board.recording_keyboard) buttons.next = ComponentButton{get_keyboard_id(widget), RECORD_STOP_BUTTON};
        return std::nullopt;
    case InteractableKind::StaticValue_Box: {
        const StaticValueRef& value = get_static_id(widget);
        if (is_static_value_editable(get_component(model_ctx, value.component_index))) {
            // Constant values have a mark of their own, apart from the button mark, because a
            // StaticValueRef rather than a bare component id identifies the box.
            board.widget_input.static_value_mark.next = value;
        }
        return std::nullopt;
    }
    case InteractableKind::AddressJump_Box:
    case InteractableKind::AddressJumpImm_Box: {
        // The two address-jump kinds differ only in which button is marked; the press treats them
        // alike.
        const bool fixed = widget.kind == InteractableKind::AddressJumpImm_Box;
        buttons.next =
            ComponentButton{get_assembler_id(widget), fixed ? ADDRESS_JUMP_IMMUTABLE_BUTTON : ADDRESS_JUMP_BUTTON};
        return std::nullopt;
    }
    case InteractableKind::BufferEdit_Box:
    case InteractableKind::BufferEditImm_Box: {
        const int64_t id = get_assembler_id(widget);
        const std::optional<Component> memory = get_component(model_ctx, id);
        // Must stay ahead of get_init_data, which needs the component's contents to choose a hint.
        if (!memory) return std::nullopt;
        if (const TranslatableText* hint = buffer_edit_hint(get_init_data(*memory))) hint_text = translate(*hint);
        const bool fixed = widget.kind == InteractableKind::BufferEditImm_Box;
        buttons.next = ComponentButton{id, fixed ? BUFFER_EDIT_IMMUTABLE_BUTTON : BUFFER_EDIT_BUTTON};
        return std::nullopt;
    }
    }
    // Each case above returns, so only a kind the switch does not list gets here. A new kind needs
    // a case both here and in press_interactable.
    internal_fault("unknown interactable kind " + std::to_string(static_cast<int>(widget.kind)));
}

// ---- Press -------------------------------------------------------------------------------------------------

UserAction widget_box_action(UserActionKind kind, WidgetBoxAction UserAction::*branch, int64_t component_id,
                             const HitRect& rect) {
    // The branch is a pointer to the UserAction member to fill. Nothing ties it to kind, so the
    // caller must pass a matching pair, such as uak_jump_to_address with
    // &UserAction::jump_to_address.
    UserAction action{.kind = kind};
    action.*branch = {.component_id = component_id, .rect_min = rect.min, .rect_max = rect.max};
    return action;
}

std::optional<UserAction> press_watcher(const ModelContext& model_ctx, PresenterContext& presenter_ctx, int64_t id,
                                        const HitRect& rect) {
    const std::optional<Component> watcher = get_component(model_ctx, id);
    if (!watcher) return std::nullopt;
    // A screen and any other watcher ask for different refocus requests. The request is made only
    // after the lookup succeeds, so a vanished watcher changes no state.
    upgrade(presenter_ctx.update_state,
            watcher->kind == com_screen ? UpdateRequest::RequestRefocusScreen : UpdateRequest::RequestRefocusRegisters);
    return start_link_watcher_watchee(centre(rect), {id, 0});
}

UserAction scroll_bar_action(const Component& memory, int64_t id, const HitRect& rect) {
    // The offset and its maximum are read at the press and stored in the action, giving the drag a
    // fixed starting point.
    UserAction action{.kind = uak_scroll_buffer};
    action.scroll_buffer = {.component_id = id,
                            .rect_min = rect.min,
                            .rect_max = rect.max,
                            .start_offset = uint64_t(get_buffer_offset(memory, id)),
                            .max_offset = uint64_t(get_max_buffer_offset(memory))};
    return action;
}

std::optional<UserAction> buffer_edit_action(const Component& memory, int64_t id, const HitRect& rect) {
    // A memory whose edit button is not visible does not take the press, so a widget further down
    // the hit list may still get it.
    if (!is_edit_button_visible(memory)) return std::nullopt;
    UserAction action{.kind = uak_edit_buffer};
    action.edit_buffer = {.component_id = id, .rect_min = rect.min, .rect_max = rect.max};
    return action;
}

// The scroll bar, the address jump and the memory edit of a memory view.
std::optional<UserAction> press_memory_widget(const ModelContext& model_ctx, const Interactable& widget,
                                              const HitRect& rect) {
    // One lookup serves all the memory widgets. The last return handles what remains after the
    // scroll and edit tests, which is the two address-jump kinds; another kind routed here would
    // also become a jump.
    const int64_t id = get_assembler_id(widget);
    const std::optional<Component> memory = get_component(model_ctx, id);
    if (!memory) return std::nullopt;
    if (widget.kind == InteractableKind::BufferScroll_Capsule) return scroll_bar_action(*memory, id, rect);
    if (widget.kind == InteractableKind::BufferEdit_Box || widget.kind == InteractableKind::BufferEditImm_Box) {
        return buffer_edit_action(*memory, id, rect);
    }
    return widget_box_action(uak_jump_to_address, &UserAction::jump_to_address, id, rect);
}

std::optional<UserAction> press_interactable(const ModelContext& model_ctx, PresenterContext& presenter_ctx,
                                             const Interactable& widget, const HitRect& rect) {
    // The press judges by the recording state of the last frame, whereas the hover reads
    // recording_keyboard.
    const bool recording = presenter_ctx.board.board_input.keyboard_recording_last_frame;
    switch (widget.kind) {
    case InteractableKind::ShortCircuit_LocationPin: {
        // Needs no component, so a pin under the mouse takes the press whenever it is reached and
        // ends the search.
        UserAction action{.kind = uak_inquire_short_circuit};
        action.inquire_short_circuit = {.rect_min = rect.min, .rect_max = rect.max};
        return action;
    }
    case InteractableKind::Watcher_Circle:
        return press_watcher(model_ctx, presenter_ctx, get_watcher_id(widget).component_id, rect);
    case InteractableKind::PushButton_Circle: {
        const int64_t id = get_push_button_id(widget);
        const std::optional<Component> button = get_component(model_ctx, id);
        if (!button) return std::nullopt;
        UserAction action{.kind = uak_push_button};
        action.push_button = {.component_id = id, .component = *button};
        return action;
    }
    case InteractableKind::KeyboardRecordStart_Box:
    case InteractableKind::KeyboardRecordStop_Box: {
        const bool start = widget.kind == InteractableKind::KeyboardRecordStart_Box;
        const int64_t id = get_keyboard_id(widget);
        // Equality means the box does not fit the state: start (true) while recording (true), or
        // stop (false) while idle (false). Only the two unequal pairs go on, provided the keyboard
        // still exists.
        if (start == recording || !get_component(model_ctx, id)) return std::nullopt;
        return start ? widget_box_action(uak_start_record_keyboard, &UserAction::start_record_keyboard, id, rect)
                     : widget_box_action(uak_stop_record_keyboard, &UserAction::stop_record_keyboard, id, rect);
    }
    case InteractableKind::StaticValue_Box: {
        const StaticValueRef& value = get_static_id(widget);
        // Refused values return nothing instead of an empty action, since any action returned
        // would stop the search.
        if (!is_static_value_editable(get_component(model_ctx, value.component_index))) return std::nullopt;
        UserAction action{.kind = uak_edit_static_value};
        action.set_static_value = {.value_ref = value, .rect_min = rect.min, .rect_max = rect.max};
        return action;
    }
    case InteractableKind::BufferScroll_Capsule:
    case InteractableKind::AddressJump_Box:
    case InteractableKind::AddressJumpImm_Box:
    case InteractableKind::BufferEdit_Box:
    case InteractableKind::BufferEditImm_Box: return press_memory_widget(model_ctx, widget, rect);
    }
    internal_fault("unknown interactable kind " + std::to_string(static_cast<int>(widget.kind)));
}

}  // namespace

// All entries are visited without an early exit. Only a watcher with a known source replaces
// link_path; other entries leave it untouched, so the line survives widgets visited later.
void handle_hover_interactables(ModelContext& model_ctx, PresenterContext& presenter_ctx, Vector2 position) {
    for (const InteractableEntry& entry : get_interactables(board_interactables, position)) {
        const std::optional<Point> source = hover_interactable(model_ctx, presenter_ctx, entry.value);
        if (source) presenter_ctx.board.watcher_link.link_path = {centre(hit_rect(entry.box)), vec2(*source), true};
    }
}

// Returns at the first action, so later entries are not asked and their side effects, such as a
// watcher's refocus request, do not happen.
std::optional<UserAction> handle_press_interactables(ModelContext& model_ctx, PresenterContext& presenter_ctx,
                                                     Vector2 position) {
    for (const InteractableEntry& entry : get_interactables(board_interactables, position)) {
        if (std::optional<UserAction> action =
                press_interactable(model_ctx, presenter_ctx, entry.value, hit_rect(entry.box))) {
            return action;
        }
    }
    return std::nullopt;
}

}  // namespace korvella
