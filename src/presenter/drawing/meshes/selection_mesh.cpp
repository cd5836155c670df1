/*
 * Each selection mark is one packed record in a single static buffer. The two public add functions
 * turn a board position into a centre and a scale, then hand both to add_mark, which claims the
 * next instance and writes its record there. Creation, growth and attribute writes share one
 * blueprint, so records are written through the layout the buffer was made with.
 */
#include "selection_mesh.hpp"

#include "presenter/values/mesh_layouts.hpp"

namespace korvella {

namespace {

constexpr MeshBlueprint SELECTION_MESH = {
    "Created SelectionMesh with ", {{}, {}, SELECTION_MESH_INSTANCE_ATTRIBUTES, {}}, {}, STATIC_BUFFER};
constexpr MeshFiles SELECTION_MESH_FILES = {"shader/selection.vert", "shader/selection.frag"};

// The new instance's index is taken before the increment: after a failed growth the write falls outside the
// buffer instead of over the last mark.
void add_mark(SelectionMesh& mesh, Vector2 centre, double scale) {
    uint32_t index = get_instance_count(mesh);
    increment_instance_count(mesh, 1);
    // The packed record has room for one scale only, so both axes get the same one.
    Transform2D transform = initTransform2D(0, centre, vec2(scale));
    set_transform2d(mesh, toPackedTransform2DSameScaleNoRotation(transform), index);
}

}  // namespace

std::optional<SelectionMesh> selection_mesh::create(bool snapshot_mode, uint32_t capacity) {
    return create_mesh_from_files<SelectionMesh>(SELECTION_MESH_FILES, SELECTION_MESH, SELECTION_MESH_LAYER, capacity,
                                                 snapshot_mode);
}

bool expand(SelectionMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, SELECTION_MESH, capacity); }

void set_transform2d(const SelectionMesh& mesh, const PackedTransform2DSameScaleNoRotation& transform,
                     uint32_t index) {
    set_instance_attribute(mesh.vbo_static, SELECTION_MESH.layout, 0, index, transform);
}

void add_component_mark(SelectionMesh& mesh, Point centre_in_quarters, double size) {
    // The division is done in floating point, so quarter positions survive: a centre of (10, 7)
    // lands at (2.5, 1.75), and size 2 gives a scale of 3.
    add_mark(mesh, vec2(centre_in_quarters.x, centre_in_quarters.y) / 4.0, COMPONENT_MARK_SCALE * size);
}

void add_wire_end_mark(SelectionMesh& mesh, Point end) { add_mark(mesh, vec2(end.x, end.y), WIRE_END_MARK_SCALE); }

}  // namespace korvella
