// demo_tables: the live truth tables of the basic gates, the switch and the one-bit decoder in the component
// description panel: each kind's table, the readers of the combination its inputs hold in the running
// simulation, and the widget that draws a table with that combination's column highlighted. Rebuilt every
// frame; the simulation's state is read without a lock. Main thread, inside the panel's window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/model_types.hpp"
#include "platform/gui/gui_values.hpp"

namespace korvella {

inline constexpr uint32_t DEMO_HIGHLIGHT_COLOR = 0xDD9B44FF;

// Rows of markup cells: column 0 the translated row label, column c >= 1 the cell ("[F]", "[T]" or "[Z]") of
// input combination c - 1, in which bit i is input i.
using DemoRows = std::vector<std::vector<std::string>>;

// True for the kinds that show a truth table.
bool has_demo_table(ComponentKind kind);
// The kind's table; empty for a kind without one.
DemoRows demo_rows(ComponentKind kind);
// The combination the component's inputs hold now: the switch counts its inputs in reverse, the decoder takes
// its first input's whole word (0 without inputs).
uint64_t demo_index(const Component& component);

// Readers of the running simulation. An undriven input, and one without a value of its own (placed since the
// last ordering, or stale), counts as 0.
uint64_t get_index_from_binary_inputs(const std::vector<ValueStructure>& inputs);  // bit i: input i's bit 0
uint64_t get_index_from_input(const ValueStructure& input);                        // the input's word

// The table at text scale 1.5 s, its value columns centred across D.x and the table centred in 1.1 H; the
// column of `index` highlighted under the cells. The cells take no mouse input.
void demo_table(uint64_t index, const DemoRows& rows, double H, ImVec2 D, double s);

}  // namespace korvella
