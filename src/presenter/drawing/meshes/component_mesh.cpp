/*
 * Builds meshes whose instances share one sprite, chosen by component kind or by path, and writes
 * their records into the static buffer. The single setters change one attribute of an instance,
 * while set_instance fills the same fields at once. Growth and moves pass the blueprint used at
 * creation, so record offsets stay the same.
 */
#include "component_mesh.hpp"

#include <cstring>

namespace korvella {

std::string component_sprite_path(ComponentKind kind) { return "component_sprites/" + to_text(kind) + ".png"; }

// A kind whose text is empty is named by its number, so the result is never empty.
std::string component_kind_name(ComponentKind kind) {
    std::string name = to_text(kind);
    return name.empty() ? std::to_string(static_cast<int>(kind)) : name;
}

std::optional<ComponentMesh> component_mesh::create(int32_t draw_layer, ComponentKind kind, bool snapshot_mode,
                                                    uint32_t capacity) {
    return create(draw_layer, component_sprite_path(kind), snapshot_mode, capacity);
}

std::optional<ComponentMesh> component_mesh::create(int32_t draw_layer, std::string_view sprite_path,
                                                    bool snapshot_mode, uint32_t capacity) {
    // MeshFiles holds bare pointers and a string_view need not end in a zero byte, so this copy
    // supplies the terminator and must outlive the creation call.
    const std::string picture(sprite_path);
    // The final true takes the quad from the picture: a size of 32 x 16 puts its corners between
    // (-16, -8) and (16, 8).
    const MeshFiles files = {"shader/component.vert", "shader/component.frag", picture.c_str(),
                             SPRITE_FILTER_MODE,      SPRITE_WRAP_MODE,        true};
    return create_mesh_from_files<ComponentMesh>(files, COMPONENT_MESH, draw_layer, capacity, snapshot_mode);
}

bool expand(ComponentMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, COMPONENT_MESH, capacity); }

void move_instances(ComponentMesh& mesh, uint32_t to, uint32_t from, uint32_t count) {
    move_mesh_instances(mesh, COMPONENT_MESH, to, from, count);
}

void set_translation(const ComponentMesh& mesh, PackedVector2 translation, uint32_t index) {
    set_instance_attribute(mesh.vbo_static, COMPONENT_MESH.layout, 0, index, translation);
}

void set_rotation(const ComponentMesh& mesh, int8_t rotation, uint32_t index) {
    set_instance_attribute(mesh.vbo_static, COMPONENT_MESH.layout, 1, index, rotation);
}

void set_component_group(const ComponentMesh& mesh, uint8_t group, uint32_t index) {
    set_instance_attribute(mesh.vbo_static, COMPONENT_MESH.layout, 2, index, group);
}

void set_color_override(const ComponentMesh& mesh, uint8_t color_override, uint32_t index) {
    set_instance_attribute(mesh.vbo_static, COMPONENT_MESH.layout, 3, index, color_override);
}

// The record: translation (two half floats), rotation, group, colour override.
constexpr uint32_t COMPONENT_INSTANCE_BYTES = 7;
// The last listed attribute must start right behind the seven bytes set_instance writes (4 + 1 + 1
// + 1); a changed field size before it stops the build.
static_assert(COMPONENT_MESH_INSTANCE_ATTRIBUTES.back().offset == COMPONENT_INSTANCE_BYTES);

// One buffer write covers attributes 0 to 3, so the byte positions here must follow the layout's
// order.
void set_instance(const ComponentMesh& mesh, const ComponentInstance& instance, uint32_t index) {
    std::array<uint8_t, COMPONENT_INSTANCE_BYTES> record{};
    std::memcpy(record.data(), instance.translation.bytes.data(), sizeof(instance.translation.bytes));
    // The cast keeps the bits: -4 is stored as 252, the same byte set_rotation writes.
    record[4] = static_cast<uint8_t>(instance.rotation);
    record[5] = instance.group;
    record[6] = instance.color_override;
    write_mesh_bytes(mesh.vbo_static, instance_attribute_offset(COMPONENT_MESH.layout, 0, index), record);
}

void set_color_shared(const ComponentMesh& mesh, uint8_t color_shared) {
    set_scalar_attribute(mesh.vbo_static, COMPONENT_MESH.layout, 0, color_shared);
}

}  // namespace korvella
