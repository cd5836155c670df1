// component_queries: what the board's panels, popups and input handlers ask of single components: a
// component's settings and whether a memory shows the button that opens its editor. Main thread.
#pragma once

#include <cstdint>

#include "model/core/model_types.hpp"

namespace korvella {

// The setting of a placed file or punch-card memory that decides, on a fixed one, whether its editor opens.
inline constexpr int64_t EDITABLE_FIXED_MEMORY_SETTING = 2;

uint64_t get_setting(int64_t setting_index, const Component& component);  // 0 past the last setting

// Always in developer mode; otherwise by how the memory is initialised: never for zeroes, always for a
// program, the hex editor or persistent memory, and for a file or punch card unless the level fixed the
// component and its editable setting is 0.
bool is_edit_button_visible(const Component& component);

}  // namespace korvella
