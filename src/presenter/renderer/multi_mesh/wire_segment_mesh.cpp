/*
 * Builds and grows the wire segment mesh from its shader files, with segments, short circuits and
 * simulation state as its named buffers.
 */
#include "wire_segment_mesh.hpp"

#include "presenter/renderer/multi_mesh/texture_buffer_mesh.hpp"

namespace korvella {

namespace {

constexpr std::array<MeshBuffer, 3> BUFFERS = {WIRE_SEGMENTS_DYNAMIC, WIRE_SHORT_CIRCUITS_STREAM, SIM_STATE_STREAM};
// Both create and expand take this blueprint; a buffer added to BUFFERS therefore reaches both.
constexpr MeshBlueprint BLUEPRINT = {"Created WireSegmentMesh with ", {}, {}, BUFFERS};
constexpr MeshFiles FILES = {"shader/wire_segment.vert", "shader/wire_segment.frag"};
constexpr int32_t DRAW_LAYER = 3;

}  // namespace

std::optional<WireSegmentMesh> wire_segment_mesh::create(bool snapshot_mode, uint32_t capacity) {
    return create_mesh_from_files<WireSegmentMesh>(FILES, BLUEPRINT, DRAW_LAYER, capacity, snapshot_mode);
}

bool expand(WireSegmentMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, BLUEPRINT, capacity); }

}  // namespace korvella
