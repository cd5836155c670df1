/*
 * Answers where a widget sits by searching two constant tables from top to bottom and returning
 * the first match. One table is keyed by widget and component kind together, the other by
 * component kind alone. Each public getter for a button or scroll bar fixes the widget and passes
 * the kind on to find_placement. A miss gives no value in the first table but the point (0, 0) in
 * the second. Nothing here changes at run time, so the getters can be called in any order.
 */
#include "presenter/flows/board/widgets/widget_placements.hpp"

#include <cstdint>

namespace korvella {

namespace {

// Half of the lookup key: com_ram alone has five rows in PLACEMENTS, which only this value tells
// apart.
enum class Widget : uint8_t {
    WatcherButton,
    PushButton,
    KeyboardRecordButton,
    AddressJumpButton,
    BufferEditButton,
    BufferScrollBar,
    EndianButton,
    DramButton,
};

struct PlacementRow {
    Widget widget = Widget::WatcherButton;
    ComponentKind kind = com_none;
    // Centre first, then full size. The com_ram edit button at (14.4, -7.95) with size (2, 1)
    // covers x 13.4 to 15.4 and y -8.45 to -7.45, which ends above the scroll bar's top at 0.55 -
    // 7.4 = -6.85. Moving or resizing one of them has to keep that gap, or their hit areas
    // overlap.
    WidgetPlacement placement{};
};

// clang-format off
constexpr PlacementRow PLACEMENTS[] = {
    {Widget::WatcherButton,        com_probe_memory_bit,  {{1.0f, -1.0f},     {0.85f, 0.85f}}},
    {Widget::WatcherButton,        com_probe_memory_word, {{2.0f, -1.0f},     {0.85f, 0.85f}}},
    {Widget::WatcherButton,        com_screen,            {{-25.0f, -19.8f},  {0.85f, 0.85f}}},
    {Widget::PushButton,           com_push_button,       {{0.0f, 0.0f},      {2.0f, 2.0f}}},
    {Widget::KeyboardRecordButton, com_keyboard,          {{-4.8f, -1.8f},    {1.0f, 1.0f}}},
    {Widget::AddressJumpButton,    com_ram,               {{-13.8f, -7.7f},   {1.0f, 1.0f}}},
    {Widget::BufferEditButton,     com_ram,               {{14.4f, -7.95f},   {2.0f, 1.0f}}},
    {Widget::BufferScrollBar,      com_ram,               {{14.8f, 0.55f},    {0.55f, 14.8f}}},
    {Widget::EndianButton,         com_ram,               {{-12.0f, -7.7f},   {1.0f, 1.0f}}},
    {Widget::DramButton,           com_ram,               {{-12.8f, -7.7f},   {1.0f, 1.0f}}},
};

// Unlike a WidgetPlacement, the offset is a corner and in whole twentieths of a unit: {-48, -27}
// means (-2.4, -1.35).
struct StaticValueRow {
    ComponentKind kind = com_none;
    Point offset{};
};

// The rows run by rising x offset, but the search does not depend on their order. A kind needs a
// single row, since a second one would never be reached.
constexpr StaticValueRow STATIC_VALUE_OFFSETS[] = {
    {com_load_port, {-290, -27}},          {com_store_port, {-290, -27}},
    {com_probe_wire_asm, {-68, -27}},
    {com_level_input_word, {-50, -27}},    {com_level_output_word, {-50, -27}},  {com_level_output_switched, {-50, -27}},
    {com_probe_memory_word, {-48, -28}},
    {com_counter, {-48, -27}},             {com_register_word, {-48, -27}},      {com_constant, {-48, -27}},
    {com_delay_line_word, {-48, -27}},     {com_static_value, {-48, -27}},
    {com_verilog_input, {-47, -26}},
    {com_static_indexer, {-26, -6}},
    {com_cc_level_input, {-20, -76}},
    {com_cc_input, {-20, -56}},
    {com_cc_level_output, {-15, -96}},
    {com_or_word, {-14, -27}},             {com_and_word, {-14, -27}},           {com_nand_word, {-14, -27}},
    {com_nor_word, {-14, -27}},            {com_xor_word, {-14, -27}},           {com_xnor_word, {-14, -27}},
    {com_switch_word, {-14, -23}},
    {com_equal, {-12, -28}},               {com_less_u, {-12, -28}},             {com_less_s, {-12, -28}},
    {com_neg, {-12, -28}},                 {com_add, {-12, -28}},                {com_mul, {-12, -28}},
    {com_div, {-12, -28}},                 {com_lsl, {-12, -28}},                {com_lsr, {-12, -28}},
    {com_rol, {-12, -28}},                 {com_ror, {-12, -28}},                {com_asr, {-12, -28}},
    {com_clz, {-12, -28}},                 {com_ctz, {-12, -28}},                {com_inc, {-12, -28}},
    {com_mod, {-12, -28}},
    {com_maker_word_8, {-10, -68}},        {com_splitter_word_8, {-10, -68}},    {com_concatenator_8, {-10, -68}},
    {com_splitter_word_2, {-10, -30}},
    {com_maker_word_4, {-10, -28}},        {com_splitter_word_4, {-10, -28}},    {com_concatenator_4, {-10, -28}},
    {com_maker_word_2, {-9, -30}},
    {com_not_word, {-9, -23}},
    {com_mux, {-8, -25}},
    {com_level_gate, {0, 0}},              {com_level_delay_gate, {0, 0}},
    {com_verilog_output, {15, -26}},
};
// clang-format on

std::optional<WidgetPlacement> find_placement(Widget widget, ComponentKind kind) {
    // Both parts of the key must match: for the watcher button of com_screen the first two rows
    // fit the widget but not the kind, and the third is returned.
    for (const PlacementRow& row : PLACEMENTS) {
        if (row.widget == widget && row.kind == kind) return row.placement;
    }
    // An empty result is needed because a zero offset is a real placement, as the com_push_button
    // row shows.
    return std::nullopt;
}

}  // namespace

std::optional<WidgetPlacement> get_watcher_button_offset(ComponentKind kind) {
    return find_placement(Widget::WatcherButton, kind);
}

std::optional<WidgetPlacement> get_push_button_offset(ComponentKind kind) {
    return find_placement(Widget::PushButton, kind);
}

std::optional<WidgetPlacement> get_keyboard_record_button_offset(ComponentKind kind) {
    return find_placement(Widget::KeyboardRecordButton, kind);
}

std::optional<WidgetPlacement> get_address_jump_button_offset(ComponentKind kind) {
    return find_placement(Widget::AddressJumpButton, kind);
}

std::optional<WidgetPlacement> get_buffer_edit_button_offset(ComponentKind kind) {
    return find_placement(Widget::BufferEditButton, kind);
}

std::optional<WidgetPlacement> get_buffer_scroll_bar_offset(ComponentKind kind) {
    return find_placement(Widget::BufferScrollBar, kind);
}

std::optional<WidgetPlacement> get_endian_button_offset(ComponentKind kind) {
    return find_placement(Widget::EndianButton, kind);
}

std::optional<WidgetPlacement> get_dram_button_offset(ComponentKind kind) {
    return find_placement(Widget::DramButton, kind);
}

// Takes no kind, because one placement serves every component; it is relative to the pin and not
// to the component's position.
WidgetPlacement get_short_circuit_pin_offset() { return {{0.0f, -1.2f}, {2.0f, 2.5f}}; }

Point get_static_value_offset(ComponentKind kind) {
    for (const StaticValueRow& row : STATIC_VALUE_OFFSETS) {
        if (row.kind == kind) return row.offset;
    }
    // This equals the rows of com_level_gate and com_level_delay_gate, so a caller cannot tell
    // from (0, 0) whether the kind has a row.
    return {};
}

}  // namespace korvella
