#include "campaign_map.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>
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
        // Optional.
        {"foundry", at(63, -272), {}},
    };
    return gates;
}

Schematic build_campaign_map(const std::vector<MapGate>& gates) {
    Schematic map{};
    map.components.emplace_back();
    map.level_size = 32767;
    int64_t next_id = 1;
    std::map<std::string, Point> gate_at{};
    for (const MapGate& gate : gates) {
        place(map, {.kind = com_level_gate, .position = gate.at, .permanent_id = PermanentId{next_id++},
                    .user_label = gate.level_id});
        gate_at[gate.level_id] = gate.at;
    }

    std::vector<NetWire> wires{};
    std::map<std::string, int> edges_out{};
    std::map<int16_t, int> channel_lines{};
    for (const MapGate& gate : gates) {
        const Point target = gate.at;
        const Point gate_input = at(target.x - GATE_PIN, target.y);
        if (gate.after.empty()) {
            place(map, {.kind = com_on, .position = at(target.x - 8, target.y), .permanent_id = PermanentId{next_id++}});
            wires.push_back({"on " + gate.level_id, {at(target.x - 7, target.y), gate_input}});
            continue;
        }
        if (gate.after.size() > 2) throw std::runtime_error("at most two prerequisites: " + gate.level_id);
        std::vector<Point> inputs{gate_input};
        if (gate.after.size() == 2) {
            const Point and_at = at(target.x - AND_OFFSET, target.y);
            place(map, {.kind = com_and_bit, .position = and_at, .permanent_id = PermanentId{next_id++}});
            wires.push_back({"and " + gate.level_id, {at(and_at.x + 2, and_at.y), gate_input}});
            inputs = {at(and_at.x - 1, and_at.y - 1), at(and_at.x - 1, and_at.y + 1)};
        }
        for (size_t j = 0; j < gate.after.size(); ++j) {
            const Point source = gate_at.at(gate.after[j]);
            if (source.y <= target.y) throw std::runtime_error("a prerequisite stands below " + gate.level_id);
            const int k = edges_out[gate.after[j]]++;
            const int line = channel_lines[target.y]++;
            const int16_t channel = int16_t(target.y + CHANNEL_START + line);
            const Point out = at(source.x + GATE_PIN, source.y);
            // The first wire leaves straight, the second above it and the third below.
            const int16_t lane = int16_t(source.x + GATE_PIN + 1 + 2 * k);
            const int16_t lead = int16_t(source.y + (k == 1 ? 2 : k == 2 ? -2 : 0));
            const Point end = inputs[j];
            // Into an AND gate the first wire drops furthest left, to its far input, so the two never cross.
            const int16_t drop = int16_t(gate.after.size() == 2 ? end.x - 4 + 2 * int(j) : end.x - 1);
            if (k > 2 || runs_over_a_gate(gates, channel, std::min(lane, drop), std::max(lane, drop))) {
                throw std::runtime_error("no free line for a wire into " + gate.level_id);
            }
            std::vector<Point> corners{out};
            if (lead != out.y) corners.push_back(at(out.x, lead));
            corners.insert(corners.end(), {at(lane, lead), at(lane, channel), at(drop, channel), at(drop, end.y), end});
            wires.push_back({gate.after[j], corners});
        }
    }
    check_wires_only_cross(wires);
    for (const NetWire& wire : wires) add_wire(map, wire.corners);
    return map;
}

}  // namespace campaign_builder
