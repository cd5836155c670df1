/*
 * Plate records live in one static buffer and are written attribute by attribute, while creation,
 * growth and moves go through the shared mesh helpers with one blueprint. The value code comes
 * from the same function the number mesh uses, so a plate and its number agree when both get the
 * same number and flag. Nothing here touches the number mesh: a move or write that changes an
 * index there has to be repeated here to keep the pair matched.
 */
#include "static_value_bg_mesh.hpp"

#include "presenter/drawing/meshes/static_value_mesh.hpp"
#include "presenter/values/mesh_layouts.hpp"

namespace korvella {

namespace {

// The bare attribute numbers in the setters below are positions in this instance attribute list,
// so reordering the list means changing them too.
constexpr MeshBlueprint STATIC_VALUE_BG_MESH = {"Created StaticValueBgMesh with ",
                                                {{}, {}, STATIC_VALUE_BG_MESH_INSTANCE_ATTRIBUTES, {}},
                                                {},
                                                STATIC_BUFFER,
                                                SMALL_MARK_VIEW_SCALE};
constexpr MeshFiles STATIC_VALUE_BG_MESH_FILES = {"shader/static_value_bg.vert", "shader/static_value_bg.frag"};

}  // namespace

std::optional<StaticValueBgMesh> static_value_bg_mesh::create(bool snapshot_mode, uint32_t capacity) {
    return create_mesh_from_files<StaticValueBgMesh>(STATIC_VALUE_BG_MESH_FILES, STATIC_VALUE_BG_MESH,
                                                     STATIC_VALUE_BG_MESH_LAYER, capacity, snapshot_mode);
}

bool expand(StaticValueBgMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, STATIC_VALUE_BG_MESH, capacity); }

void move_instances(StaticValueBgMesh& mesh, uint32_t to, uint32_t from, uint32_t count) {
    move_mesh_instances(mesh, STATIC_VALUE_BG_MESH, to, from, count);
}

void set_transform2d(const StaticValueBgMesh& mesh, const PackedTransform2DNoScale& transform, uint32_t index) {
    set_instance_attribute(mesh.vbo_static, STATIC_VALUE_BG_MESH.layout, 0, index, transform);
}

void set_value(const StaticValueBgMesh& mesh, int64_t number, bool flag, uint32_t index) {
    // The code is attribute 3 here but attribute 2 in the number mesh, because the plate's colour
    // takes position 2. The number 12 without the flag is stored as 24.
    set_instance_attribute(mesh.vbo_static, STATIC_VALUE_BG_MESH.layout, 3, index, static_value_code(number, flag));
}

void set_color(const StaticValueBgMesh& mesh, const PackedColor& color, uint32_t index) {
    set_instance_attribute(mesh.vbo_static, STATIC_VALUE_BG_MESH.layout, 2, index, color);
}

}  // namespace korvella
