// custom_design: how a custom component looks on the board. One cell of a
// custom component stands for an 8 by 8 block of its schematic; its 32 by 32
// design grid combines the painted design of the schematic file (high nibbles)
// with marks computed from the schematic's parts (low nibbles), and gives the
// component's shape, face drawing and label place. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/core/geometry.hpp"
#include "model/core/model_types.hpp"
#include "model/core/prototype_list.hpp"

namespace korvella {

// Custom cell (0, 0) is design cell (15, 15).
inline constexpr Point CUSTOM_OFFSET{15, 15};

// Design ids (low nibbles) by index; ids 0 (nothing) and 3 (body) have no kind of their own.
inline constexpr std::array<ComponentKind, 9> DESIGN_IDS = {
    com_none,           com_cc_input,          com_cc_output,       com_none,         com_probe_memory_bit,
    com_probe_wire_bit, com_probe_memory_word, com_probe_wire_word, com_static_value,
};

inline constexpr uint8_t DESIGN_ID_INPUT = 1;
inline constexpr uint8_t DESIGN_ID_OUTPUT = 2;
inline constexpr uint8_t DESIGN_ID_BODY = 3;

// The custom-grid cell of a schematic position; OverflowError past the 16-bit range.
Point get_custom_position(Point position);

// Marks one design cell for a part of the given kind.
void add_position(ComponentKind kind, Point cell, Prototype& prototype);

// Recomputes the design marks, shape, bounds, scale and label anchor of the stored prototype and stores it again.
void update_custom_design(const std::vector<Component>& components, int64_t custom_id);
// The same on a prototype of the caller's own.
void update_custom_design(const std::vector<Component>& components, Prototype& prototype);

}  // namespace korvella
