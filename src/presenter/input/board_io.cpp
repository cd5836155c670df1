#include "presenter/input/board_io.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model/board/board_state.hpp"
#include "model/board/editing_commands.hpp"
#include "model/board/placing.hpp"
#include "model/core/errors.hpp"
#include "model/core/model_state.hpp"
#include "model/core/prototype_list.hpp"
#include "model/game/utilities/run_control.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/host/device_input.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/store/progress_store.hpp"
#include "platform/gui/editor_widgets.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/board/commands/clipboard_commands.hpp"
#include "presenter/flows/board/commands/delete_commands.hpp"
#include "presenter/flows/board/commands/point_commands.hpp"
#include "presenter/flows/board/queries/buffer_offsets.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/board/queries/cycle_controls.hpp"
#include "presenter/flows/board/widgets/interactables.hpp"
#include "presenter/flows/component_menu/menu_hotkey_keys.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"
#include "presenter/flows/levels/racer_trials.hpp"
#include "presenter/gui/converters.hpp"
#include "presenter/input/board_io/action.hpp"
#include "presenter/state/coordinates.hpp"

namespace korvella {

namespace {

constexpr int64_t NO_CUSTOM_HOTKEY = -1;
constexpr int64_t NO_BUILTIN_HOTKEY = 0;
// Stands for a missing table entry where it must match no letter and no old hotkey.
constexpr int64_t MISSING = -2;

constexpr int32_t LEFT_BUTTON = 0;
constexpr int32_t RIGHT_BUTTON = 1;
constexpr int32_t MIDDLE_BUTTON = 2;
constexpr float DEFAULT_DRAG_THRESHOLD = -1.0f;
constexpr int KEY_CODE_COUNT = 256;

// ---- The frame's steps ------------------------------------------------------------------------------------

BoardMouse sample_mouse(Vector2 position) {
    return {.position = position,
            .left_down = igIsMouseDown_ID(LEFT_BUTTON, ImGuiKeyOwner_Any),
            .left_clicked = igIsMouseClicked_InputFlags(LEFT_BUTTON, 0, ImGuiKeyOwner_Any),
            .left_double_clicked = igIsMouseDoubleClicked_ID(LEFT_BUTTON, ImGuiKeyOwner_Any),
            .left_released = igIsMouseReleased_ID(LEFT_BUTTON, ImGuiKeyOwner_Any),
            .right_down = igIsMouseDown_ID(RIGHT_BUTTON, ImGuiKeyOwner_Any),
            .right_clicked = igIsMouseClicked_InputFlags(RIGHT_BUTTON, 0, ImGuiKeyOwner_Any),
            .right_double_clicked = igIsMouseDoubleClicked_ID(RIGHT_BUTTON, ImGuiKeyOwner_Any),
            .right_released = igIsMouseReleased_ID(RIGHT_BUTTON, ImGuiKeyOwner_Any)};
}

// Key-ups, then key-downs, then the recorded positions; afterwards no step of this frame sees a held key.
void forward_keys_to_keyboard(HeldKeyCombos& keys, const HeldKeyCodes& codes) {
    for (int code = 0; code < KEY_CODE_COUNT; ++code) {
        const auto key = static_cast<uint8_t>(code);
        if (has_ingame_keycode(codes.previous, key) && !has_ingame_keycode(codes.current, key)) {
            simulator_queue_key_up(kr_character, key);
        }
    }
    for (int code = 0; code < KEY_CODE_COUNT; ++code) {
        const auto key = static_cast<uint8_t>(code);
        if (has_ingame_keycode(codes.current, key) && !has_ingame_keycode(codes.previous, key)) {
            simulator_queue_key_down(kr_character, key);
        }
    }
    if (board_input_outputs.read_key_positions) {
        for (const KeyCoordinate& event : board_input_outputs.read_key_positions()) {
            simulator_queue_key(kr_coordinate, event.key, event.down);
        }
    }
    keys.current.reset();
}

// Held component, modal popups, toolbar tool, then the main menu: one rung per press.
void handle_escape(PresenterContext& presenter_ctx) {
    BoardContext& board = presenter_ctx.board;
    if (board.placing_component.kind != com_none) {
        drop_held_component(presenter_ctx);
    } else if (!is_all_modals_hidden(board.popups)) {
        hide_all_modals(board.popups);
    } else if (board.board_input.selected_tool) {
        board.board_input.selected_tool.reset();
    } else {
        change_scene(presenter_ctx, Scene::SceneMainMenu);
    }
}

struct ManualInputKey {
    ImGuiKey key = ImGuiKey::None;
    int64_t value = 0;
};

constexpr std::array<ManualInputKey, 6> MANUAL_INPUT_KEYS = {{{ImGuiKey::LeftArrow, MANUAL_INPUT_LEFT},
                                                              {ImGuiKey::UpArrow, MANUAL_INPUT_UP},
                                                              {ImGuiKey::RightArrow, MANUAL_INPUT_RIGHT},
                                                              {ImGuiKey::DownArrow, MANUAL_INPUT_DOWN},
                                                              {ImGuiKey::Enter, MANUAL_INPUT_ENTER},
                                                              {ImGuiKey::Tab, MANUAL_INPUT_TAB}}};

void send_manual_input(const HeldKeyCombos& keys) {
    for (const ManualInputKey& entry : MANUAL_INPUT_KEYS) {
        if (!is_key_clicked(keys, entry.key)) continue;
        set_manual_input(entry.value);
        return;
    }
}

// The held component follows the mouse; the paste preview shows at the grid point under it.
void track_placement(PresenterContext& presenter_ctx, Point mouse) {
    Component& held = presenter_ctx.board.placing_component;
    if (held.kind != com_none && set_position_from_mouse(held, mouse)) {
        upgrade(presenter_ctx.update_state, UpdateRequest::RequestMoveClipboard);
    }
    ClipboardCache& clipboard = presenter_ctx.clipboard;
    if (mouse == clipboard.offset) return;
    clipboard.offset = mouse;
    if (is_clipboard_visible(clipboard)) upgrade(presenter_ctx.update_state, UpdateRequest::RequestMoveClipboard);
}

// A held shortcut takes the step in every frame of its hold and acts in the first.
template <typename Act>
bool take_held_shortcut(BoardInput& input, const KeyComboSetting& shortcut, const HeldKeyCombos& keys, Act act) {
    const ShortcutHold hold = hold_shortcut(input, shortcut, keys);
    if (hold == sh_pressed) act();
    return hold != sh_up;
}

void step_cycle(ModelContext& model_ctx, PresenterContext& presenter_ctx) {
    if (!is_next_cycle_control_enabled(model_ctx, presenter_ctx)) return;
    if (!next_cycle(model_ctx)) {
        play_board_sound(snd_blocked);
        return;
    }
    widget::igCodeEditorEnsureHighlighedLineVisible();
    play_board_sound(snd_button);
}

void run_fast(ModelContext& model_ctx, PresenterContext& presenter_ctx) {
    if (!is_run_cycle_control_enabled(model_ctx, presenter_ctx)) return;
    if (!run_fast_cycle(model_ctx)) {
        play_board_sound(snd_blocked);
        return;
    }
    play_board_sound(snd_button);
    model_ctx.is_running = true;
}

// True when one of them is held: the frame's input ends.
bool handle_simulation_shortcuts(ModelContext& model_ctx, PresenterContext& presenter_ctx, const HeldKeyCombos& keys) {
    BoardInput& input = presenter_ctx.board.board_input;
    return take_held_shortcut(input, SL_RESET_CYCLE, keys,
                              [&] {
                                  if (is_reset_cycle_control_enabled(model_ctx)) reset_simulation_run(model_ctx);
                              }) ||
           take_held_shortcut(input, SL_NEXT_CYCLE, keys, [&] { step_cycle(model_ctx, presenter_ctx); }) ||
           take_held_shortcut(input, SL_RUN_CYCLE, keys, [&] { run_fast(model_ctx, presenter_ctx); });
}

void turn_quarter(uint8_t& rotation) { rotation = static_cast<uint8_t>((rotation + 1) % 4); }

// The paste preview or the held component turns; else the one selected component, on an editable board.
void rotate_held_or_selected(ModelContext& model_ctx, PresenterContext& presenter_ctx) {
    Component& held = presenter_ctx.board.placing_component;
    if (is_clipboard_visible(presenter_ctx.clipboard) || held.kind != com_none) {
        turn_quarter(is_clipboard_visible(presenter_ctx.clipboard) ? presenter_ctx.clipboard.rotation : held.rotation);
        upgrade(presenter_ctx.update_state, UpdateRequest::RequestMoveClipboard);
        play_board_sound(snd_rotate);
        return;
    }
    if (immutable_loaded() || !try_rotate_component(model_ctx)) return;
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestPreorder);
    play_board_sound(snd_rotate);
}

void show_paste_preview(ModelContext& model_ctx, PresenterContext& presenter_ctx) {
    ClipboardCache& clipboard = presenter_ctx.clipboard;
    if (is_empty(clipboard) || immutable_loaded()) return;
    deselect_everything();
    update_clipboard_cache(clipboard, model_ctx.schematic);
    show_clipboard(clipboard);
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestUpdateSelectionContent);
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestMoveClipboard);
}

struct PanShortcut {
    const KeyComboSetting* shortcut = nullptr;
    void (*pan)(ViewModel& camera) = nullptr;
};

constexpr std::array<PanShortcut, 4> PAN_SHORTCUTS = {{{&SL_PAN_UP, pan_camera_up},
                                                       {&SL_PAN_DOWN, pan_camera_down},
                                                       {&SL_PAN_LEFT, pan_camera_left},
                                                       {&SL_PAN_RIGHT, pan_camera_right}}};

Vector2 display_size() { return to_vec2(igGetIO().DisplaySize); }

// The hovered entry among its siblings, and the hotkey text of the folder holding them.
struct HotkeyPlace {
    std::string path_text{};
    std::vector<ComponentMenuNodeRef> siblings{};
    size_t index = 0;
};

// ---- Custom tables: first match wins, a new key goes last ---------------------------------------------------

template <class Table, class Key>
int64_t table_value(const Table& table, const Key& key, int64_t missing) {
    for (const auto& [held, value] : table) {
        if (held == key) return value;
    }
    return missing;
}

template <class Table, class Key>
void table_set(Table& table, const Key& key, int64_t value) {
    for (auto& [held, held_value] : table) {
        if (held != key) continue;
        held_value = value;
        return;
    }
    table.emplace_back(key, value);
}

// The two tables of the Custom folder's entries: folders by path text, components by custom id.
struct CustomHotkeys {
    StringToIntList folders{};
    IntToIntList leaves{};
};

CustomHotkeys read_custom_hotkeys() {
    return {get_progress_string_to_int(setting_hk_menu_custom_internal),
            get_progress_int_to_int(setting_hk_menu_custom_leaf)};
}

bool is_custom_entry(const ComponentMenuNode& node) {
    return node.kind == ComponentMenuNodeKind::custom ||
           (node.kind == ComponentMenuNodeKind::folder && get_is_custom(node));
}

int64_t read_custom_hotkey(const CustomHotkeys& tables, const HotkeyPlace& place, const ComponentMenuNode& entry,
                           int64_t missing) {
    if (entry.kind == ComponentMenuNodeKind::custom) return table_value(tables.leaves, get_custom_id(entry), missing);
    return table_value(tables.folders, place.path_text + get_name(entry), missing);
}

void write_custom_hotkey(CustomHotkeys& tables, const HotkeyPlace& place, const ComponentMenuNode& entry,
                         int64_t value) {
    if (entry.kind == ComponentMenuNodeKind::custom) {
        table_set(tables.leaves, get_custom_id(entry), value);
    } else {
        table_set(tables.folders, place.path_text + get_name(entry), value);
    }
}

// Built-in entries never lie in the Custom folder; one that does, in a menu of another build, is passed over.
void assign_custom_entry(const HotkeyPlace& place, int64_t letter) {
    const CustomHotkeys stored = read_custom_hotkeys();
    CustomHotkeys tables = stored;
    const ComponentMenuNode& entry = *place.siblings[place.index];
    const int64_t old = read_custom_hotkey(tables, place, entry, NO_CUSTOM_HOTKEY);
    if (letter == old) {
        write_custom_hotkey(tables, place, entry, NO_CUSTOM_HOTKEY);
    } else {
        write_custom_hotkey(tables, place, entry, letter);
        for (size_t i = 0; i < place.siblings.size(); ++i) {
            const ComponentMenuNode& sibling = *place.siblings[i];
            if (i == place.index || !is_custom_entry(sibling)) continue;
            if (read_custom_hotkey(tables, place, sibling, MISSING) == letter) {
                write_custom_hotkey(tables, place, sibling, old);
            }
        }
    }
    if (tables.leaves != stored.leaves) set_progress_int_to_int(setting_hk_menu_custom_leaf, tables.leaves);
    if (tables.folders != stored.folders) set_progress_string_to_int(setting_hk_menu_custom_internal, tables.folders);
}

// ---- Built-in entries: siblings come from the whole catalogue, shown in this level or not ----------------

// The key name of the built-in folder at a category path, less the common prefix: "_bit_logic".
std::string folder_part(std::span<const TranslatableText> categories) {
    return folder_hotkey_name({categories.begin(), categories.end()}).substr(MENU_HOTKEY_KEY_PREFIX.size());
}

// The key names of the entries beside a built-in folder: the components and folders in its parent folder
// (the folder itself among them).
std::vector<std::string> builtin_folder_sibling_keys(const ComponentMenuNode& folder) {
    std::string parent = to_text(folder.hotkey_setting).substr(MENU_HOTKEY_KEY_PREFIX.size());
    parent.erase(std::min(parent.rfind('_'), parent.size()));
    std::vector<std::string> keys{};
    for (int index = 0; index < COMPONENT_KIND_COUNT; ++index) {
        const std::vector<TranslatableText>& categories = PROTOTYPES[index].category_path;
        if (categories.empty()) continue;
        const std::string full = folder_part(categories);
        const std::string inner = folder_part(std::span(categories).first(categories.size() - 1));
        if (full == parent) {
            keys.push_back(component_hotkey_name(static_cast<ComponentKind>(index)));
        } else if (inner == parent) {
            keys.push_back(std::string(MENU_HOTKEY_KEY_PREFIX) + full);
        }
    }
    return keys;
}

// The key names of the entries beside a built-in component: the other components of its category path and
// the folders one level below that path.
std::vector<std::string> builtin_component_sibling_keys(const ComponentMenuNode& component) {
    const ComponentKind own_kind = get_component_kind(component);
    const std::vector<TranslatableText>& path = PROTOTYPES[own_kind].category_path;
    std::vector<std::string> keys{};
    for (int index = 0; index < COMPONENT_KIND_COUNT; ++index) {
        const std::vector<TranslatableText>& categories = PROTOTYPES[index].category_path;
        if (index == own_kind || categories.empty()) continue;
        if (categories == path) {
            keys.push_back(component_hotkey_name(static_cast<ComponentKind>(index)));
        } else if (categories.size() == path.size() + 1 && std::equal(path.begin(), path.end(), categories.begin())) {
            keys.push_back(folder_hotkey_name(categories));
        }
    }
    return keys;
}

void assign_builtin_entry(const ComponentMenuNode& entry, const std::vector<std::string>& sibling_keys,
                          int64_t letter) {
    const SettingKey key = entry.hotkey_setting;
    const int64_t old = get_progress_int(key);
    if (letter == old) {
        set_progress_int(key, NO_BUILTIN_HOTKEY);
        return;
    }
    for (const std::string& name : sibling_keys) {
        const SettingKey sibling = get_setting_key_named(name);
        if (get_progress_int(sibling) == letter) set_progress_int(sibling, old);
    }
    set_progress_int(key, letter);
}

void assign_hotkey(const HotkeyPlace& place, int64_t letter) {
    const ComponentMenuNode& node = *place.siblings[place.index];
    switch (node.kind) {
    case ComponentMenuNodeKind::folder:
        if (get_is_custom(node)) {
            assign_custom_entry(place, letter);
        } else {
            assign_builtin_entry(node, builtin_folder_sibling_keys(node), letter);
        }
        return;
    case ComponentMenuNodeKind::custom: assign_custom_entry(place, letter); return;
    case ComponentMenuNodeKind::not_custom:
        assign_builtin_entry(node, builtin_component_sibling_keys(node), letter);
        return;
    }
    internal_fault("unknown component menu node kind " + std::to_string(static_cast<int>(node.kind)));
}

// The hovered entry, when every index of the path still names a folder and the last one an entry.
std::optional<HotkeyPlace> find_hovered_place(const ComponentMenuState& menu) {
    const std::vector<size_t>& hovered = menu.menu_hovered_path;
    const std::vector<size_t> folder_path(hovered.begin(), hovered.end() - 1);
    const std::vector<ComponentMenuNodeRef> folders = walk_menu_folders(menu.menu, folder_path);
    if (folders.size() != folder_path.size()) return std::nullopt;
    const std::vector<ComponentMenuNodeRef>& siblings = get_nodes(*folders.back());
    if (hovered.back() >= siblings.size()) return std::nullopt;
    return HotkeyPlace{menu_path_text(folders), siblings, hovered.back()};
}

}  // namespace

bool handle_component_menu_hotkey(ComponentMenuState& menu, const HeldKeyCombos& keys, uint16_t gui_flags) {
    if (!keys.current || !shift(*keys.current)) {
        menu.menu_hotkey_path.reset();
        return false;
    }
    // Top-level entries and the folders on the open path take no hotkey here.
    if (menu.menu_hovered_path.size() < 2 || menu.menu_open_path.size() >= menu.menu_hovered_path.size()) {
        if (!is_board_focused(gui_flags)) menu.menu_hotkey_path.reset();
        return false;
    }
    const std::optional<HotkeyPlace> place = find_hovered_place(menu);
    if (!place) return false;
    const std::vector<int64_t> letters = clicked_letters(keys);
    if (letters.empty()) return false;
    set_progress_together([&] { assign_hotkey(*place, letters.front()); });
    return true;
}

void handle_io_on_board(ModelContext& model_ctx, PresenterContext& presenter_ctx, ViewModel& camera,
                        HeldKeyCombos& keys, const HeldKeyCodes& held_key_codes, uint16_t gui_flags,
                        bool level_map_shown) {
    BoardContext& board = presenter_ctx.board;
    BoardInput& input = board.board_input;
    zoom_camera(camera, 0.0f, display_size());
    input.shortcut_held_last_frame = input.shortcut_held;
    input.shortcut_held.reset();
    const Vector2 position = get_mouse_position(camera);
    input.mouse = input.mouse_sampled;
    input.mouse_sampled = sample_mouse(position);
    if (!level_map_shown) {
        input.hovered_buffer_id = NO_BUFFER_VIEW;
        input.scrolled_buffer_id = NO_BUFFER_VIEW;
    }
    if (input.keyboard_recording_last_frame && !sim_halted()) forward_keys_to_keyboard(keys, held_key_codes);
    if (is_key_clicked(keys, ImGuiKey::Escape)) return handle_escape(presenter_ctx);
    if (!level_map_shown) {
        if (board.bottom_panel_level.kind == BottomPanelLevelKind::RacerQuestion) {
            return handle_racer_answer_shortcuts(model_ctx, presenter_ctx, board.bottom_panel_level.racer_question,
                                                 keys);
        }
        if (sim_get_cycle() == -1) send_manual_input(keys);
    }
    track_placement(presenter_ctx, point(position));
    if (!level_map_shown && handle_simulation_shortcuts(model_ctx, presenter_ctx, keys)) return;
    const bool focused = is_board_focused(gui_flags);
    const bool hovered = is_board_hovered(gui_flags);
    if ((hovered || focused) && (!level_map_shown || dev_mode) &&
        !handle_all_other_shortcuts(model_ctx, presenter_ctx, keys, gui_flags)) {
        return;
    }
    board.component_menu.menu_hotkey_assigned = handle_component_menu_hotkey(board.component_menu, keys, gui_flags);
    if (!hovered && !focused) return;
    if (focused && keys.current) handle_pan(presenter_ctx, camera, *keys.current);
    const BoardMouse mouse = input.mouse;
    // A right click drops the tool and still reaches the actions.
    if (mouse.right_clicked) input.selected_tool.reset();
    handle_middle_mouse(model_ctx, presenter_ctx, camera, gui_flags, mouse);
    handle_ongoing_action(model_ctx, presenter_ctx, camera, keys, mouse, gui_flags, level_map_shown);
}

bool handle_all_other_shortcuts(ModelContext& model_ctx, PresenterContext& presenter_ctx, const HeldKeyCombos& keys,
                                uint16_t gui_flags) {
    if (!is_board_focused(gui_flags)) return true;
    const UserActionKind action = presenter_ctx.board.user_action.kind;
    if (action == uak_place_wire) return true;
    if (action == uak_move_selection) {
        if (is_shortcut_clicked(SL_ROTATE, keys)) rotate_held_or_selected(model_ctx, presenter_ctx);
        return true;
    }
    BoardInput& input = presenter_ctx.board.board_input;
    UpdateState& update = presenter_ctx.update_state;
    ClipboardCache& clipboard = presenter_ctx.clipboard;
    const bool taken =
        take_held_shortcut(input, SL_UNDO, keys,
                           [&] {
                               if (undo_board(model_ctx)) upgrade(update, UpdateRequest::RequestPreorder);
                           }) ||
        take_held_shortcut(input, SL_REDO, keys,
                           [&] {
                               if (redo_board(model_ctx)) upgrade(update, UpdateRequest::RequestPreorder);
                           }) ||
        take_held_shortcut(input, SL_SELECT_ALL, keys,
                           [&] {
                               select_all(model_ctx);
                               upgrade(update, UpdateRequest::RequestUpdateSelectionContent);
                           }) ||
        take_held_shortcut(input, SL_CUT, keys,
                           [&] {
                               cut_selection_to_clipboard(model_ctx, clipboard);
                               upgrade(update, UpdateRequest::RequestPreorder);
                           }) ||
        take_held_shortcut(input, SL_COPY, keys, [&] { copy_selection_to_clipboard(model_ctx, clipboard); }) ||
        take_held_shortcut(input, SL_PASTE, keys, [&] { show_paste_preview(model_ctx, presenter_ctx); });
    if (taken) return false;
    if ((is_key_clicked(keys, ImGuiKey::Delete) || is_key_clicked(keys, ImGuiKey::Backspace)) &&
        try_delete_selected(model_ctx)) {
        upgrade(update, UpdateRequest::RequestPreorder);
        play_board_sound(snd_delete);
        return false;
    }
    if (is_shortcut_clicked(SL_CONSOLE, keys)) {
        Popup<Vector2>& console = presenter_ctx.board.popups.console;
        console.is_open = !console.is_open;
        play_board_sound(snd_start);
        return false;
    }
    if (is_shortcut_clicked(SL_ROTATE, keys)) rotate_held_or_selected(model_ctx, presenter_ctx);
    return true;
}

void handle_pan(PresenterContext& presenter_ctx, ViewModel& camera, const KeyCombo& held) {
    // Shift with letters types and assigns menu hotkeys.
    if (held.shift) return;
    for (const PanShortcut& entry : PAN_SHORTCUTS) {
        if (!contains(held, load(*entry.shortcut))) continue;
        clear(presenter_ctx.board.camera_target);
        entry.pan(camera);
    }
}

void handle_middle_mouse(ModelContext& model_ctx, PresenterContext& presenter_ctx, ViewModel& camera,
                         uint16_t gui_flags, const BoardMouse& mouse) {
    if (!is_board_hovered(gui_flags)) return;
    const GuiIo io = igGetIO();
    const Vector2 display = to_vec2(io.DisplaySize);
    const int64_t id = get_component_id(point(mouse.position));
    const std::optional<Component> component = get_component(model_ctx, id);
    if (component && component->kind == com_ram && get_byte_buffer_size(model_ctx, id).amount > BYTE_VIEW_SPAN) {
        scroll_buffer_offset(model_ctx, id, -io.MouseWheel);
    } else {
        zoom_camera(camera, io.MouseWheel, display);
    }
    if (igIsMouseDragging(MIDDLE_BUTTON, DEFAULT_DRAG_THRESHOLD)) {
        clear(presenter_ctx.board.camera_target);
        drag_camera(camera, to_vec2(io.MouseDelta) / display);
    }
}

void reset_simulation_run(ModelContext& model_ctx) {
    play_board_sound(snd_button);
    model_ctx.is_running = false;
    model_ctx.max_test_cycle = 0;
    model_ctx.max_test_cycle_test = 0;
    if (!is_level(bl_logic_gate_racer, loaded_level)) {
        set_sim_test(model_ctx, 0, true);
    } else if (!model_ctx.awaiting_next_test) {
        reset_cycle(model_ctx);
        clear_messages(model_ctx.messages);
    }
}

void handle_racer_answer_shortcuts(ModelContext& model_ctx, PresenterContext& presenter_ctx, RacerTrial& trial,
                                   const HeldKeyCombos& keys) {
    if (keys.current == keys.previous) return;
    if (is_shortcut_clicked(from_keys({ImGuiKey::GraveAccent}), keys)) {
        if (trial.answer != 0) {
            trial.last_answer = std::exchange(trial.answer, uint8_t{0});
        } else {
            trial.answer = trial.last_answer;
        }
        play_board_sound(snd_button);
    }
    for (int digit = 1; digit <= RACER_ANSWER_BITS; ++digit) {
        if (!is_key_clicked(keys, static_cast<ImGuiKey>(static_cast<int32_t>(ImGuiKey::Num1) + digit - 1))) continue;
        trial.answer ^= static_cast<uint8_t>(1u << (RACER_ANSWER_BITS - digit));
        play_board_sound(snd_tick);
    }
    if (!is_key_clicked(keys, ImGuiKey::Space)) return;
    if (trial.is_running) {
        answer_current_trial(model_ctx, presenter_ctx, trial);
    } else {
        start_trial(presenter_ctx, trial);
    }
}

}  // namespace korvella
