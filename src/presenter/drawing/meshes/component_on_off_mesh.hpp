// component_on_off_mesh: the sprites of the two constant components, com_on and com_off, one mesh for each.
// Like the kind meshes but without a component group: the sprite keeps its own colours and the colour
// override tints and fades it. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "presenter/drawing/meshes/component_mesh.hpp"

namespace korvella {

struct ComponentOnOffMesh {
    MultiMesh mesh{};
    uint32_t vbo_static = 0;
    Shader shader{};
    Texture texture{};
    uint32_t instance_count = 0;
    uint32_t static_instance_count = 0;
};

// The scalar byte stays 0: nothing writes it.
inline constexpr MeshBlueprint COMPONENT_ON_OFF_MESH = {
    "Created ComponentOnOffMesh with ",
    {COMPONENT_ON_OFF_MESH_SCALAR_ATTRIBUTES,
     COMPONENT_ON_OFF_MESH_VERTEX_ATTRIBUTES,
     COMPONENT_ON_OFF_MESH_INSTANCE_ATTRIBUTES,
     {}},
    SPRITE_SCALAR_DATA,
    STATIC_BUFFER,
};

namespace component_on_off_mesh {
// "component_sprites/com_on.png" when `on`, else "component_sprites/com_off.png".
std::optional<ComponentOnOffMesh> create(int32_t draw_layer, bool on, bool snapshot_mode, uint32_t capacity);
// The same with another sprite (the factory's placeholder).
std::optional<ComponentOnOffMesh> create(int32_t draw_layer, std::string_view sprite_path, bool snapshot_mode,
                                         uint32_t capacity);
}  // namespace component_on_off_mesh

bool expand(ComponentOnOffMesh& mesh, uint32_t capacity);
// Moves instances inside the mesh, as move_mesh_instances does.
void move_instances(ComponentOnOffMesh& mesh, uint32_t to, uint32_t from, uint32_t count);

void set_translation(const ComponentOnOffMesh& mesh, PackedVector2 translation, uint32_t index);
void set_rotation(const ComponentOnOffMesh& mesh, int8_t rotation, uint32_t index);
void set_color_override(const ComponentOnOffMesh& mesh, uint8_t color_override, uint32_t index);

}  // namespace korvella
