/*
 * Looks at one idle frame and decides whether it starts an action. handle_no_action_yet first
 * takes a pending watcher link, then keyboard changes, then, if the mouse is over the board, wire
 * shortcuts, hover feedback and clicks. A left click passes down a fixed chain: level gates,
 * pasting or placing, tools, widgets, and at last wire heads or components. The click functions
 * return the action to start, or nothing when the click was dealt with on the spot or ignored.
 * Point lookups may be older than the board, which is why ids from them are looked up again in
 * several places.
 */
#include "presenter/input/board_io/action/none.hpp"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "model/board/board_state.hpp"
#include "model/board/placing.hpp"
#include "model/board/point_set.hpp"
#include "model/campaigns/level_status.hpp"
#include "model/core/model_state.hpp"
#include "model/core/translations.hpp"
#include "model/game/utilities/board_commands.hpp"
#include "model/game/utilities/build_services.hpp"
#include "model/store/progress_store.hpp"
#include "presenter/flows/board/commands/clipboard_commands.hpp"
#include "presenter/flows/board/commands/point_commands.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/board/queries/hover_hints.hpp"
#include "presenter/flows/board/queries/io_states.hpp"
#include "presenter/flows/levels/foundry_inputs.hpp"
#include "presenter/flows/levels/level_frontend.hpp"
#include "presenter/flows/levels/level_return_stack.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"
#include "presenter/input/board_io/action/delete_fast.hpp"
#include "presenter/input/board_io/action/delete_slow.hpp"
#include "presenter/input/board_io/action/drag_deselect.hpp"
#include "presenter/input/board_io/action/drag_select.hpp"
#include "presenter/input/board_io/action/link_watcher.hpp"
#include "presenter/input/board_io/action/move_selection.hpp"
#include "presenter/input/board_io/action/place_wire.hpp"
#include "presenter/input/board_io/action/widgets.hpp"
#include "presenter/state/coordinates.hpp"

namespace korvella {

namespace {

constexpr int64_t NO_HOTKEY = 0;
// The result of get_component_id is compared with this value directly, so the two have to agree on
// what an empty point gives.
constexpr int64_t NONE_UNDER_MOUSE = -1;
// The wire colour shortcut i selects colour 10 - i: the i-th swatch of the picker, which lists 10 down to 0.
constexpr uint8_t LAST_WIRE_COLOR = 10;
// Levels whose players have not met wire heads yet.
constexpr std::array<std::string_view, 4> NO_WIRE_HEAD_HINT_LEVELS = {"main", "introduction", "nand_gate", "not_gate"};

// What the idle frame knows once it has looked under the mouse.
struct IdleClick {
    Point pt{};
    int64_t id = NONE_UNDER_MOUSE;  // the component there
    bool shift = false;             // held alone
    bool alt = false;               // held alone
};

// ---- Menu hotkey typing ------------------------------------------------------------------------------------

void type_top_level_digits(ComponentMenuState& menu, const std::vector<KeyCoordinate>& events) {
    for (const KeyCoordinate& event : events) {
        // Releases and other keys are passed over; with several digits in one frame the last one
        // stays, as each replaces the path.
        if (!event.down || event.key < FIRST_DIGIT_KEY_POSITION || event.key > LAST_DIGIT_KEY_POSITION) continue;
        menu.menu_hotkey_path = std::vector<int64_t>{event.key + 32};
        // The folders that were hovered or open are forgotten too: the new path starts at the top,
        // and type_letter appends to it instead of taking up the open folders.
        menu.menu_hovered_path.clear();
        menu.menu_hovered_path_next.clear();
        menu.menu_open_path.clear();
    }
}

// The hotkeys of the open folders, so that typing goes on from the innermost. A path of an older build of
// the menu contributes the folders it still names.
std::vector<int64_t> open_folder_hotkeys(const ComponentMenuState& menu) {
    const std::vector<ComponentMenuNodeRef> folders = walk_menu_folders(menu.menu, menu.menu_open_path);
    std::vector<int64_t> hotkeys{};
    for (size_t depth = 0; depth < folders.size(); ++depth) {
        const ComponentMenuNode& folder = *folders[depth];
        if (!get_is_custom(folder)) {
            hotkeys.push_back(get_progress_int(folder.hotkey_setting));
            continue;
        }
        // first(depth) covers the folders above this one, without the folder itself: for the third
        // folder, at depth 2, the key is the text of folders 0 and 1 followed by its own name.
        const std::string key = menu_path_text(std::span(folders).first(depth)) + get_name(folder);
        hotkeys.push_back(get_progress_string_to_int(setting_hk_menu_custom_internal, key, NO_HOTKEY));
    }
    return hotkeys;
}

void type_letter(ComponentMenuState& menu, int64_t letter) {
    // Needs a path to exist; the caller returns early when there is none.
    std::vector<int64_t>& path = *menu.menu_hotkey_path;
    // Empty means typing has begun but nothing was entered, so the open folders supply the start.
    // With two folders open, the first letter becomes the third entry.
    if (path.empty()) path = open_folder_hotkeys(menu);
    path.push_back(letter);
}

// ---- Keyboard events ----------------------------------------------------------------------------------------

void handle_keyboard_events(PresenterContext& presenter_ctx, const HeldKeyCombos& keys, uint16_t gui_flags,
                            bool level_map_shown) {
    BoardInput& input = presenter_ctx.board.board_input;
    // Runs before the focus check below because a sequence already begun goes on without board
    // focus; the function tests the focus itself for starting one.
    handle_component_menu_hotkey(presenter_ctx.board.component_menu, keys, gui_flags, level_map_shown,
                                 board_input_outputs.read_key_positions);
    if (!level_map_shown && is_shortcut_clicked(SL_COMMENT_WIRE, keys)) {
        // Acts as a switch: pressed again, the shortcut puts the comment tool away, and pressed
        // with another tool selected it replaces that tool.
        if (input.selected_tool == tool_wire_comment) {
            input.selected_tool.reset();
        } else {
            input.selected_tool = tool_wire_comment;
        }
    }
    if (!is_board_focused(gui_flags)) return;
    if (!level_map_shown || dev_mode) {
        // When several fire in one frame the last wins.
        for (uint8_t i = 0; i < SL_WIRE_COLORS.size(); ++i) {
            if (is_shortcut_clicked(SL_WIRE_COLORS[i], keys))
                input.selected_wire_color = static_cast<uint8_t>(LAST_WIRE_COLOR - i);
        }
    }
    // Checked after the colour shortcuts, so it wins when both fire in one frame.
    if (dev_mode && is_shortcut_clicked(from_keys({ImGuiKey::GraveAccent}), keys)) {
        input.selected_wire_color = DEVELOPER_WIRE_COLOR;
    }
}

// ---- Tool cursor ------------------------------------------------------------------------------------------

// The size, comment and delete tools show their own cursor, whose kind is the tool's number; the multi-select
// tool keeps the system's, and so does a tool that the level does not allow.
std::optional<uint8_t> tool_cursor(const std::optional<ToolbarTool>& tool, bool level_map_shown) {
    if (level_map_shown || !tool || *tool == tool_multi_select || !is_tools_allowed()) return std::nullopt;
    return static_cast<uint8_t>(*tool);
}

// ---- Wires under the mouse ------------------------------------------------------------------------------------

// The wire of a point lookup, when the board still has it (the lookups are as of the last ordering).
std::optional<int64_t> find_wire(const ModelContext& model_ctx, Point pt) {
    const int64_t wire_id = get_wire(pt);
    // With four wires on the board, ids 0 to 3 pass and 4 is taken as stale; reading a wire by
    // such an id would go past the list.
    if (wire_id == INVALID_WIRE_ID || wire_id >= wires_len(model_ctx.schematic)) return std::nullopt;
    return wire_id;
}

void open_wire_comment_editor(const ModelContext& model_ctx, PresenterContext& presenter_ctx, Point pt) {
    const std::optional<int64_t> wire_id = find_wire(model_ctx, pt);
    if (!wire_id) return;
    open(presenter_ctx.board.popups.wire_comment_editor,
         WireCommentData{*wire_id, get_wire(model_ctx.schematic, *wire_id).comment});
}

void recolor_and_save(ModelContext& model_ctx, PresenterContext& presenter_ctx, Point pt, bool whole_cluster) {
    // Leaves a loaded immutable circuit unchanged and unsaved; handle_update_wire still counts the
    // key press as used.
    if (immutable_loaded()) return;
    const uint8_t color = presenter_ctx.board.board_input.selected_wire_color;
    if (whole_cluster) {
        recolor_wire_cluster(model_ctx, pt, color);
    } else {
        recolor_wire(model_ctx, pt, color);
    }
    save(model_ctx, presenter_ctx);
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestStatic);
}

// ---- Hover feedback ------------------------------------------------------------------------------------------

std::string developer_hint(const Component& component, int64_t id) {
    // substr(4) drops the first four characters of the kind's text and throws std::out_of_range
    // for a shorter one, so the text of a kind needs at least four characters.
    return to_text(component.kind).substr(4) + " " + std::to_string(component.custom_id) + " " + std::to_string(id) +
           " " + std::to_string(component.permanent_id.value) + " " + component.user_label;
}

bool shows_wire_head_hint() {
    if (dev_mode) return false;
    for (std::string_view level : NO_WIRE_HEAD_HINT_LEVELS) {
        if (loaded_level == level) return false;
    }
    return true;
}

// The text beside the mouse and the hover hint; the component under the mouse, or NONE_UNDER_MOUSE.
int64_t show_hover_feedback(ModelContext& model_ctx, PresenterContext& presenter_ctx, const BoardMouse& mouse,
                            Point pt) {
    // A reference, so the assignments below write straight into the board's hover text; a
    // component's name replaces a wire head hint at the same point.
    std::string& hint_text = presenter_ctx.board.next_hover_text;
    if (shows_wire_head_hint() && is_wire_head(pt)) hint_text = translate(WIRE_HEAD_HINT_TEXT_ID, WIRE_HEAD_HINT_TEXT);
    const int64_t id = get_component_id(pt);
    if (id != NONE_UNDER_MOUSE) {
        hint_text = get_hover_name(model_ctx, id);
        if (dev_mode) {
            // If the lookup names a component that is gone, the hover name set above stays.
            if (const std::optional<Component> component = get_component(model_ctx, id)) {
                hint_text = developer_hint(*component, id);
            }
        }
        hint_at_component(presenter_ctx, id);
        return id;
    }
    const int64_t* pin_owner = find_value(board_lookups.component_at_pin, pt);
    // A pin hints at its owner, yet the function goes on to return NONE_UNDER_MOUSE, so a click on
    // the pin is treated as one on a wire head or empty ground.
    if (pin_owner) hint_at_component(presenter_ctx, *pin_owner);
    const std::optional<int64_t> wire_id = find_wire(model_ctx, pt);
    if (!wire_id) {
        // A right click on ground without component or wire closes the open menu folders, unless a
        // component is held for placing.
        if (presenter_ctx.board.placing_component.kind == com_none && mouse.right_clicked) {
            presenter_ctx.board.component_menu.menu_open_path.clear();
        }
    } else if (!pin_owner) {
        try_hint_at_wire(presenter_ctx, *wire_id, get_wire(model_ctx.schematic, *wire_id), mouse.position);
    }
    return NONE_UNDER_MOUSE;
}

// A refused paste's reason goes for good once the preview moves, turns or goes.
void forget_stale_paste_refusal(PresenterContext& presenter_ctx) {
    if (shown_paste_refusal(presenter_ctx).empty()) presenter_ctx.board.paste_refusal.reset();
}

// ---- Clicks -----------------------------------------------------------------------------------------------------

std::optional<UserAction> use_tool(ModelContext& model_ctx, PresenterContext& presenter_ctx, ToolbarTool tool,
                                   const BoardMouse& mouse, Point pt) {
    // The size and comment tools finish within the click; delete and multi-select start an action
    // that follows the button, and it runs at once on this same press.
    switch (tool) {
    case tool_bit_size: {
        const int64_t id = get_component_id(pt);
        if (id != NONE_UNDER_MOUSE && set_component_size_to_word_size(model_ctx, id)) {
            upgrade(presenter_ctx.update_state, UpdateRequest::RequestPreorder);
        }
        return std::nullopt;
    }
    case tool_wire_comment: open_wire_comment_editor(model_ctx, presenter_ctx, pt); return std::nullopt;
    case tool_delete: return start_delete_slow(mouse.position);
    case tool_multi_select: return start_drag_select(mouse.position);
    }
    internal_fault("unknown toolbar tool " + std::to_string(static_cast<int>(tool)));
}

// The held component or the paste preview goes onto the board; it stays held either way.
void report_placement(PresenterContext& presenter_ctx, bool placed) {
    if (!placed) {
        play_board_sound(snd_blocked);
        return;
    }
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestPreorder);
    play_board_sound(snd_new);
}

void paste_clipboard(ModelContext& model_ctx, PresenterContext& presenter_ctx) {
    const ClipboardCache& clipboard = presenter_ctx.clipboard;
    const PasteResult pasted = add_clipboard_to_board(model_ctx, clipboard);
    std::optional<PasteRefusalNote>& note = presenter_ctx.board.paste_refusal;
    // An earlier refusal is dropped before the new result is looked at, so a paste that succeeds
    // leaves no old note.
    note.reset();
    if (pasted.refusal != pr_none) {
        // Offset and rotation are kept with the text so that the note can later be matched against
        // where the preview is.
        note = PasteRefusalNote{
            .text = paste_refusal_text(pasted), .offset = clipboard.offset, .rotation = clipboard.rotation};
    }
    report_placement(presenter_ctx, pasted.changed);
}

std::optional<UserAction> click_wire_head_or_empty(ModelContext& model_ctx, PresenterContext& presenter_ctx,
                                                   const BoardMouse& mouse, const IdleClick& click,
                                                   bool level_map_shown) {
    UpdateState& update = presenter_ctx.update_state;
    presenter_ctx.board.selected_component_panel.reset();
    if (!is_wire_head(click.pt)) {
        // Shift on empty ground keeps the selection, and the rubber band adds to it.
        if (click.shift) return start_drag_select(mouse.position);
        deselect_everything();
        upgrade(update, UpdateRequest::RequestUpdateSelectionContent);
        return start_place_wire(click.pt);
    }
    // A head that is already selected keeps the whole selection, so that a plain press on it can
    // drag the group.
    if (!click.shift && !click.alt && !is_wire_head_selected(click.pt)) {
        deselect_everything();
        upgrade(update, UpdateRequest::RequestUpdateSelectionContent);
    }
    // Alt narrows the selection to this head, shift adds the head to it, and a double click
    // selects the head for moving.
    if (click.shift || click.alt || mouse.left_double_clicked) {
        if (click.alt) deselect_everything();
        select_wire_head(model_ctx, click.pt);
    }
    if (click.shift) {
        upgrade(update, UpdateRequest::RequestUpdateSelectionContent);
        return start_drag_select(mouse.position);
    }
    // Selecting a head is still possible on an immutable circuit; moving it or wiring from it is
    // not.
    if (!level_map_shown && immutable_loaded()) return std::nullopt;
    // A plain single click on an unselected head falls through to the wire below, while after a
    // double click the head is selected and moves instead.
    if (click.alt || is_wire_head_selected(click.pt)) {
        upgrade(update, UpdateRequest::RequestMoveSelection);
        return start_move_selection(click.pt);
    }
    return start_place_wire(click.pt);
}

std::optional<UserAction> click_component(ModelContext& model_ctx, PresenterContext& presenter_ctx,
                                          const BoardMouse& mouse, const IdleClick& click, bool level_map_shown) {
    // A lookup older than the board names a component no longer there: nothing to click.
    if (!get_component(model_ctx, click.id)) return std::nullopt;
    // Pressing a member of the selection keeps the others, so a drag moves them together.
    if (!click.shift && !click.alt && !selected_components.contains(click.id)) deselect_everything();
    if (mouse.left_double_clicked) {
        select_component_pins(model_ctx, click.id);
    } else {
        presenter_ctx.board.selected_component_panel = component_panel(model_ctx, click.id);
        select_component(model_ctx, click.id, NO_ID);
    }
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestUpdateSelectionContent);
    // Comes after the component was selected, because the rubber band's first frame stashes the
    // selection it builds on.
    if (click.shift) return start_drag_select(mouse.position);
    if (!level_map_shown && immutable_loaded()) return std::nullopt;
    return start_move_selection(click.pt);
}

std::optional<UserAction> handle_left_click(ModelContext& model_ctx, PresenterContext& presenter_ctx,
                                            const BoardMouse& mouse, const IdleClick& click, bool level_map_shown) {
    // Outside developer mode a click on an unlocked gate loads its level, and on the level map
    // nothing further is tried, whether a gate was hit or not.
    if (!dev_mode) {
        const std::optional<Component> gate = get_component(model_ctx, click.id);
        // A level load replaces the board: nothing else of this click applies.
        if (gate && is_unlocked(*gate) &&
            load_level_frontend(model_ctx, presenter_ctx, gate->user_label, default_path<SanitizedFolder>(), true)) {
            return std::nullopt;
        }
        if (level_map_shown) return std::nullopt;
    }
    if (!immutable_loaded()) {
        if (is_clipboard_visible(presenter_ctx.clipboard)) {
            paste_clipboard(model_ctx, presenter_ctx);
            // Pasting ends the click even when it was refused, as placing does below, so a blocked
            // click does not reach the board underneath.
            return std::nullopt;
        }
        if (presenter_ctx.board.placing_component.kind != com_none) {
            report_placement(presenter_ctx, add_component(model_ctx, presenter_ctx.board.placing_component));
            return std::nullopt;
        }
    }
    if (!level_map_shown) {
        std::optional<ToolbarTool>& tool = presenter_ctx.board.board_input.selected_tool;
        if (tool) {
            if (is_tools_allowed()) return use_tool(model_ctx, presenter_ctx, *tool, mouse, click.pt);
            // A tool still selected where tools are not allowed is put away, and the click does
            // nothing else.
            tool.reset();
            return std::nullopt;
        }
        // Shift and alt clicks pass over the widgets, so a component can be selected through a
        // button drawn on it.
        if (!click.shift && !click.alt) {
            if (std::optional<UserAction> widget =
                    handle_press_interactables(model_ctx, presenter_ctx, mouse.position)) {
                return widget;
            }
        }
    }
    // Misc levels, the level map among them, take no clicks on components and wires.
    if (!dev_mode && get_campaign_level(loaded_level).kind == LevelKind::misc) return std::nullopt;
    if (click.id == NONE_UNDER_MOUSE) {
        return click_wire_head_or_empty(model_ctx, presenter_ctx, mouse, click, level_map_shown);
    }
    return click_component(model_ctx, presenter_ctx, mouse, click, level_map_shown);
}

std::optional<UserAction> handle_right_click(PresenterContext& presenter_ctx, const BoardMouse& mouse,
                                             const IdleClick& click) {
    // A right click first drops what the cursor carries: the preview, then the held component.
    // With neither, shift or the multi-select tool starts deselecting, and otherwise deleting
    // begins.
    if (is_clipboard_visible(presenter_ctx.clipboard)) {
        hide_clipboard(presenter_ctx.clipboard);
        upgrade(presenter_ctx.update_state, UpdateRequest::RequestMoveClipboard);
        return std::nullopt;
    }
    if (presenter_ctx.board.placing_component.kind != com_none) {
        drop_held_component(presenter_ctx);
        return std::nullopt;
    }
    if (click.shift || presenter_ctx.board.board_input.selected_tool == tool_multi_select) {
        return start_drag_deselect(mouse.position);
    }
    return start_delete_fast();
}

}  // namespace

std::optional<UserAction> handle_no_action_yet(ModelContext& model_ctx, PresenterContext& presenter_ctx,
                                               const HeldKeyCombos& keys, const BoardMouse& mouse, uint16_t gui_flags,
                                               bool level_map_shown) {
    BoardContext& board = presenter_ctx.board;
    // Cleared up front so that the early returns below leave no tool cursor behind.
    board.cursor_request.reset();
    if (board.bottom_panel_level.kind == BottomPanelLevelKind::RacerQuestion) return std::nullopt;
    // Comes before the hover test, so a requested link starts even while the mouse is off the
    // board.
    if (std::optional<UserAction> link = handle_start_signal_link(presenter_ctx)) return link;
    // Skipped while the held keys are unchanged, which also keeps read_key_positions from being
    // called on such frames.
    if (keys.current != keys.previous) handle_keyboard_events(presenter_ctx, keys, gui_flags, level_map_shown);
    // Kept while the action a click starts runs, so that the delete tool's cursor stays through its press.
    board.cursor_request = tool_cursor(board.board_input.selected_tool, level_map_shown);
    forget_stale_paste_refusal(presenter_ctx);
    if (!is_board_hovered(gui_flags)) return std::nullopt;
    IdleClick click{.pt = point(mouse.position)};
    // A wire shortcut uses up the frame: hover feedback is skipped and a click in the same frame
    // is not handled.
    if ((!level_map_shown || dev_mode) &&
        handle_update_wire(model_ctx, presenter_ctx, keys, click.pt, level_map_shown)) {
        return std::nullopt;
    }
    // Has to precede the clicks, which need the component id it returns.
    click.id = show_hover_feedback(model_ctx, presenter_ctx, mouse, click.pt);
    click.shift = is_shift(keys.current);
    click.alt = is_alt(keys.current);
    if (mouse.left_clicked) return handle_left_click(model_ctx, presenter_ctx, mouse, click, level_map_shown);
    if (mouse.right_clicked) return handle_right_click(presenter_ctx, mouse, click);
    // Mirrors the conditions handle_left_click sets for widgets: off the level map, no tool
    // selected, neither shift nor alt.
    if (!level_map_shown && !presenter_ctx.board.board_input.selected_tool && !click.shift && !click.alt) {
        handle_hover_interactables(model_ctx, presenter_ctx, mouse.position);
    }
    return std::nullopt;
}

std::optional<UserAction> handle_start_signal_link(PresenterContext& presenter_ctx) {
    const WatcherLinkState& link = presenter_ctx.board.watcher_link;
    if (!link.pending_link) return std::nullopt;
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestRefocusRegisters);
    // The request is read and not cleared here: end_link resets it when the link ends.
    return start_link_watcher_watchee(link.link_path.start, *link.pending_link);
}

// Returns true when a wire shortcut was pressed, even if there was no wire to change, so that the
// caller stops there.
bool handle_update_wire(ModelContext& model_ctx, PresenterContext& presenter_ctx, const HeldKeyCombos& keys, Point pt,
                        bool level_map_shown) {
    if (keys.current == keys.previous) return false;
    BoardInput& input = presenter_ctx.board.board_input;
    if (is_shortcut_clicked(SL_COLOR_WIRE, keys)) {
        recolor_and_save(model_ctx, presenter_ctx, pt, false);
        return true;
    }
    if (is_shortcut_clicked(SL_COLOR_WIRE_CLUSTER, keys)) {
        recolor_and_save(model_ctx, presenter_ctx, pt, true);
        return true;
    }
    if (is_shortcut_clicked(SL_PIPETTE_WIRE, keys)) {
        input.selected_wire_color = pipette_wire(model_ctx, pt);
        return true;
    }
    if (is_shortcut_clicked(SL_COMMENT_WIRE, keys)) {
        // On the board the same press has already switched the comment tool; switched off, it opens nothing.
        if (level_map_shown || input.selected_tool == tool_wire_comment) {
            open_wire_comment_editor(model_ctx, presenter_ctx, pt);
        }
        return true;
    }
    return false;
}

void handle_component_menu_hotkey(ComponentMenuState& menu, const HeldKeyCombos& keys, uint16_t gui_flags,
                                  bool level_map_shown, const KeyPositionReader& read_key_positions) {
    if (level_map_shown && !dev_mode) return;
    // Shift with the board focused opens an empty path; a path already begun is kept, so pressing
    // shift again does not wipe it.
    if (is_board_focused(gui_flags) && is_shift(keys.current) && !menu.menu_hotkey_path) {
        menu.menu_hotkey_path.emplace();
    }
    if (menu.menu_hotkey_assigned || !menu.menu_hotkey_path) return;
    // Digits go first because they restart the path: a digit and a letter in one frame give the
    // digit, then the letter.
    type_top_level_digits(menu, read_key_positions());
    for (int64_t letter : clicked_letters(keys)) type_letter(menu, letter);
}

}  // namespace korvella
