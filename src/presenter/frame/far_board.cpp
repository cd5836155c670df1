#include "presenter/frame/far_board.hpp"

#include <limits>

#include "model/core/globals.hpp"
#include "presenter/drawing/shaders/ubo_view_model.hpp"

namespace korvella {

namespace {

// Set when the density's mesh could not be made: the run keeps its sprites and logs the failure once.
bool density_mesh_failed = false;

// The board plane's sprite meshes left out of the draws (`hidden`) or drawn at every scale.
void hide_board_sprites(ComponentMeshFactory& factory, bool hidden) {
    const float below = hidden ? std::numeric_limits<float>::infinity() : 0.0f;
    for (auto& [kind, mesh] : factory.meshes) set_min_view_scale(mesh.mesh, below);
    if (factory.mesh_com_on) set_min_view_scale(factory.mesh_com_on->mesh, below);
    if (factory.mesh_com_off) set_min_view_scale(factory.mesh_com_off->mesh, below);
    if (factory.mesh_custom) set_min_view_scale(factory.mesh_custom->mesh, below);
}

// The mesh with the density's current version in its buffer, or null.
BoardDensityMesh* uploaded_density(UpdateTargets& targets) {
    std::optional<BoardDensityMesh>& mesh = *targets.density_mesh;
    if (!mesh && !density_mesh_failed) {
        mesh = board_density_mesh::create(get_component_layer(MeshFactoryBoard), false);
        density_mesh_failed = !mesh;
    }
    if (!mesh) return nullptr;
    if (mesh->uploaded != targets.density_version) {
        const std::vector<uint32_t>& texels = targets.density.texels;
        const auto bytes = static_cast<uint32_t>(texels.size() * sizeof(uint32_t));
        if (tbo_clear_and_set_data(mesh->tbo_dynamic, texels.data(), bytes) != SUCCESS) {
            log("Failed to upload the board density to " + to_text(mesh->tbo_dynamic));
            mesh->uploaded = 0;
            return nullptr;
        }
        mesh->uploaded = targets.density_version;
    }
    return &*mesh;
}

}  // namespace

void show_far_board(UpdateTargets& targets, Vector2 display) {
    if (targets.density_mesh == nullptr || targets.board == nullptr) return;
    const BoardDensity& density = targets.density;
    const uint32_t base_cells = density.valid ? 1u << density.shift : 0;
    const bool far = shows_board_density(base_cells, current_context(ubo_view_model()).scale, display);
    std::optional<BoardDensityMesh>& made = *targets.density_mesh;
    if (!far && (!made || made->instance_count == 0)) return;
    BoardDensityMesh* mesh = far ? uploaded_density(targets) : &*made;
    const bool shown = far && mesh != nullptr;
    if (mesh != nullptr) set_instance_count(*mesh, shown ? 1 : 0);
    // Every far frame: a kind's mesh made since the last one is hidden too.
    hide_board_sprites(*targets.board, shown);
}

}  // namespace korvella
