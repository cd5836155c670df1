/*
 * Looks meshes up by path and creates them on demand, all with the factory's capacity and snapshot
 * mode.
 */
#include "bg_image_mesh_factory.hpp"

#include "model/core/globals.hpp"

namespace korvella {

BgImageMeshFactory initBgImageMeshFactory(bool snapshot_mode, uint32_t capacity) {
    // The fields are in declaration order, which is the reverse of the parameters.
    return {{}, capacity, snapshot_mode};
}

BgImageMesh& get_mesh(BgImageMeshFactory& factory, const std::string& path) {
    auto found = factory.meshes.find(path);
    if (found != factory.meshes.end()) return found->second;
    std::optional<BgImageMesh> made = bg_image_mesh::create(path, factory.snapshot_mode, factory.capacity);
    if (!made) log("Failed to create BG image mesh " + path);
    // A failure is stored too, so later requests find it and neither retry nor log again.
    return factory.meshes.emplace(path, made.value_or(BgImageMesh{})).first->second;
}

void clear_all_instance(BgImageMeshFactory& factory) {
    for (auto& [path, mesh] : factory.meshes) {
        // This calls the overload for one mesh; inert ones are skipped.
        if (mesh.mesh.id != 0) clear_all_instance(mesh);
    }
}

}  // namespace korvella
