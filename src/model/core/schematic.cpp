/*
 * Appends, reads and edits a schematic's wires by index. Each access by id goes through wire_slot,
 * which checks the range before the vector is touched; the setters reach it through wire_at and
 * change the stored wire in place, while get_wire and wires hand out copies.
 */
#include "model/core/schematic.hpp"

#include "model/core/errors.hpp"

namespace korvella {

namespace {

size_t wire_slot(const Schematic& schematic, int64_t wire_id) {
    if (wire_id < 0 || wire_id >= wires_len(schematic)) {
        // With no wires at all, the range in the message reads 0 .. -1.
        throw IndexError("wire id " + std::to_string(wire_id) + " not in 0 .. " +
                         std::to_string(wires_len(schematic) - 1));
    }
    return static_cast<size_t>(wire_id);
}

// The reference points into the wires vector, so a later add_wire may leave it dangling; use it at
// once and don't keep it.
Wire& wire_at(Schematic& schematic, int64_t wire_id) { return schematic.wires[wire_slot(schematic, wire_id)]; }

}  // namespace

int64_t add_wire(Schematic& schematic, const Wire& wire) {
    schematic.wires.push_back(wire);
    return wires_len(schematic) - 1;
}

void add_wires(Schematic& schematic, const std::vector<Wire>& wires) {
    for (const Wire& wire : wires) add_wire(schematic, wire);
}

Wire get_wire(const Schematic& schematic, int64_t wire_id) { return schematic.wires[wire_slot(schematic, wire_id)]; }

void set_wire(Schematic& schematic, int64_t wire_id, const Wire& wire) { wire_at(schematic, wire_id) = wire; }

std::vector<Wire> wires(const Schematic& schematic) { return schematic.wires; }

int64_t wires_len(const Schematic& schematic) { return static_cast<int64_t>(schematic.wires.size()); }

void set_wire_path(Schematic& schematic, int64_t wire_id, const Path& path) { wire_at(schematic, wire_id).path = path; }

void set_wire_comment(Schematic& schematic, int64_t wire_id, const std::string& comment) {
    wire_at(schematic, wire_id).comment = comment;
}

void set_wire_color(Schematic& schematic, int64_t wire_id, uint8_t color) { wire_at(schematic, wire_id).color = color; }

void set_wire_runtime_kind(Schematic& schematic, int64_t wire_id, WireRuntimeKind kind) {
    wire_at(schematic, wire_id).runtime_kind = kind;
}

void set_wire_value_index(Schematic& schematic, int64_t wire_id, const Allocation& value_index) {
    wire_at(schematic, wire_id).value_index = value_index;
}

// Leaves path, color, comment, runtime_kind and custom_parent_id as they were.
void set_wire_static_data(Schematic& schematic, int64_t wire_id, const Allocation& value_index, Bits word_size,
                          WireCompKind comp_kind, int64_t delay, bool circular_dependency, bool critical_path,
                          bool reverse_flow) {
    Wire& wire = wire_at(schematic, wire_id);
    wire.value_index = value_index;
    wire.word_size = word_size;
    wire.comp_kind = comp_kind;
    wire.delay = delay;
    wire.circular_dependency = circular_dependency;
    wire.critical_path = critical_path;
    wire.reverse_flow = reverse_flow;
}

// Only the path is replaced: the slot, colour and comment remain, and wires_len still counts the
// wire.
void make_tombstone(Schematic& schematic, int64_t wire_id) { wire_at(schematic, wire_id).path = empty_path(p(0, 0)); }

// The argument is a Path, so this picks the overload for paths and does not call itself.
bool is_tombstone(const Wire& wire) { return is_tombstone(wire.path); }

bool has_segments(const Wire& wire) { return has_segments(wire.path); }

}  // namespace korvella
