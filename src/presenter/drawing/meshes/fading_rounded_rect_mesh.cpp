/*
 * Draws the boxes behind hint texts, each box a packed transform in the stream buffer, with the
 * shared fade start in the static buffer. A caller passes a text's extent to add_hint_box, which
 * claims the next instance and writes its placement.
 */
#include "fading_rounded_rect_mesh.hpp"

#include <array>

#include "presenter/values/mesh_layouts.hpp"

namespace korvella {

namespace {

// The fade starts at 0 until it is set.
constexpr std::array<uint8_t, 4> scalar_data{};
constexpr MeshBlueprint FADING_ROUNDED_RECT_MESH = {
    "Created FadingRoundedRectMesh with ",
    {FADING_ROUNDED_RECT_MESH_SCALAR_ATTRIBUTES, {}, {}, FADING_ROUNDED_RECT_MESH_STREAM_ATTRIBUTES},
    scalar_data,
    STATIC_AND_STREAM_BUFFERS,
};
constexpr MeshFiles FADING_ROUNDED_RECT_MESH_FILES = {"shader/fading_rounded_rect_bg.vert",
                                                      "shader/fading_rounded_rect_bg.frag"};

}  // namespace

std::optional<FadingRoundedRectMesh> fading_rounded_rect_mesh::create(bool snapshot_mode, uint32_t capacity) {
    return create_mesh_from_files<FadingRoundedRectMesh>(FADING_ROUNDED_RECT_MESH_FILES, FADING_ROUNDED_RECT_MESH,
                                                         FADING_ROUNDED_RECT_MESH_LAYER, capacity, snapshot_mode);
}

bool expand(FadingRoundedRectMesh& mesh, uint32_t capacity) {
    return expand_mesh(mesh, FADING_ROUNDED_RECT_MESH, capacity);
}

void set_time_start_fade(const FadingRoundedRectMesh& mesh, float seconds) {
    set_scalar_attribute(mesh.vbo_static, FADING_ROUNDED_RECT_MESH.layout, 0, seconds);
}

void set_transform2d(const FadingRoundedRectMesh& mesh, const PackedTransform2D& transform, uint32_t index) {
    set_stream_attribute(mesh.vbo_stream, FADING_ROUNDED_RECT_MESH.layout, 0, index, transform);
}

void add_hint_box(FadingRoundedRectMesh& mesh, Vector2 start, Vector2 end) {
    // The old count is the new box's index, so it is read before the increment; read afterwards,
    // it would point one past the new box.
    uint32_t index = get_instance_count(mesh);
    increment_instance_count(mesh, 1);
    // The corners may come in either order, as with a turned text, hence abs. From (1, 2) to (4,
    // 1) the centre is (2.5, 1.5) and the size (3.3, 1.3), which leaves 0.15 on each side.
    Transform2D box = initTransform2D(0, (start + end) / 2.0, abs(end - start) + HINT_BOX_MARGIN);
    set_transform2d(mesh, toPackedTransform2D(box), index);
}

}  // namespace korvella
