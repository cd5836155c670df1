/*
 * Creates a one-instance mesh together with the named texture buffer it reads, and switches its
 * single quad on and off through the instance count.
 */
#include "board_density_mesh.hpp"

#include "model/core/globals.hpp"

namespace korvella {

namespace {

constexpr std::array<MeshBuffer, 1> BOARD_DENSITY_MESH_BUFFERS = {{
    {mbs_tbo_dynamic, BufferUsage::DynamicDraw, "u_board_density", InternalFormat::R_32_Ui, true},
}};
constexpr MeshBlueprint BOARD_DENSITY_MESH = {"Created BoardDensityMesh with ", {}, {}, BOARD_DENSITY_MESH_BUFFERS};

}  // namespace

std::optional<BoardDensityMesh> board_density_mesh::create(int32_t draw_layer, bool snapshot_mode) {
    const MeshBuffer& buffer = BOARD_DENSITY_MESH_BUFFERS[0];
    // The buffer has to exist before the mesh: mesh creation looks shared buffers up by name and
    // treats a missing one as an internal fault.
    if (!tbo_create(buffer.uniform_name, buffer.format, buffer.usage)) {
        log(std::string("Failed to create ") + buffer.uniform_name);
        return std::nullopt;
    }
    std::optional<BoardDensityMesh> record = create_mesh_from_files<BoardDensityMesh>(
        {"shader/board_density.vert", "shader/board_density.frag"}, BOARD_DENSITY_MESH, draw_layer, 1, snapshot_mode);
    if (record) set_instance_count(*record, 0);
    return record;
}

void set_instance_count(BoardDensityMesh& mesh, uint32_t count) {
    // A count above 1 is dropped before it reaches the engine, and the record follows only on
    // SUCCESS, so both hold the same number.
    if (count <= 1 && set_count(mesh.mesh, count) == SUCCESS) mesh.instance_count = count;
}

}  // namespace korvella
