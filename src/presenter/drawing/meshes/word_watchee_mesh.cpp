/*
 * A word probe's data is split over two buffers: placement and value width go to the static one,
 * value and override to the stream one. The setters allow value and override to be written
 * together or each alone, so a caller can change one without knowing the other. Creation, growth,
 * moves and writes all go through one blueprint that describes both buffers.
 */
#include "word_watchee_mesh.hpp"

#include <algorithm>
#include <array>

#include "presenter/values/mesh_layouts.hpp"

namespace korvella {

namespace {

constexpr MeshBlueprint WORD_WATCHEE_MESH = {
    "Created WordWatcheeMesh with ",
    {{}, {}, WORD_WATCHEE_MESH_INSTANCE_ATTRIBUTES, WORD_WATCHEE_MESH_STREAM_ATTRIBUTES},
    {},
    STATIC_AND_STREAM_BUFFERS,
};

constexpr MeshFiles WORD_WATCHEE_MESH_FILES = {"shader/word_watchee.vert", "shader/word_watchee.frag", "state_text.png",
                                               FILTER_NEAREST_LINEAR, WRAP_REPEAT_HORIZONTAL};

// The stream record: the value as two 32-bit words, low first, then the override.
std::array<uint32_t, 2> value_words(uint64_t value) {
    // For example 0x100000005 becomes the words 5 and 1.
    return {static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32)};
}

}  // namespace

std::optional<WordWatcheeMesh> word_watchee_mesh::create(bool snapshot_mode, uint32_t capacity) {
    return create_mesh_from_files<WordWatcheeMesh>(WORD_WATCHEE_MESH_FILES, WORD_WATCHEE_MESH, WORD_WATCHEE_MESH_LAYER,
                                                   capacity, snapshot_mode);
}

bool expand(WordWatcheeMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, WORD_WATCHEE_MESH, capacity); }

void move_instances(WordWatcheeMesh& mesh, uint32_t to, uint32_t from, uint32_t count) {
    move_mesh_instances(mesh, WORD_WATCHEE_MESH, to, from, count);
}

void set_transform2d(const WordWatcheeMesh& mesh, const PackedTransform2DSameScale& transform, uint32_t index) {
    set_instance_attribute(mesh.vbo_static, WORD_WATCHEE_MESH.layout, 0, index, transform);
}

void set_value(const WordWatcheeMesh& mesh, uint64_t value, uint32_t index) {
    // Value and override go out in one write that starts at stream attribute 0 and runs on into
    // attribute 1. This relies on the override byte lying directly behind the 8 value bytes; a
    // plain byte array keeps the record at 9 bytes, with no padding.
    std::array<uint8_t, 9> record{};
    std::array<uint32_t, 2> words = value_words(value);
    std::copy_n(value_bytes(words).begin(), 8, record.begin());
    record[8] = wo_value;
    set_stream_attribute(mesh.vbo_stream, WORD_WATCHEE_MESH.layout, 0, index, record);
}

// The argument's type picks the overload: a plain integer does not convert to WordOverride, so
// passing 2 sets the value 2, and only a wo_ constant or a cast reaches this one.
void set_value(const WordWatcheeMesh& mesh, WordOverride code, uint32_t index) {
    set_stream_attribute(mesh.vbo_stream, WORD_WATCHEE_MESH.layout, 1, index, static_cast<uint8_t>(code));
}

void set_value_no_override(const WordWatcheeMesh& mesh, uint64_t value, uint32_t index) {
    set_stream_attribute(mesh.vbo_stream, WORD_WATCHEE_MESH.layout, 0, index, value_words(value));
}

void set_value_size(const WordWatcheeMesh& mesh, uint8_t size, uint32_t index) {
    // The width is cut before it is stored, so 64 becomes 32 while 8 stays 8.
    set_instance_attribute(mesh.vbo_static, WORD_WATCHEE_MESH.layout, 3, index,
                           std::min(size, WORD_WATCHEE_MAX_VALUE_SIZE));
}

}  // namespace korvella
