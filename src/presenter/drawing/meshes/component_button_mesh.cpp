/*
 * Places quads that each show one cell of a shared picture. Placements go to the static buffer and
 * cell codes to the stream buffer, at the same instance index, so a new instance needs both
 * writes. Creation, growth and moves pass one blueprint, which keeps the two buffers in step.
 */
#include "component_button_mesh.hpp"

#include "presenter/values/mesh_layouts.hpp"

namespace korvella {

namespace {

constexpr MeshBlueprint COMPONENT_BUTTON_MESH = {
    "Created ComponentButtonMesh with ",
    {{}, {}, COMPONENT_BUTTON_MESH_INSTANCE_ATTRIBUTES, COMPONENT_BUTTON_MESH_STREAM_ATTRIBUTES},
    {},
    STATIC_AND_STREAM_BUFFERS,
};

constexpr MeshFiles COMPONENT_BUTTON_MESH_FILES = {"shader/component_button.vert", "shader/texture.frag",
                                                   "component_addon/buttons.png", FILTER_NEAREST_LINEAR,
                                                   WRAP_CLAMP_TO_BORDER};

}  // namespace

// Cell 7 with look 2 gives 0x72, or 114. Cells must stay below 16: the cast to a byte drops higher
// bits, so 16 would come out as cell 0.
uint8_t button_code(uint8_t cell, uint8_t look) { return static_cast<uint8_t>((cell << 4) | (look & 0x0F)); }

std::optional<ComponentButtonMesh> component_button_mesh::create(bool snapshot_mode, uint32_t capacity) {
    return create_mesh_from_files<ComponentButtonMesh>(COMPONENT_BUTTON_MESH_FILES, COMPONENT_BUTTON_MESH,
                                                       COMPONENT_BUTTON_MESH_LAYER, capacity, snapshot_mode);
}

bool expand(ComponentButtonMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, COMPONENT_BUTTON_MESH, capacity); }

void move_instances(ComponentButtonMesh& mesh, uint32_t to, uint32_t from, uint32_t count) {
    move_mesh_instances(mesh, COMPONENT_BUTTON_MESH, to, from, count);
}

void set_transform2d(const ComponentButtonMesh& mesh, const PackedTransform2D& transform, uint32_t index) {
    set_instance_attribute(mesh.vbo_static, COMPONENT_BUTTON_MESH.layout, 0, index, transform);
}

void set_color(const ComponentButtonMesh& mesh, uint8_t cell, uint8_t look, uint32_t index) {
    set_stream_attribute(mesh.vbo_stream, COMPONENT_BUTTON_MESH.layout, 0, index, button_code(cell, look));
}

void add_short_circuit_mark(ComponentButtonMesh& mesh, VectorRect place) {
    // The old count is the new instance's index. The increment precedes the writes because growth
    // replaces the buffers and carries over counted instances only.
    uint32_t index = get_instance_count(mesh);
    increment_instance_count(mesh, 1);
    // Corners (2, 3) and (6, 5) give centre (4, 4) and size (4, 2); abs keeps the size from going
    // negative when corners are swapped.
    Transform2D transform = initTransform2D(0, (place.min + place.max) / 2.0, abs(place.max - place.min));
    set_transform2d(mesh, toPackedTransform2D(transform), index);
    set_color(mesh, bc_short_circuit, 0, index);
}

}  // namespace korvella
