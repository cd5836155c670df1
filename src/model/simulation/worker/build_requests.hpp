// build_requests: everything the main thread asks of the build worker goes
// out here. Compile-and-run and do requests are numbered 1, 2, 3 ... and
// recorded as awaited; `preorder` refreshes what the campaign map's level
// gates show and the width of switched level inputs, then sends the board.
// Main thread only; the counters live in model_state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/board/game_state.hpp"
#include "model/core/schematic.hpp"
#include "model/core/simulator_types.hpp"
#include "model/simulation/ordering/build_input.hpp"
#include "model/simulation/ordering/compile_thread_input.hpp"

namespace korvella {

// Sending. A compile-and-run or do request gets the next build id and becomes the awaited one; the schematic
// is the board it was made from and is not read. OverflowError when the ids run out.
void compile_thread_send(CompileThreadInput request, const Schematic& schematic);
// Any other kind goes as it is; a compile-and-run or do request here is an InternalError.
void compile_thread_send(CompileThreadInput request);

// Run commands.
// The target cycle of a command that runs to no particular cycle.
inline constexpr int64_t NO_TARGET_CYCLE = -1;
void sim_do(ModelContext& model_ctx, SimCommand command, int64_t target_cycle);
int64_t sim_get_cycle();
void sim_stop_and_refresh(ModelContext& model_ctx);

// What the campaign map shows, refreshed before each build.
std::optional<uint64_t> parse_unsigned_decimal(const std::string& text);  // digits only, no overflow
// The best delay of a delay gate's level: its stored value (key: its board index), lowered by recorded scores.
uint64_t get_best_delay(int64_t component_index, const std::string& level_id);
void update_level_gates(Schematic& schematic);
void update_switched_input_widths(Schematic& schematic, const Level& level);

// The loaded level's record; KeyError when the campaign lacks it.
const Level& get_loaded_level();
// Where the worker keeps the circuit's data: the level's save folder, for an architecture with its name.
std::string get_build_save_path(const Level& level);

// Sends the board as a compile-and-run request. False, logged and with nothing sent, when the level's scripts
// are there but cannot be read.
bool preorder(ModelContext& model_ctx, BoardLookups& lookups, const std::string& language);

// A board of this size is loading: the worker faults in heap for its first build and makes lists for its copy
// while the main thread places it and makes the request (the model's `board_read`).
void ready_first_build(size_t components, size_t wires);

}  // namespace korvella
