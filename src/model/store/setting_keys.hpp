// setting_keys: the 179 keys of the progress store, their names (which are
// also their keys in "settings.txt"), their kinds and built-in defaults, and
// the keyboard positions that the menu-hotkey keys start from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvella {

// Names the one field of an entry that carries its value. value_text and read_value in
// settings_file.cpp both switch on it, and a kind with no case there ends in internal_fault, so a
// new kind needs a case in each, one writing the text and one reading the same text back.
enum ProgressKind : uint8_t { pk_bool = 0, pk_int = 1, pk_string = 2, pk_int_to_int = 3, pk_string_to_int = 4 };

// General keys, then shortcuts (packed key combinations), then component-menu
// hotkeys (a character code; the defaults are keyboard positions), then two tables,
// then keys added later.
enum SettingKey : uint8_t {
    // A key's number is its index into progress_values(), and progress_text writes the entries in
    // this order, while a line of the settings file is matched by name. The numbers must run from
    // 0 without gaps, since that loop counts up to SETTING_KEY_COUNT and casts each index back to
    // a key.
    setting_last_save_update = 0,
    setting_current_level = 1,
    setting_loaded_architecture = 2,
    // Left out of progress_text even when set. Its value comes from the token store, and
    // load_progress moves a value found in the settings file there.
    setting_server_token = 3,
    setting_ever_changed_cycle_speed = 4,
    setting_hub_license_checkbox = 5,
    setting_verilog_mode = 6,
    setting_verilog_use_wor = 7,
    // read_stored_language also looks this one up straight from the file's text, without the
    // store.
    setting_language = 8,
    setting_color_blind = 9,
    setting_accessibility_mode = 10,
    setting_window_mode = 11,
    setting_window_position = 12,
    setting_window_size = 13,
    setting_music_volume = 14,
    setting_effects_volume = 15,
    setting_wire_animation_speed = 16,
    // The shortcuts, 17 to 46, lie before FIRST_MENU_HOTKEY, so the conversion from keyboard
    // positions to characters does not touch them.
    setting_shortcut_rotate = 17,
    setting_shortcut_color_wire = 18,
    setting_shortcut_cluster_color = 19,
    setting_shortcut_pipette_wire = 20,
    setting_shortcut_comment_wire = 21,
    setting_shortcut_console = 22,
    setting_shortcut_pan_up = 23,
    setting_shortcut_pan_down = 24,
    setting_shortcut_pan_left = 25,
    setting_shortcut_pan_right = 26,
    setting_shortcut_undo = 27,
    setting_shortcut_redo = 28,
    setting_shortcut_copy = 29,
    setting_shortcut_paste = 30,
    setting_shortcut_cut = 31,
    setting_shortcut_select_all = 32,
    setting_shortcut_reset_cycle = 33,
    setting_shortcut_next_cycle = 34,
    setting_shortcut_run_cycle = 35,
    setting_shortcut_wire_color_0 = 36,
    setting_shortcut_wire_color_1 = 37,
    setting_shortcut_wire_color_2 = 38,
    setting_shortcut_wire_color_3 = 39,
    setting_shortcut_wire_color_4 = 40,
    setting_shortcut_wire_color_5 = 41,
    setting_shortcut_wire_color_6 = 42,
    setting_shortcut_wire_color_7 = 43,
    setting_shortcut_wire_color_8 = 44,
    setting_shortcut_wire_color_9 = 45,
    setting_shortcut_wire_color_10 = 46,
    // First key of the converted range, and the one load_progress tests: a negative number here is
    // taken to mean that the range still holds positions, and the whole range is then converted.
    setting_hk_menu_bit = 47,
    setting_hk_menu_bit_logic = 48,
    setting_hk_menu_com_not_bit = 49,
    setting_hk_menu_com_and_bit = 50,
    setting_hk_menu_com_or_bit = 51,
    setting_hk_menu_com_nand_bit = 52,
    setting_hk_menu_com_nor_bit = 53,
    setting_hk_menu_com_xor_bit = 54,
    setting_hk_menu_com_xnor_bit = 55,
    setting_hk_menu_com_and_3_bit = 56,
    setting_hk_menu_com_or_3_bit = 57,
    setting_hk_menu_bit_multi = 58,
    setting_hk_menu_com_splitter_bit_8 = 59,
    setting_hk_menu_com_splitter_bit_4 = 60,
    setting_hk_menu_com_splitter_bit_2 = 61,
    setting_hk_menu_com_maker_bit_8 = 62,
    setting_hk_menu_com_maker_bit_4 = 63,
    setting_hk_menu_com_maker_bit_2 = 64,
    setting_hk_menu_com_off = 65,
    setting_hk_menu_com_on = 66,
    setting_hk_menu_com_switch_bit = 67,
    setting_hk_menu_com_full_adder = 68,
    setting_hk_menu_com_decoder_1 = 69,
    setting_hk_menu_com_decoder_2 = 70,
    setting_hk_menu_com_decoder_3 = 71,
    setting_hk_menu_com_register_bit = 72,
    setting_hk_menu_com_delay_line_bit = 73,
    setting_hk_menu_word = 74,
    setting_hk_menu_word_logic = 75,
    setting_hk_menu_com_not_word = 76,
    setting_hk_menu_com_and_word = 77,
    setting_hk_menu_com_or_word = 78,
    setting_hk_menu_com_nand_word = 79,
    setting_hk_menu_com_nor_word = 80,
    setting_hk_menu_com_xor_word = 81,
    setting_hk_menu_com_xnor_word = 82,
    setting_hk_menu_com_lsl = 83,
    setting_hk_menu_com_lsr = 84,
    setting_hk_menu_com_asr = 85,
    setting_hk_menu_com_rol = 86,
    setting_hk_menu_com_ror = 87,
    setting_hk_menu_com_clz = 88,
    setting_hk_menu_com_ctz = 89,
    setting_hk_menu_word_multi = 90,
    setting_hk_menu_com_splitter_word_8 = 91,
    setting_hk_menu_com_splitter_word_4 = 92,
    setting_hk_menu_com_splitter_word_2 = 93,
    setting_hk_menu_com_maker_word_8 = 94,
    setting_hk_menu_com_maker_word_4 = 95,
    setting_hk_menu_com_maker_word_2 = 96,
    setting_hk_menu_com_concatenator_8 = 97,
    setting_hk_menu_com_concatenator_4 = 98,
    setting_hk_menu_com_concatenator_2 = 99,
    setting_hk_menu_word_math = 100,
    setting_hk_menu_com_add = 101,
    setting_hk_menu_com_neg = 102,
    setting_hk_menu_com_inc = 103,
    setting_hk_menu_com_mul = 104,
    setting_hk_menu_com_div = 105,
    setting_hk_menu_com_mod = 106,
    setting_hk_menu_com_equal = 107,
    setting_hk_menu_com_less_u = 108,
    setting_hk_menu_com_less_s = 109,
    setting_hk_menu_com_switch_word = 110,
    setting_hk_menu_com_mux = 111,
    setting_hk_menu_com_constant = 112,
    setting_hk_menu_com_counter = 113,
    setting_hk_menu_com_register_word = 114,
    setting_hk_menu_com_delay_line_word = 115,
    setting_hk_menu_misc = 116,
    setting_hk_menu_misc_memory = 117,
    setting_hk_menu_com_ram = 118,
    setting_hk_menu_com_load_port = 119,
    setting_hk_menu_com_store_port = 120,
    setting_hk_menu_misc_auto = 121,
    setting_hk_menu_com_static_value = 122,
    setting_hk_menu_com_static_eval = 123,
    setting_hk_menu_com_static_indexer_config = 124,
    setting_hk_menu_com_register_word_config = 125,
    setting_hk_menu_com_delay_line_word_config = 126,
    setting_hk_menu_com_static_indexer = 127,
    setting_hk_menu_com_probe_wire_asm = 128,
    setting_hk_menu_io = 129,
    setting_hk_menu_io_io = 130,
    setting_hk_menu_com_time = 131,
    setting_hk_menu_com_keyboard = 132,
    setting_hk_menu_com_push_button = 133,
    setting_hk_menu_io_displays = 134,
    setting_hk_menu_com_screen = 135,
    setting_hk_menu_com_segment_display = 136,
    setting_hk_menu_io_probes = 137,
    setting_hk_menu_com_probe_memory_bit = 138,
    setting_hk_menu_com_probe_memory_word = 139,
    setting_hk_menu_com_probe_wire_bit = 140,
    setting_hk_menu_com_probe_wire_word = 141,
    setting_hk_menu_io_levels = 142,
    setting_hk_menu_com_level_output_switched = 143,
    setting_hk_menu_com_level_input_switched = 144,
    setting_hk_menu_io_verilog = 145,
    setting_hk_menu_com_verilog_output = 146,
    setting_hk_menu_com_verilog_input = 147,
    setting_hk_menu_com_cc_output = 148,
    setting_hk_menu_com_cc_input = 149,
    setting_hk_menu_com_halt = 150,
    setting_hk_menu_custom = 151,
    setting_hk_menu_dev = 152,
    setting_hk_menu_dev_outputs = 153,
    setting_hk_menu_com_cc_level_output = 154,
    setting_hk_menu_com_level_output_word = 155,
    setting_hk_menu_com_level_output_1_pin = 156,
    setting_hk_menu_com_level_output_2_pin = 157,
    setting_hk_menu_com_level_output_3_pin = 158,
    setting_hk_menu_com_level_output_4_pin = 159,
    setting_hk_menu_com_level_output_8_pin = 160,
    setting_hk_menu_com_level_output_counter = 161,
    setting_hk_menu_dev_inputs = 162,
    setting_hk_menu_com_cc_level_input = 163,
    setting_hk_menu_com_level_input_word = 164,
    setting_hk_menu_com_level_input_1_pin = 165,
    setting_hk_menu_com_level_input_2_pin = 166,
    setting_hk_menu_com_level_input_3_pin = 167,
    setting_hk_menu_com_level_input_4_pin = 168,
    setting_hk_menu_com_level_gate = 169,
    setting_hk_menu_com_level_delay_gate = 170,
    // From here on the keys lie past LAST_MENU_HOTKEY and keep their values when the hotkeys are
    // converted. That range is one unbroken run, so a hotkey added after this point would not be
    // part of it.
    setting_hk_menu_custom_internal = 171,
    setting_hk_menu_custom_leaf = 172,
    // Keys added at the end leave the earlier indexes unchanged, but SETTING_KEY_COUNT has to grow
    // with them.
    setting_server_address = 173,  // "host" or "host:port" of the score server; empty: none
    setting_profile_page_address = 174,  // "https://host[:port]" of the player's profile page; empty: none
    // The main menu's community pages, "https://…" each; empty: the page's button is not shown.
    setting_community_qq_address = 175,
    setting_community_reddit_address = 176,
    setting_community_youtube_address = 177,
    setting_community_discord_address = 178,
};

// One more than the last key, 178 + 1, because the keys start at 0. progress_text stops below this
// count, so a key numbered at or above it would not be written.
inline constexpr size_t SETTING_KEY_COUNT = 179;
// Both ends belong to the range: keys 47 to 170 are 170 - 47 + 1 = 124 hotkeys, and
// convert_default_menu_hotkeys loops with <=. Each of them needs a default that hotkey_character
// accepts, or the conversion ends in internal_fault.
inline constexpr SettingKey FIRST_MENU_HOTKEY = setting_hk_menu_bit;
inline constexpr SettingKey LAST_MENU_HOTKEY = setting_hk_menu_com_level_delay_gate;

// The built-in default of one key; only the field of its kind is meaningful.
struct SettingDefault {
    // A view owns no characters, so the text it points to must outlive this entry.
    std::string_view name{};
    ProgressKind kind = pk_bool;
    bool b_val = false;
    // For a menu hotkey this is a position, not a character: 0 to 14 index a keyboard layout, -1
    // to -9 stand for the digits 1 to 9, and -10 for the digit 0.
    int64_t i_val = 0;
    std::string_view s_val{};
};

// The hotkey conversion reads its positions from here rather than from the store, so its result
// does not depend on what the store holds in that range.
const SettingDefault& setting_default(SettingKey key);

// Names: to_text gives the key's name; find matches the first character exactly
// and the rest ignoring letter case and underscores.
std::string to_text(SettingKey key);
std::string to_text(ProgressKind kind);
// By this rule "aBC" finds a key named "ab_c" but "Abc" does not. Without a match the result is
// empty, which load_progress_line logs as an invalid name and is_token_line takes for some other
// line.
std::optional<SettingKey> find_setting_key(std::string_view name);

}  // namespace korvella
