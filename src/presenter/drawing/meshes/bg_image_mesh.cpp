/*
 * Creates, grows and places the instances of a one-picture mesh, with a single blueprint behind
 * all three so that they agree on the buffer layout.
 */
#include "bg_image_mesh.hpp"

#include <string>

#include "presenter/values/mesh_layouts.hpp"

namespace korvella {

namespace {

constexpr MeshBlueprint BG_IMAGE_MESH = {
    "Created BgImageMesh with ", {{}, {}, BG_IMAGE_MESH_INSTANCE_ATTRIBUTES, {}}, {}, STATIC_BUFFER};

}  // namespace

std::optional<BgImageMesh> bg_image_mesh::create(std::string_view path, bool snapshot_mode, uint32_t capacity) {
    // A string_view need not end in a null, so the path is copied; the copy must outlive `files`,
    // which points into it.
    std::string picture(path);
    MeshFiles files = {"shader/texture.vert", "shader/texture.frag", picture.c_str(), FILTER_LINEAR,
                       WRAP_CLAMP_TO_EDGE};
    return create_mesh_from_files<BgImageMesh>(files, BG_IMAGE_MESH, BG_IMAGE_MESH_LAYER, capacity, snapshot_mode);
}

bool expand(BgImageMesh& mesh, uint32_t capacity) {
    // Id 0 marks the inert mesh, which has nothing to grow.
    if (mesh.mesh.id == 0) return false;
    return expand_mesh(mesh, BG_IMAGE_MESH, capacity);
}

void set_transform2d(const BgImageMesh& mesh, const PackedTransform2D& transform, uint32_t index) {
    set_instance_attribute(mesh.vbo_static, BG_IMAGE_MESH.layout, 0, index, transform);
}

}  // namespace korvella
