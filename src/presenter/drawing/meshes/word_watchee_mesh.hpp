// word_watchee_mesh: the values of word probes (word registers, counters, delay lines, constants, level inputs
// and outputs, the inputs and outputs of custom-component schematics, word probes of wires and memory, static
// indexers, and the word probes inside custom components), drawn from the digits of "state_text.png" in the
// number format of the misc block's value-format word. The placement and the value's width live in the static
// buffer; the 64-bit value and an override code, which replaces the value by a special state, in the stream
// buffer that the stream pass rewrites every frame. Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "presenter/drawing/meshes/common.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

inline constexpr int32_t WORD_WATCHEE_MESH_LAYER = 15;
// Widths above this show as "32 or more": every bit shows when the high word is not zero.
inline constexpr uint8_t WORD_WATCHEE_MAX_VALUE_SIZE = 32;

// What a probe shows instead of, or with, its value.
enum WordOverride : uint8_t {
    wo_value = 0,           // the value
    wo_off = 1,             // a switched level output whose switch input is off
    wo_high_impedance = 2,  // nothing drives the watched value
    wo_static_indexer = 3,  // the value is a static indexer's index
};

struct WordWatcheeMesh {
    MultiMesh mesh{};
    uint32_t vbo_static = 0;
    uint32_t vbo_stream = 0;
    Shader shader{};
    Texture texture{};
    uint32_t instance_count = 0;
    uint32_t static_instance_count = 0;  // no static prefix is ever marked: stays 0
    bool operator==(const WordWatcheeMesh&) const = default;
};

namespace word_watchee_mesh {
std::optional<WordWatcheeMesh> create(bool snapshot_mode, uint32_t capacity);
}  // namespace word_watchee_mesh

bool expand(WordWatcheeMesh& mesh, uint32_t capacity);
// Moves instances inside the mesh, as move_mesh_instances does.
void move_instances(WordWatcheeMesh& mesh, uint32_t to, uint32_t from, uint32_t count);

void set_transform2d(const WordWatcheeMesh& mesh, const PackedTransform2DSameScale& transform, uint32_t index);
// The value, low word first, and override wo_value.
void set_value(const WordWatcheeMesh& mesh, uint64_t value, uint32_t index);
// The override alone; the value stays.
void set_value(const WordWatcheeMesh& mesh, WordOverride code, uint32_t index);
// The value alone; the override stays.
void set_value_no_override(const WordWatcheeMesh& mesh, uint64_t value, uint32_t index);
// Widths above 32 are stored as 32.
void set_value_size(const WordWatcheeMesh& mesh, uint8_t size, uint32_t index);

}  // namespace korvella
