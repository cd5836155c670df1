// component_mesh: the body sprite of every placed component of one kind, one textured quad per component,
// centred on the component's position at the sprite's own size. The shader colours the grey sprite by the
// instance's component group and colour override, and dims a kind that is out of focus (the shared colour).
// Also what ComponentOnOffMesh shares with it: the sprite paths and their sampling. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/core/model_types.hpp"
#include "presenter/drawing/meshes/common.hpp"
#include "presenter/values/mesh_layouts.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

struct ComponentMesh {
    MultiMesh mesh{};
    uint32_t vbo_static = 0;
    Shader shader{};
    Texture texture{};
    uint32_t instance_count = 0;
    uint32_t static_instance_count = 0;
};

// The shared colour starts at 0: in focus.
inline constexpr std::array<uint8_t, 1> SPRITE_SCALAR_DATA = {0};
// A board's sprites are culled by their positions (location 2) and corners (location 0).
inline constexpr MeshBlueprint COMPONENT_MESH = {
    "Created ComponentMesh with ",
    {COMPONENT_MESH_SCALAR_ATTRIBUTES, COMPONENT_MESH_VERTEX_ATTRIBUTES, COMPONENT_MESH_INSTANCE_ATTRIBUTES, {}},
    SPRITE_SCALAR_DATA,
    STATIC_BUFFER,
    0.0f,
    MeshCulling{2, 0},
};

// Sprites are sampled linearly and clamped to their transparent border.
inline constexpr FilterMode SPRITE_FILTER_MODE = FILTER_LINEAR;
inline constexpr WrapMode SPRITE_WRAP_MODE = WRAP_CLAMP_TO_BORDER;
// Drawn for a kind whose own sprite mesh cannot be made.
inline constexpr std::string_view PLACEHOLDER_SPRITE = "component_sprites/placeholder.png";

// "component_sprites/com_not_bit.png"; a number outside the enumeration names no file.
std::string component_sprite_path(ComponentKind kind);
// The kind's name for log lines: its enumeration name, or its number outside the enumeration.
std::string component_kind_name(ComponentKind kind);

namespace component_mesh {
std::optional<ComponentMesh> create(int32_t draw_layer, ComponentKind kind, bool snapshot_mode, uint32_t capacity);
// The same with another sprite (the factory's placeholder).
std::optional<ComponentMesh> create(int32_t draw_layer, std::string_view sprite_path, bool snapshot_mode,
                                    uint32_t capacity);
}  // namespace component_mesh

bool expand(ComponentMesh& mesh, uint32_t capacity);
// Moves instances inside the mesh, as move_mesh_instances does.
void move_instances(ComponentMesh& mesh, uint32_t to, uint32_t from, uint32_t count);

// Instance values: the position as two half floats, the rotation in sixteenths of a turn (quarter turns
// times 4), the component group (0 ordinary, 1 one-bit, 2 immutable or a closed level gate, 3 an open level
// gate) and the colour override (0 normal, 2 ghost, 3 clipboard that fits, 4 clipboard that overlaps).
void set_translation(const ComponentMesh& mesh, PackedVector2 translation, uint32_t index);
void set_rotation(const ComponentMesh& mesh, int8_t rotation, uint32_t index);
void set_component_group(const ComponentMesh& mesh, uint8_t group, uint32_t index);
void set_color_override(const ComponentMesh& mesh, uint8_t color_override, uint32_t index);
// The four values at once: one write of the instance's whole record where the setters make four. What the
// static pass uses for every component; the setters stay for single changes.
struct ComponentInstance {
    PackedVector2 translation{};
    int8_t rotation = 0;
    uint8_t group = 0;
    uint8_t color_override = 0;
};
void set_instance(const ComponentMesh& mesh, const ComponentInstance& instance, uint32_t index);
// 1 while a focus set leaves the kind out, else 0.
void set_color_shared(const ComponentMesh& mesh, uint8_t color_shared);

}  // namespace korvella
