// watcher_links: the links that probes, screens and memories keep to the components they watch. Finds
// the component (and, inside a custom component, the watchable part) under the mouse, decides whether
// it may be linked to a watcher's slot, writes the link, and links a run of a RAM's words as named
// registers. Links change the watcher in the board's schematic directly and record no undo step; in a
// read-only circuit nothing is linked. Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/core/geometry.hpp"
#include "model/core/model_types.hpp"
#include "model/core/sizes.hpp"
#include "presenter/state/user_action.hpp"

namespace korvella {

// The kinds a watcher may link to as a whole.
// clang-format off
inline constexpr std::array<ComponentKind, 22> WATCHABLE_KINDS = {
    com_delay_line_bit,       com_register_bit,         com_counter,
    com_register_word,        com_register_word_config, com_probe_wire_asm,
    com_delay_line_word,      com_cc_level_output,      com_level_input_word,
    com_level_input_switched, com_level_output_word,    com_level_output_switched,
    com_level_output_counter, com_cc_input,             com_cc_output,
    com_probe_memory_bit,     com_probe_memory_word,    com_probe_wire_bit,
    com_probe_wire_word,      com_cc_level_input,       com_ram,
    com_delay_line_word_config,
};
// clang-format on

// A watchable part wins only nearer than this squared distance to the mouse, in cells.
inline constexpr double WATCHEE_REACH_SQUARED = 1'000'000.0;
// The most registers one run links, whatever count the player typed.
inline constexpr int64_t MAX_LINKED_REGISTERS = 4096;
inline constexpr const char* DEFAULT_REGISTER_PREFIX = "reg_";

// The candidate under the mouse: the component and, for a custom component, the index of its nearest
// watchable part (-1 for a component watched as a whole); with a copy of the component.
struct BestWatchee {
    WatcheeId watchee{};
    Component component{};
};

enum LinkResult : uint8_t {
    lr_linked = 0,
    lr_cleared = 1,    // the watchee may not be linked there: the slot was emptied, its name too; in a
                       // read-only circuit nothing changes
    lr_both_rams = 2,  // nothing changed; the board offers the register-run link instead
};

// A run of a RAM's words: the RAM, how many words, each of what size.
struct RegisterRun {
    int64_t component_id = 0;
    int64_t count = 0;  // from the player's text: clamped to the RAM's words and MAX_LINKED_REGISTERS
    Bits size{};
    bool operator==(const RegisterRun&) const = default;
};

// Where a register run goes: the watcher, its first slot and the prefix of the registers' names.
struct RegisterRunTarget {
    int64_t component_id = 0;
    int64_t first_slot = 0;
    std::string name_prefix{};  // DEFAULT_REGISTER_PREFIX when empty
    bool operator==(const RegisterRunTarget&) const = default;
};

// Finding and judging watchees. A watcher is a component and a slot of its linked_components; a watchee
// a component and an index into its linked_indexes. Ids off the board are IndexErrors.
std::optional<BestWatchee> get_component_best_watchee(const ModelContext& model_ctx, Point point);
bool is_valid_watchee(const ModelContext& model_ctx, WatcheeId watcher, WatcheeId watchee,
                      const std::vector<WatcheeId>& excluded);

// Where a watchee lies on the board: the component's position, or for index 0 and up the place of that
// watchable part inside it, turned with the component.
Point get_watchee_point(const Component& component, int64_t index);
// The grid point of what the watcher's slot shows: the watched component's position, or for a part inside a
// custom component the part's place, turned with the component. Nothing for an empty or stale link.
std::optional<Point> get_watcher_source(const ModelContext& model_ctx, WatcheeId watcher);

// Linking. The watcher's list grows with empty links up to the slot.
LinkResult link_watcher_watchee(ModelContext& model_ctx, WatcheeId watchee, WatcheeId watcher,
                                const std::vector<WatcheeId>& excluded);
// A size of 0 bits, a count of 0 or less, or a watchee that is not a RAM links nothing. A RAM watcher gets
// one link per word, named prefix and number; any other watcher a link to the run's first word.
void link_watcher_assembler_watchee(ModelContext& model_ctx, const RegisterRun& watchee,
                                    const RegisterRunTarget& target);

}  // namespace korvella
