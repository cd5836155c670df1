// program_fixture: what the program-text tests share: shared areas at fixed
// made-up addresses (so that whole texts can be pinned), the compile check
// through libsimlang.so, golden files, and builders of small circuits.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/level_types.hpp"
#include "model/core/model_types.hpp"
#include "model/core/simulator_types.hpp"
#include "model/simulation/ordering/ordering_fixture.hpp"
#include "model/simulation/program/program_text.hpp"

namespace korvella::test {

// Addresses no program built from them may run with: they only pin texts.
SharedAreas fixed_areas();

// "" when the text compiles, else the compiler's "Line N: message".
std::string compile_error(const std::string& text);

// Compares with golden/<name>.si; with KORVELLA_UPDATE_GOLDEN=1 in the environment it rewrites the file.
void expect_golden(const std::string& name, const std::string& text);

// A level with an id and a script, so that the generator accepts it.
Level test_level(const std::string& level_id, LevelKind kind = LevelKind::misc, int64_t cycle_past_fail = 0);

// Allocations handed out from 256 upward, like the ordering's.
struct Slots {
    int64_t next = 256;
};
Allocation take_slot(Slots& slots, int64_t bytes, bool can_be_z = false);

// A value on a net of its own: index and replay index are one slot.
ValueStructure value_at(const Allocation& allocation, int64_t word_size, WireCompKind kind = wck_normal);

// A RAM with a buffer at made-up addresses (data at `data`, reset data and settings after it).
Component ram(int64_t permanent_id, int64_t size, bool little_endian, InitialDataKind init, int64_t data);

// A component the level placed, with a label.
Component level_part(ComponentKind kind, const std::string& label, int64_t word_size);

// Generates against fixed_areas(); the text must compile. Fails the test on an error.
std::string generate(const Level& level, const std::vector<Component>& components,
                     const std::vector<int64_t>& solve_order, const std::string& level_source,
                     int64_t max_value_index = 256);

// Two word switches, always on, drive one bus from the level inputs "a" and "b"; the level output "out"
// reads the bus.
ordering_test::Circuit two_drivers_on_one_bus();

}  // namespace korvella::test
