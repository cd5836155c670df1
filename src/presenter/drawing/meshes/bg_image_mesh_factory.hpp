// bg_image_mesh_factory: one bg_image_mesh per picture path, made on the first request for it and kept to the
// end of the run; the level map draws its pictures through it and empties every mesh each frame.
// A picture whose mesh cannot be made is logged once ("Failed to create BG image mesh <path>") and answered
// with an inert mesh that draws nothing, also on later requests. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "presenter/drawing/meshes/bg_image_mesh.hpp"

namespace korvella {

struct BgImageMeshFactory {
    std::unordered_map<std::string, BgImageMesh> meshes{};  // by path as given
    uint32_t capacity = 1;                                  // of every new mesh
    bool snapshot_mode = false;
    bool operator==(const BgImageMeshFactory&) const = default;
};

BgImageMeshFactory initBgImageMeshFactory(bool snapshot_mode, uint32_t capacity);

// The stored mesh, for use at once: a later request may make another.
BgImageMesh& get_mesh(BgImageMeshFactory& factory, const std::string& path);
void clear_all_instance(BgImageMeshFactory& factory);

}  // namespace korvella
