// load_morph: brings the fixed components of a circuit just loaded for a level
// (the level's inputs, outputs and other parts the player may not remove) into
// line with the level's reference circuit in the campaign folder: duplicates of
// a permanent id go, fixed components take the reference's data where they
// stand, fixed components the reference no longer knows are matched by kind or
// made ordinary, and reference components still missing are added. Changes the
// schematic in place and nothing on disk. Main thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/core/level_types.hpp"
#include "model/core/model_types.hpp"
#include "model/core/schematic.hpp"
#include "model/core/sizes.hpp"

namespace korvella {

// The reference data of one fixed component.
struct MorphEntry {
    ComponentKind kind = com_none;
    Bits word_size{};
    std::vector<LinkedComponent> linked_components{};
    BufferInitializeInfo buffer_info{};
    std::string user_label{};
    std::vector<uint64_t> settings{};
    std::map<std::string, AsmRelativePath> selected_programs{};
    bool operator==(const MorphEntry&) const = default;
};

// By permanent id, so the matching of strays by kind repeats run to run.
using MorphEntries = std::map<PermanentId, MorphEntry>;

// Nothing in developer mode. KeyError, with the schematic unchanged, for a level the campaign lacks.
void apply_load_morph(Schematic& schematic, const std::string& level_id, bool rematch_strays);

// The reference's data onto the component at index (the links too for a RAM); it keeps its kind, place,
// turn, permanent id and everything else, and is no longer an over-budget ghost. IndexError outside the list.
void copy_overwrite_data(Schematic& schematic, int64_t index, const MorphEntry& entry);

// Steps of the morph.
// The level's reference circuit (or its shared data folder's); empty for the foundry, the sandbox, and a
// file that is missing or cannot be read.
Schematic read_reference_circuit(const Level& level);
// Every fixed component of the reference, a later one of an id replacing an earlier one.
MorphEntries reference_entries(const Schematic& reference);
// Level inputs and outputs, which an unmatched stray must not keep.
bool is_level_pin_kind(ComponentKind kind);

}  // namespace korvella
