// board_density_mesh: the board's components as one quad over the board for the views in which a cell is
// under a pixel, where a sprite per component would cost a software renderer most of the frame for dots no
// one tells apart. The quad reads a pyramid of cell blocks from the renderer's "u_board_density" (a header,
// then each level's texels: the mean colour and coverage of a block's cells, each level's blocks twice as wide
// as the one before) and shows the level whose blocks are a pixel or more. No vertex data, one instance.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "presenter/drawing/meshes/common.hpp"

namespace korvella {

struct BoardDensityMesh {
    MultiMesh mesh{};
    Tbo tbo_dynamic{};  // "u_board_density"
    Shader shader{};
    uint32_t instance_count = 0;  // 0 or 1: whether the quad is drawn
    uint64_t uploaded = 0;        // the version of the density the buffer holds; 0: none
    bool operator==(const BoardDensityMesh&) const = default;
};

namespace board_density_mesh {
// With its buffer "u_board_density"; each failure logged by its step.
std::optional<BoardDensityMesh> create(int32_t draw_layer, bool snapshot_mode);
}  // namespace board_density_mesh

// Only a count the mesh accepts (0 or 1) is kept.
void set_instance_count(BoardDensityMesh& mesh, uint32_t count);

}  // namespace korvella
