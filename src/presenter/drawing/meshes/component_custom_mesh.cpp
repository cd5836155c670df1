/*
 * Keeps custom components in two stores: the static vertex buffer holds placements, colour
 * overrides and one value for the whole mesh, while a texture buffer holds the design grids. An
 * instance has the same index in both, so growth and moves pass the blueprint that lists them
 * together.
 */
#include "component_custom_mesh.hpp"

namespace korvella {

std::optional<ComponentCustomMesh> component_custom_mesh::create(int32_t draw_layer, bool snapshot_mode,
                                                                 uint32_t capacity) {
    return create_mesh_from_files<ComponentCustomMesh>({"shader/component_custom.vert", "shader/component_custom.frag"},
                                                       COMPONENT_CUSTOM_MESH, draw_layer, capacity, snapshot_mode);
}

bool expand(ComponentCustomMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, COMPONENT_CUSTOM_MESH, capacity); }

void move_instances(ComponentCustomMesh& mesh, uint32_t to, uint32_t from, uint32_t count) {
    move_mesh_instances(mesh, COMPONENT_CUSTOM_MESH, to, from, count);
}

void set_transform2d(const ComponentCustomMesh& mesh, const PackedTransform2DNoScale& transform, uint32_t index) {
    set_instance_attribute(mesh.vbo_static, COMPONENT_CUSTOM_MESH.layout, 0, index, transform);
}

void set_color_override(const ComponentCustomMesh& mesh, uint8_t color_override, uint32_t index) {
    set_instance_attribute(mesh.vbo_static, COMPONENT_CUSTOM_MESH.layout, 2, index, color_override);
}

void set_design_values(const ComponentCustomMesh& mesh, std::span<const uint8_t, CUSTOM_DESIGN_BYTES> design,
                       uint32_t index) {
    // Grids lie back to back, outside the vertex layout: instance 3 starts at byte 3 x 1,024 =
    // 3,072.
    set_element(mesh.tbo_static, CUSTOM_DESIGN_BYTES, index, design);
}

// This byte sits ahead of the instance records, so one write reaches the whole mesh and no index
// is needed.
void set_color_shared(const ComponentCustomMesh& mesh, uint8_t color_shared) {
    set_scalar_attribute(mesh.vbo_static, COMPONENT_CUSTOM_MESH.layout, 0, color_shared);
}

}  // namespace korvella
