/*
 * Width numbers are kept as static instance records, each with a placement and a 16-bit value code
 * that the setters write separately. The code packing is a public function because the plate mesh
 * stores the same code. One blueprint serves creation, growth, moves and writes, so they agree on
 * where a record's attributes lie.
 */
#include "static_value_mesh.hpp"

#include "presenter/values/mesh_layouts.hpp"

namespace korvella {

namespace {

constexpr MeshBlueprint STATIC_VALUE_MESH = {"Created StaticValueMesh with ",
                                             {{}, {}, STATIC_VALUE_MESH_INSTANCE_ATTRIBUTES, {}},
                                             {},
                                             STATIC_BUFFER,
                                             SMALL_MARK_VIEW_SCALE};

// Digits sharp when magnified, smooth when shrunk; they repeat across and end at the picture's bottom.
constexpr MeshFiles STATIC_VALUE_MESH_FILES = {"shader/static_value.vert", "shader/static_value.frag", "state_text.png",
                                               FILTER_NEAREST_LINEAR, WRAP_REPEAT_HORIZONTAL};

}  // namespace

uint16_t static_value_code(int64_t number, bool flag) {
    // The shift is done on the unsigned form, so a negative number wraps in a defined way. For
    // example 5 with the flag gives 10 | 1 = 11, while 32768 shifts to 65536 and is cut to 0, the
    // same code as the number 0; -1 reads back as 32767.
    return static_cast<uint16_t>((static_cast<uint64_t>(number) << 1) | (flag ? 1u : 0u));
}

std::optional<StaticValueMesh> static_value_mesh::create(bool snapshot_mode, uint32_t capacity) {
    return create_mesh_from_files<StaticValueMesh>(STATIC_VALUE_MESH_FILES, STATIC_VALUE_MESH, STATIC_VALUE_MESH_LAYER,
                                                   capacity, snapshot_mode);
}

bool expand(StaticValueMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, STATIC_VALUE_MESH, capacity); }

void move_instances(StaticValueMesh& mesh, uint32_t to, uint32_t from, uint32_t count) {
    move_mesh_instances(mesh, STATIC_VALUE_MESH, to, from, count);
}

void set_transform2d(const StaticValueMesh& mesh, const PackedTransform2DNoScale& transform, uint32_t index) {
    set_instance_attribute(mesh.vbo_static, STATIC_VALUE_MESH.layout, 0, index, transform);
}

void set_value(const StaticValueMesh& mesh, int64_t number, bool flag, uint32_t index) {
    // Number and flag share one attribute, so neither can be changed alone: a caller that changes
    // one must pass the other again.
    set_instance_attribute(mesh.vbo_static, STATIC_VALUE_MESH.layout, 2, index, static_value_code(number, flag));
}

}  // namespace korvella
