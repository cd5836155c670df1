#include "campaign_map.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>

#include "board_drawing.hpp"

namespace campaign_builder {

using namespace korvella;

namespace {

// Pin offsets of the map's parts (the catalogue's shapes): a level gate takes its unlock signal at (-4, 0)
// and gives its completion at (4, 0); an AND gate takes (-1, -1) and (-1, 1) and gives (2, 0); ON gives (1, 0).
constexpr int16_t GATE_PIN = 4;
// An AND gate in front of a gate with two prerequisites stands this far to its left.
constexpr int16_t AND_OFFSET = 9;
// Channel lines above a row start this far above it; a gate's body reaches this far up and down, so a channel
// passing a gate must keep clear of it (rows 12 apart leave four lines, the computer's rows, 10 apart, two).
constexpr int16_t CHANNEL_START = 5;
constexpr int16_t GATE_REACH = 3;
// The devices wait for an adder of bytes faster than this: faster than eight full adder parts in a row (32).
constexpr int64_t BYTE_ADDER_DELAY_LIMIT = 30;

// Whether a channel line at y from x `low` to `high` runs over a gate's body or pins.
bool runs_over_a_gate(const std::vector<MapGate>& gates, int16_t y, int16_t low, int16_t high) {
    for (const MapGate& gate : gates) {
        if (std::abs(gate.at.y - y) <= GATE_REACH && gate.at.x - GATE_PIN <= high && gate.at.x + GATE_PIN >= low) {
            return true;
        }
    }
    return false;
}

}  // namespace

const std::vector<MapGate>& map_gates() {
    static const std::vector<MapGate> gates = {
        // Boolean logic, between its section line (y 110) and the legend and pan keys (y 186 and below).
        {"introduction", at(0, 176), {}},
        {"nand_gate", at(0, 164), {"introduction"}},
        {"not_gate", at(0, 152), {"nand_gate"}},
        {"always_on", at(-40, 140), {"not_gate"}},
        {"and_gate", at(40, 140), {"not_gate"}},
        {"or_gate", at(40, 128), {"and_gate"}},
        {"xor_gate", at(0, 116), {"always_on", "or_gate"}},
        // Arithmetic, left of x = 3.
        {"full_adder", at(-40, 94), {"xor_gate"}},
        {"binary_racer", at(-120, 94), {"xor_gate"}},
        {"logic_gate_racer", at(-80, 94), {"xor_gate"}},
        {"odd_number_of_signals", at(-80, 78), {"logic_gate_racer"}},
        {"score", at(0, 78), {"full_adder"}},
        {"byte_adder", at(-40, 62), {"full_adder", "binary_racer"}},
        {"hex_racer", at(-120, 62), {"binary_racer"}},
        {"bitwise_bytes", at(-160, 62), {"binary_racer"}},
        {"negative_numbers", at(-80, 46), {"byte_adder"}},
        {"multiply", at(-40, 46), {"byte_adder"}},
        {"byte_divide", at(-40, 30), {"multiply"}},
        // Memory, right of x = 3.
        {"dependency", at(40, 78), {"full_adder"}},
        {"counter", at(40, 46), {"dependency", "byte_adder"}},
        {"rivoruvu_decoder", at(40, 30), {"counter"}},
        // The computer.
        {"overture_conditions", at(0, -100), {"negative_numbers", "bitwise_bytes"}},
        {"overture_alu_1", at(0, -110), {"overture_conditions"}},
        {"overture_1_registers", at(0, -120), {"overture_alu_1", "counter"}},
        {"overture_2_alu", at(0, -130), {"overture_1_registers"}},
        {"overture_3_immediates", at(0, -140), {"overture_2_alu"}},
        {"overture_4_program", at(0, -150), {"overture_3_immediates"}},
        {"overture_5_conditionals", at(40, -154), {"overture_4_program"}},
        // Programming.
        {"first_program", at(0, -170), {"overture_alu_1"}},
        {"binary_programming", at(40, -170), {"overture_5_conditionals"}},
        {"instruction_encoding", at(0, -186), {"first_program"}},
        {"assembly_programming", at(40, -186), {"binary_programming"}},
        // The computer's devices, behind the adder's delay.
        {"keyboard_reader", at(0, -380), {"assembly_programming"}, {"byte_adder", BYTE_ADDER_DELAY_LIMIT}},
        {"typewriter", at(0, -400), {"keyboard_reader"}},
        // Programming 2.
        {"tower", at(40, -450), {"typewriter"}},
        // Optional.
        {"foundry", at(63, -272), {}},
    };
    return gates;
}

namespace {

// The comparison of a delay unlock stands left of the gate's AND: the comparator, and the constant left of it.
constexpr Point LESS_OFFSET{-24, -3};
constexpr Point CONSTANT_OFFSET{-34, -2};
constexpr int64_t DELAY_BITS = 16;

struct MapDrawing {
    Schematic map{};
    int64_t next_id = 1;
    std::map<std::string, Point> gate_at{};
    std::set<std::string> delay_levels{};
    std::vector<NetWire> wires{};
    std::vector<NetWire> delay_wires{};
    std::map<std::string, int> edges_out{};
    std::map<int16_t, int> channel_lines{};
};

Point offset_by(Point at, Point offset) { return {int16_t(at.x + offset.x), int16_t(at.y + offset.y)}; }

void place_part(MapDrawing& d, NewComponent component) {
    component.permanent_id = PermanentId{d.next_id++};
    place(d.map, component);
}

void place_gates(MapDrawing& d, const std::vector<MapGate>& gates) {
    for (const MapGate& gate : gates) {
        if (!gate.delay.level_id.empty()) d.delay_levels.insert(gate.delay.level_id);
    }
    for (const MapGate& gate : gates) {
        const ComponentKind kind = d.delay_levels.contains(gate.level_id) ? com_level_delay_gate : com_level_gate;
        place_part(d, {.kind = kind, .position = gate.at, .user_label = gate.level_id});
        d.gate_at[gate.level_id] = gate.at;
    }
}

// The wire of the gate's j-th prerequisite into `end`, one of `inputs` of the gate (or of its AND gate).
void route_prerequisite(MapDrawing& d, const std::vector<MapGate>& gates, const MapGate& gate, size_t j, Point end,
                        size_t input_count) {
    const Point source = d.gate_at.at(gate.after[j]);
    if (source.y <= gate.at.y) throw std::runtime_error("a prerequisite stands below " + gate.level_id);
    const int k = d.edges_out[gate.after[j]]++;
    const int line = d.channel_lines[gate.at.y]++;
    const int16_t channel = int16_t(gate.at.y + CHANNEL_START + line);
    const Point out = at(source.x + GATE_PIN, source.y);
    // The first wire leaves straight, the second above it and the third below; below a delay gate lies its
    // delay pin, so there the third goes further above.
    const int16_t lane = int16_t(source.x + GATE_PIN + 1 + 2 * k);
    const bool delay_source = d.delay_levels.contains(gate.after[j]);
    const int16_t lead = int16_t(source.y + (k == 1 ? 2 : k == 2 ? (delay_source ? 4 : -2) : 0));
    // Into an AND gate the first wire drops furthest left, to its far input, so the two never cross.
    const size_t slot = input_count == 2 ? size_t(end.y > gate.at.y) : 0;
    const int16_t drop = int16_t(input_count == 2 ? end.x - 4 + 2 * int(slot) : end.x - 1);
    if (k > 2 || runs_over_a_gate(gates, channel, std::min(lane, drop), std::max(lane, drop))) {
        throw std::runtime_error("no free line for a wire into " + gate.level_id);
    }
    std::vector<Point> corners{out};
    if (lead != out.y) corners.push_back(at(out.x, lead));
    corners.insert(corners.end(), {at(lane, lead), at(lane, channel), at(drop, channel), at(drop, end.y), end});
    d.wires.push_back({gate.after[j], corners});
}

// The delay pin of the level's gate, down a lane of its own to the comparator, whose result feeds `end`.
void route_delay_unlock(MapDrawing& d, const MapGate& gate, Point end) {
    const Point source = d.gate_at.at(gate.delay.level_id);
    const Point less = offset_by(gate.at, LESS_OFFSET);
    const Point constant = offset_by(gate.at, CONSTANT_OFFSET);
    place_part(d, {.kind = com_less_u, .position = less, .word_size = bits(DELAY_BITS)});
    place_part(d, {.kind = com_constant,
                   .position = constant,
                   .custom_string = std::to_string(gate.delay.below),
                   .word_size = bits(DELAY_BITS),
                   .settings = {uint64_t(gate.delay.below)}});
    const Point pin = at(source.x + GATE_PIN, source.y - 1);
    const int16_t lane = int16_t(source.x + GATE_PIN + 1 + 2 * 3);
    const Point first = at(less.x - 1, less.y - 1);
    d.delay_wires.push_back({"delay " + gate.delay.level_id, {pin, at(lane, pin.y), at(lane, first.y), first}});
    d.delay_wires.push_back({"limit " + gate.level_id, {at(constant.x + 3, constant.y), at(less.x - 1, less.y + 1)}});
    const int16_t turn = int16_t(end.x - 6);
    d.wires.push_back({"faster " + gate.level_id, {at(less.x + 2, less.y), at(turn, less.y), at(turn, end.y), end}});
}

void route_gate(MapDrawing& d, const std::vector<MapGate>& gates, const MapGate& gate) {
    const Point target = gate.at;
    const Point gate_input = at(target.x - GATE_PIN, target.y);
    if (gate.after.empty()) {
        place_part(d, {.kind = com_on, .position = at(target.x - 8, target.y)});
        d.wires.push_back({"on " + gate.level_id, {at(target.x - 7, target.y), gate_input}});
        return;
    }
    const bool delay = !gate.delay.level_id.empty();
    if (gate.after.size() > 2 || (delay && gate.after.size() > 1)) {
        throw std::runtime_error("at most two prerequisites: " + gate.level_id);
    }
    const size_t input_count = gate.after.size() + (delay ? 1 : 0);
    std::vector<Point> inputs{gate_input};
    if (input_count == 2) {
        const Point and_at = at(target.x - AND_OFFSET, target.y);
        place_part(d, {.kind = com_and_bit, .position = and_at});
        d.wires.push_back({"and " + gate.level_id, {at(and_at.x + 2, and_at.y), gate_input}});
        inputs = {at(and_at.x - 1, and_at.y - 1), at(and_at.x - 1, and_at.y + 1)};
    }
    // A delay unlock takes the AND's near input, which faces its comparator; the prerequisite the far one.
    if (delay) {
        route_delay_unlock(d, gate, inputs[0]);
        route_prerequisite(d, gates, gate, 0, inputs[1], input_count);
        return;
    }
    for (size_t j = 0; j < gate.after.size(); ++j) route_prerequisite(d, gates, gate, j, inputs[j], input_count);
}

}  // namespace

Schematic build_campaign_map(const std::vector<MapGate>& gates) {
    MapDrawing d{};
    d.map.components.emplace_back();
    d.map.level_size = 32767;
    place_gates(d, gates);
    for (const MapGate& gate : gates) route_gate(d, gates, gate);
    std::vector<NetWire> all = d.wires;
    all.insert(all.end(), d.delay_wires.begin(), d.delay_wires.end());
    check_wires_only_cross(all);
    for (const NetWire& wire : d.wires) add_wire(d.map, wire.corners);
    for (const NetWire& wire : d.delay_wires) add_wire(d.map, wire.corners, DELAY_BITS);
    return d.map;
}

}  // namespace campaign_builder
