/*
 * Turns changes in the held keys into the component menu's hotkey path. A path that is present but
 * empty means typing has begun and nothing is chosen yet. A digit replaces the path; a letter
 * extends it, and the first letter on an empty path fills it from the open folders beforehand.
 * Digits are handled before letters, so both in one frame read as folder, then letter.
 */
#include "presenter/user_input/board_io/action/none.hpp"

#include <span>
#include <string>

#include "model/core/model_state.hpp"
#include "model/store/progress_store.hpp"

namespace korvella {

namespace {

constexpr int64_t NO_HOTKEY = 0;

void type_top_level_digits(ComponentMenuState& menu, const std::vector<KeyCoordinate>& events) {
    for (const KeyCoordinate& event : events) {
        if (!event.down || event.key < FIRST_DIGIT_KEY_POSITION || event.key > LAST_DIGIT_KEY_POSITION) continue;
        // Assigns instead of appending, so the last digit of a batch wins.
        menu.menu_hotkey_path = std::vector<int64_t>{event.key + 32};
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
        // The key is the text of the folders above this one followed by its own name, so equal
        // names under different parents have separate entries.
        const std::string key = menu_path_text(std::span(folders).first(depth)) + get_name(folder);
        hotkeys.push_back(get_progress_string_to_int(setting_hk_menu_custom_internal, key, NO_HOTKEY));
    }
    return hotkeys;
}

void type_letter(ComponentMenuState& menu, int64_t letter) {
    std::vector<int64_t>& path = *menu.menu_hotkey_path;
    if (path.empty()) path = open_folder_hotkeys(menu);
    path.push_back(letter);
}

}  // namespace

void handle_component_menu_hotkey(ComponentMenuState& menu, const HeldKeyCombos& keys, uint16_t gui_flags,
                                  bool level_map_shown, const KeyPositionReader& read_key_positions) {
    if (level_map_shown && !dev_mode) return;
    // Shift starts a path only when there is none; otherwise pressing it again would wipe what was
    // typed.
    if (is_board_focused(gui_flags) && is_shift(keys.current) && !menu.menu_hotkey_path) {
        menu.menu_hotkey_path.emplace();
    }
    // Returns before the reader is called, because reading uses up the recorded events.
    if (menu.menu_hotkey_assigned || !menu.menu_hotkey_path) return;
    type_top_level_digits(menu, read_key_positions());
    for (int64_t letter : clicked_letters(keys)) type_letter(menu, letter);
}

}  // namespace korvella
