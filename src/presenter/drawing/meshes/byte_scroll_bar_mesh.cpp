/*
 * Creates and grows an untextured mesh fed by a single texture buffer, with one blueprint behind
 * both paths.
 */
#include "byte_scroll_bar_mesh.hpp"

#include "presenter/drawing/meshes/texture_buffer_mesh.hpp"

namespace korvella {

namespace byte_scroll_bar_mesh {

constexpr std::array<MeshBuffer, 1> BUFFERS = {BYTE_BUFFERS_DYNAMIC};
// The layout is left empty, so no vertex attributes are defined and the instances get their data
// from the texture buffer alone.
constexpr MeshBlueprint BLUEPRINT = {"Created ByteScrollBarMesh with ", {}, {}, BUFFERS};
constexpr MeshFiles FILES = {"shader/byte_scroll_bar.vert", "shader/byte_scroll_bar.frag"};
constexpr int32_t DRAW_LAYER = 11;

}  // namespace byte_scroll_bar_mesh

std::optional<ByteScrollBarMesh> byte_scroll_bar_mesh::create(bool snapshot_mode, uint32_t capacity) {
    return create_mesh_from_files<ByteScrollBarMesh>(FILES, BLUEPRINT, DRAW_LAYER, capacity, snapshot_mode);
}

bool expand(ByteScrollBarMesh& mesh, uint32_t capacity) {
    return expand_mesh(mesh, byte_scroll_bar_mesh::BLUEPRINT, capacity);
}

}  // namespace korvella
