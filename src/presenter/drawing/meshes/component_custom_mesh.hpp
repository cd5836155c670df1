// component_custom_mesh: every custom component of a plane, one quad per component over the 32 x 32 cells
// of its design grid, which the mesh keeps in a texture buffer of its own ("u_cc_design_values", 1,024 bytes
// per instance, copied from the custom prototype unchanged). The shader draws the body cells in their
// painted colours with an outline, marks the probe and value cells, and leaves pin cells to the pin mesh.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "presenter/drawing/meshes/common.hpp"
#include "presenter/values/mesh_layouts.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

struct ComponentCustomMesh {
    MultiMesh mesh{};
    Tbo tbo_static{};  // the design grids
    uint32_t vbo_static = 0;
    Shader shader{};
    uint32_t instance_count = 0;
    uint32_t static_instance_count = 0;
};

inline constexpr uint32_t CUSTOM_DESIGN_BYTES = 1024;

inline constexpr std::array<uint8_t, 1> CUSTOM_SCALAR_DATA = {0};
inline constexpr std::array<MeshBuffer, 2> COMPONENT_CUSTOM_MESH_BUFFERS = {{
    {mbs_tbo_static, BufferUsage::StaticDraw, "u_cc_design_values", InternalFormat::R_8_Ui, false, CUSTOM_DESIGN_BYTES},
    {mbs_vbo_static},
}};
inline constexpr MeshBlueprint COMPONENT_CUSTOM_MESH = {
    "Created ComponentCustomMesh with ",
    {COMPONENT_CUSTOM_MESH_SCALAR_ATTRIBUTES, {}, COMPONENT_CUSTOM_MESH_INSTANCE_ATTRIBUTES, {}},
    CUSTOM_SCALAR_DATA,
    COMPONENT_CUSTOM_MESH_BUFFERS,
};

namespace component_custom_mesh {
std::optional<ComponentCustomMesh> create(int32_t draw_layer, bool snapshot_mode, uint32_t capacity);
}  // namespace component_custom_mesh

bool expand(ComponentCustomMesh& mesh, uint32_t capacity);
// Moves instances inside the mesh, as move_mesh_instances does.
void move_instances(ComponentCustomMesh& mesh, uint32_t to, uint32_t from, uint32_t count);

// Position and rotation (quarter turns times 4) of the component.
void set_transform2d(const ComponentCustomMesh& mesh, const PackedTransform2DNoScale& transform, uint32_t index);
// 0 normal, 2 ghost, 3 clipboard that fits, 4 clipboard that overlaps.
void set_color_override(const ComponentCustomMesh& mesh, uint8_t color_override, uint32_t index);
// The prototype's design grid: cell (x, y) at x * 32 + y; painted colour code in the high nibble, the cell's
// design id in the low one.
void set_design_values(const ComponentCustomMesh& mesh, std::span<const uint8_t, CUSTOM_DESIGN_BYTES> design,
                       uint32_t index);
// 1 while a focus set leaves custom components out, else 0.
void set_color_shared(const ComponentCustomMesh& mesh, uint8_t color_shared);

}  // namespace korvella
