// io_states: the three lists of the board's inputs/outputs view (inputs,
// outputs, and the counters and registers as memories), with each entry's
// display name, in the player's order. That order lives in each listed
// component's `ui_order`, which every listing renumbers -2, -4, -6 … from the
// top of each list, so it survives saving and reloading. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/core/schematic.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// The value the numbering stops at once a list is longer than the 16-bit field can number.
inline constexpr int16_t LOWEST_UI_ORDER = -32768;

// Which list a component kind belongs to.
bool is_io_state_input_kind(ComponentKind kind);
bool is_io_state_output_kind(ComponentKind kind);
bool is_io_state_memory_kind(ComponentKind kind);

// Builds, names, sorts and renumbers; writes `ui_order` of every listed component.
IoStates get_io_states(Schematic& schematic);

// The loaded level's translation of a label (its `localized_labels`); outside a campaign level, or without
// a match, the label itself.
std::string localized_label(const std::string& label);
// A component's label as the board shows it: translated for the loaded level where the level placed it.
std::string shown_label(const Component& component);
// The name beside the mouse: a level pin with a label is called by it, as on the board and in this view;
// any other component by its name (`get_component_name`).
std::string get_hover_name(const ModelContext& model_ctx, int64_t index);

// Display names. An input or output with a label shows the label (localized for the loaded level) and no
// number; the number is the entry's place among its list when the list has two entries or more.
std::string get_io_state_input_name(const Schematic& schematic, int64_t index, std::optional<int64_t> number);
std::string get_io_state_output_name(const Schematic& schematic, int64_t index, std::optional<int64_t> number);
std::string get_io_state_memory_name(const Schematic& schematic, int64_t index, std::optional<int64_t> number);

// The order of two entries, x before y in the list: 0 or less keeps them so. Higher `ui_order` first; an
// entry whose `ui_order` is 0 (never numbered) never moves ahead of an earlier one.
int64_t ui_sort(const Schematic& schematic, const IoState& x, const IoState& y);
// The stable bottom-up merge sort the lists are ordered by; with `ui_sort`, whose answers for entries of
// `ui_order` 0 are no consistent order, the result depends on exactly its steps.
void ui_merge_sort(const Schematic& schematic, std::vector<IoState>& entries);

}  // namespace korvella
