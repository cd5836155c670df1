/*
 * Makes and updates the meshes of the two constant components, with COMPONENT_ON_OFF_MESH as the
 * one description of their buffers. Creation by state picks the sprite path and passes it to
 * creation by path, which the factory also calls for its placeholder. The setters write single
 * values straight into the static buffer and take the mesh as const, so they leave its instance
 * count alone.
 */
#include "component_on_off_mesh.hpp"

namespace korvella {

std::optional<ComponentOnOffMesh> component_on_off_mesh::create(int32_t draw_layer, bool on, bool snapshot_mode,
                                                                uint32_t capacity) {
    // The argument must be a string type: a bare string literal would convert to bool and choose
    // the other overload.
    return create(draw_layer, component_sprite_path(on ? com_on : com_off), snapshot_mode, capacity);
}

std::optional<ComponentOnOffMesh> component_on_off_mesh::create(int32_t draw_layer, std::string_view sprite_path,
                                                                bool snapshot_mode, uint32_t capacity) {
    // A string_view need not end in a null character, so c_str() needs this copy, which must
    // outlive the creation call below.
    const std::string picture(sprite_path);
    const MeshFiles files = {"shader/component_on_off.vert",
                             "shader/component_on_off.frag",
                             picture.c_str(),
                             SPRITE_FILTER_MODE,
                             SPRITE_WRAP_MODE,
                             true};
    return create_mesh_from_files<ComponentOnOffMesh>(files, COMPONENT_ON_OFF_MESH, draw_layer, capacity,
                                                      snapshot_mode);
}

bool expand(ComponentOnOffMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, COMPONENT_ON_OFF_MESH, capacity); }

void move_instances(ComponentOnOffMesh& mesh, uint32_t to, uint32_t from, uint32_t count) {
    move_mesh_instances(mesh, COMPONENT_ON_OFF_MESH, to, from, count);
}

void set_translation(const ComponentOnOffMesh& mesh, PackedVector2 translation, uint32_t index) {
    set_instance_attribute(mesh.vbo_static, COMPONENT_ON_OFF_MESH.layout, 0, index, translation);
}

void set_rotation(const ComponentOnOffMesh& mesh, int8_t rotation, uint32_t index) {
    set_instance_attribute(mesh.vbo_static, COMPONENT_ON_OFF_MESH.layout, 1, index, rotation);
}

// Slot 2 follows translation (0) and rotation (1) because this layout has no component group; the
// numbers must match the order of the instance attributes.
void set_color_override(const ComponentOnOffMesh& mesh, uint8_t color_override, uint32_t index) {
    set_instance_attribute(mesh.vbo_static, COMPONENT_ON_OFF_MESH.layout, 2, index, color_override);
}

}  // namespace korvella
