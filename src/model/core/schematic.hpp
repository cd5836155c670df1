// schematic: the circuit container, its components and wires, and the wire
// accessors. A wire id is its index in `wires`; a deleted wire stays as a
// tombstone (a path without segments) so that the other ids stay valid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/allocation.hpp"
#include "model/core/board_journal.hpp"
#include "model/core/model_types.hpp"
#include "model/core/path.hpp"
#include "model/core/sizes.hpp"

namespace korvella {

inline constexpr int64_t INVALID_WIRE_ID = -1;

enum WireRuntimeKind : uint8_t { r_normal = 0, r_short_circuit = 1 };

struct Wire {
    WireCompKind comp_kind = wck_normal;
    WireRuntimeKind runtime_kind = r_normal;
    uint8_t color = 0;      // saved
    std::string comment{};  // saved
    Path path{};            // saved: start and segments
    Bits word_size{};
    Allocation value_index = NO_ALLOC;
    int64_t delay = 0;
    bool circular_dependency = false;
    bool critical_path = false;
    bool reverse_flow = false;
    PermanentId custom_parent_id{};
    bool operator==(const Wire&) const = default;
};

struct Schematic {
    std::vector<Component> components{};  // by component id; slot 0 is never a placed component
    std::vector<std::vector<uint8_t>> component_buffer_references{};
    std::vector<Wire> wires{};  // by wire id, tombstones included
    uint16_t next_global_input = 0;
    int16_t level_size = 0;
    std::vector<int64_t> breakpoint_component_ids{};
    BoardJournal journal{};  // the components changed since each reader last looked
    bool operator==(const Schematic&) const = default;
};

// Wire accessors; a wire id outside 0 .. wires_len - 1 throws IndexError.
int64_t add_wire(Schematic& schematic, const Wire& wire);
void add_wires(Schematic& schematic, const std::vector<Wire>& wires);
Wire get_wire(const Schematic& schematic, int64_t wire_id);
void set_wire(Schematic& schematic, int64_t wire_id, const Wire& wire);
std::vector<Wire> wires(const Schematic& schematic);
int64_t wires_len(const Schematic& schematic);
void set_wire_path(Schematic& schematic, int64_t wire_id, const Path& path);
void set_wire_comment(Schematic& schematic, int64_t wire_id, const std::string& comment);
void set_wire_color(Schematic& schematic, int64_t wire_id, uint8_t color);
void set_wire_runtime_kind(Schematic& schematic, int64_t wire_id, WireRuntimeKind kind);
void set_wire_value_index(Schematic& schematic, int64_t wire_id, const Allocation& value_index);
void set_wire_static_data(Schematic& schematic, int64_t wire_id, const Allocation& value_index, Bits word_size,
                          WireCompKind comp_kind, int64_t delay, bool circular_dependency, bool critical_path,
                          bool reverse_flow);
void make_tombstone(Schematic& schematic, int64_t wire_id);
bool is_tombstone(const Wire& wire);
bool has_segments(const Wire& wire);

}  // namespace korvella
