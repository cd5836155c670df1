#include "wire_segment_mesh.hpp"

#include "presenter/renderer/multi_mesh/texture_buffer_mesh.hpp"

namespace korvella {

namespace {

constexpr std::array<MeshBuffer, 3> BUFFERS = {WIRE_SEGMENTS_DYNAMIC, WIRE_SHORT_CIRCUITS_STREAM, SIM_STATE_STREAM};
constexpr TextureBufferMeshType MESH_TYPE = {
    "shader/wire_segment.vert", "shader/wire_segment.frag", 3, nullptr, {"Created WireSegmentMesh with ", {}, {}, BUFFERS}};

}  // namespace

std::optional<WireSegmentMesh> wire_segment_mesh::create(bool snapshot_mode, uint32_t capacity) {
    return create_texture_buffer_mesh<WireSegmentMesh>(MESH_TYPE, snapshot_mode, capacity);
}

bool expand(WireSegmentMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, MESH_TYPE.blueprint, capacity); }

}  // namespace korvella
