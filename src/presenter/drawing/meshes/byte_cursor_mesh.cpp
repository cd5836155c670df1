/*
 * Creates and grows an untextured mesh from one blueprint, and works out how many instances a port
 * contributes to it.
 */
#include "byte_cursor_mesh.hpp"

#include "presenter/drawing/meshes/texture_buffer_mesh.hpp"

namespace korvella {

namespace byte_cursor_mesh {

constexpr std::array<MeshBuffer, 2> BUFFERS = {BYTE_BUFFERS_DYNAMIC, BYTE_CURSORS_STREAM};
constexpr MeshBlueprint BLUEPRINT = {"Created ByteCursorMesh with ", {}, {}, BUFFERS};
constexpr MeshFiles FILES = {"shader/byte_cursor.vert", "shader/color.frag"};
constexpr int32_t DRAW_LAYER = 10;

}  // namespace byte_cursor_mesh

std::optional<ByteCursorMesh> byte_cursor_mesh::create(bool snapshot_mode, uint32_t capacity) {
    return create_mesh_from_files<ByteCursorMesh>(FILES, BLUEPRINT, DRAW_LAYER, capacity, snapshot_mode);
}

bool expand(ByteCursorMesh& mesh, uint32_t capacity) {
    return expand_mesh(mesh, byte_cursor_mesh::BLUEPRINT, capacity);
}

uint32_t byte_cursor_count(Bits port_size) {
    // The test comes before the division and the cast, because a negative quotient turned unsigned
    // would become a huge count: -16 bits would give 4294967294.
    return port_size.amount > 0 ? static_cast<uint32_t>(port_size.amount / 8) : 0;
}

}  // namespace korvella
