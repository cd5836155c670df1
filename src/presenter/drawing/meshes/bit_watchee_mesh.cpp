/*
 * Creates, grows, rearranges and fills a mesh whose instances keep their placement in one vertex
 * buffer and a state byte in another. The same blueprint goes to creation, growth, moves and both
 * setters, so the offsets at which the setters write follow the layout the buffers were made with.
 */
#include "bit_watchee_mesh.hpp"

#include "presenter/values/mesh_layouts.hpp"

namespace korvella {

namespace {

constexpr MeshBlueprint BIT_WATCHEE_MESH = {
    "Created BitWatcheeMesh with ",
    {{}, {}, BIT_WATCHEE_MESH_INSTANCE_ATTRIBUTES, BIT_WATCHEE_MESH_STREAM_ATTRIBUTES},
    {},
    STATIC_AND_STREAM_BUFFERS,
};

constexpr MeshFiles BIT_WATCHEE_MESH_FILES = {"shader/bit_watchee.vert", "shader/bit_watchee.frag",
                                              "io_state/io_state.png", FILTER_LINEAR, WRAP_REPEAT_HORIZONTAL};

}  // namespace

std::optional<BitWatcheeMesh> bit_watchee_mesh::create(bool snapshot_mode, uint32_t capacity) {
    return create_mesh_from_files<BitWatcheeMesh>(BIT_WATCHEE_MESH_FILES, BIT_WATCHEE_MESH, BIT_WATCHEE_MESH_LAYER,
                                                  capacity, snapshot_mode);
}

bool expand(BitWatcheeMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, BIT_WATCHEE_MESH, capacity); }

void move_instances(BitWatcheeMesh& mesh, uint32_t to, uint32_t from, uint32_t count) {
    move_mesh_instances(mesh, BIT_WATCHEE_MESH, to, from, count);
}

void set_transform2d(const BitWatcheeMesh& mesh, const PackedTransform2DSameScale& transform, uint32_t index) {
    // The 0 is the attribute's place in the instance list of the layout, so a reordering of that
    // list has to be followed here.
    set_instance_attribute(mesh.vbo_static, BIT_WATCHEE_MESH.layout, 0, index, transform);
}

void set_value(const BitWatcheeMesh& mesh, uint8_t state, uint32_t index) {
    // Stream attributes are numbered apart from the instance ones, so this 0 names a different
    // attribute from the one set_transform2d writes.
    set_stream_attribute(mesh.vbo_stream, BIT_WATCHEE_MESH.layout, 0, index, state);
}

}  // namespace korvella
