// texture_buffer_packing: the wire and memory-view buffers as the view update passes lay them out
// (docs/texture-buffer-layouts.md), packed from small descriptions, for the window tests and the benchmark.
// The passes themselves pack from the board; these follow the same byte layouts.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace korvella {

struct PackedBytes {
    std::vector<uint8_t> bytes{};

    template <typename Value>
    void put(Value value) {
        for (size_t k = 0; k < sizeof(Value); ++k) bytes.push_back(static_cast<uint8_t>(uint64_t(value) >> (8 * k)));
    }
};

struct TestSegment {
    uint8_t direction = 0;  // 0 to 7: right, down-right, down, down-left, left, up-left, up, up-right
    uint16_t length = 1;
};

struct TestWire {
    int16_t x = 0;
    int16_t y = 0;
    std::vector<TestSegment> segments{};
    uint32_t state_index = 300;
    uint16_t word_size = 1;
    uint8_t color = 0;
    uint8_t flags = 0;  // bit 0 critical path, 1 circular dependency, 2 bus, 3 short path
    int32_t forward = 1;  // flow reference: the forward and backward lists' first words
    int32_t backward = 0;
    bool short_circuit = false;
};

inline constexpr uint8_t WIRE_CRITICAL = 1;
inline constexpr uint8_t WIRE_CIRCULAR = 2;
inline constexpr uint8_t WIRE_BUS = 4;

struct WireBuffers {
    PackedBytes segments{};
    PackedBytes heads{};
    PackedBytes short_circuits{};
    std::vector<uint32_t> flows{0, 1, 0, 0};  // the empty list, then one entry of the wire's own value
    uint32_t wires = 0;
    uint32_t segment_count = 0;
};

// The signed difference a - b of two directions, -4 to 3.
inline int dir_gap(int a, int b) { return ((a - b + 4) & 7) - 4; }

inline const int STEPS[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};

// One wire's segment records, its two head records and its short-circuit bytes.
inline void push_wire(WireBuffers& buffers, const TestWire& wire) {
    int x = wire.x;
    int y = wire.y;
    int finish_x = x;
    int finish_y = y;
    for (const TestSegment& s : wire.segments) {
        finish_x += STEPS[s.direction][0] * s.length;
        finish_y += STEPS[s.direction][1] * s.length;
    }
    uint32_t first = buffers.segment_count;
    uint32_t straight = 0;
    uint32_t total = 0;
    for (size_t k = 0; k < wire.segments.size(); ++k) {
        const TestSegment& s = wire.segments[k];
        int low = k == 0 ? 0 : -dir_gap(s.direction, wire.segments[k - 1].direction);
        int high = k + 1 == wire.segments.size() ? 0 : dir_gap(wire.segments[k + 1].direction, s.direction);
        PackedBytes& out = buffers.segments;
        out.put(wire.state_index);
        out.put(wire.forward);
        out.put(wire.backward);
        out.put(static_cast<int16_t>(x));
        out.put(static_cast<int16_t>(y));
        out.put(s.length);
        out.put(s.direction);
        out.put(static_cast<uint8_t>((low & 15) | ((high & 15) << 4)));
        out.put(static_cast<int16_t>(std::abs(wire.x) + std::abs(wire.y)));
        out.put(static_cast<int16_t>(std::abs(finish_x) + std::abs(finish_y)));
        out.put(static_cast<uint16_t>(straight));
        out.put(static_cast<uint16_t>(total - straight));
        out.put(wire.word_size);
        out.put(int64_t{0});
        out.put(wire.color);
        out.put(wire.flags);
        if (s.direction % 2 == 0) straight += s.length;
        total += s.length;
        x += STEPS[s.direction][0] * s.length;
        y += STEPS[s.direction][1] * s.length;
        buffers.short_circuits.put(static_cast<uint8_t>(wire.short_circuit ? 1 : 0));
    }
    for (auto [px, py] : {std::pair{wire.x, wire.y}, std::pair{int16_t(finish_x), int16_t(finish_y)}}) {
        buffers.heads.put(first);
        buffers.heads.put(px);
        buffers.heads.put(py);
    }
    buffers.segment_count += static_cast<uint32_t>(wire.segments.size());
    buffers.wires += wire.segments.empty() ? 0 : 1;
}

// A bus wire's flow block: its forward list, then its backward list; answers its flow reference.
inline std::pair<int32_t, int32_t> push_flows(WireBuffers& buffers,
                                              const std::vector<std::pair<uint32_t, uint32_t>>& forward,
                                              const std::vector<std::pair<uint32_t, uint32_t>>& backward) {
    auto at = static_cast<int32_t>(buffers.flows.size());
    for (const auto* list : {&forward, &backward}) {
        buffers.flows.push_back(static_cast<uint32_t>(list->size()));
        for (auto [index, width] : *list) buffers.flows.insert(buffers.flows.end(), {index, width});
    }
    return {at, at + 1 + 2 * static_cast<int32_t>(forward.size())};
}

inline std::vector<uint8_t> word_bytes(const std::vector<uint32_t>& words) {
    PackedBytes out;
    for (uint32_t word : words) out.put(word);
    return out.bytes;
}

// A memory view's 15-byte record.
struct TestView {
    int16_t x = 0;
    int16_t y = 0;
    uint8_t quarter_turns = 0;
    uint8_t address_bits = 16;
    int64_t size = 256;
    bool little_endian = true;
};

inline void push_view(PackedBytes& out, const TestView& view) {
    out.put(view.x);
    out.put(view.y);
    out.put(static_cast<uint8_t>(view.quarter_turns * 4));
    out.put(view.address_bits);
    out.put(view.size);
    out.put(static_cast<uint8_t>(view.little_endian ? 1 : 0));
}

// One cursor record of "u_byte_cursors".
inline void push_cursor(PackedBytes& out, uint32_t view, uint8_t place, uint32_t port, bool visible) {
    out.put(view);
    out.put(place);
    out.put(static_cast<uint8_t>((port % 7) * 2 + (visible ? 1 : 0)));
}

}  // namespace korvella
