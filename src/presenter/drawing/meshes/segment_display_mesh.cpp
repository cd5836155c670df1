/*
 * Binds the segment display's shaders, texture and attribute layout to the shared mesh helpers,
 * which do the creating, growing and moving. The setters write by instance index, placements to
 * the static buffer and patterns to the stream buffer, except for the colour, which is one value
 * for the mesh.
 */
#include "segment_display_mesh.hpp"

#include "presenter/values/mesh_layouts.hpp"

namespace korvella {

namespace {

// The setters find their place in a buffer through this layout, so its attribute lists must agree
// with the indices and value types they pass. The empty second list means there is no per-vertex
// data.
constexpr MeshBlueprint SEGMENT_DISPLAY_MESH = {
    "Created SegmentDisplayMesh with ",
    {SEGMENT_DISPLAY_MESH_SCALAR_ATTRIBUTES,
     {},
     SEGMENT_DISPLAY_MESH_INSTANCE_ATTRIBUTES,
     SEGMENT_DISPLAY_MESH_STREAM_ATTRIBUTES},
    {},
    STATIC_AND_STREAM_BUFFERS,
};

constexpr MeshFiles SEGMENT_DISPLAY_MESH_FILES = {"shader/segment_display.vert", "shader/segment_display.frag",
                                                  "component_addon/segment_display.png", FILTER_LINEAR,
                                                  WRAP_CLAMP_TO_BORDER};

}  // namespace

std::optional<SegmentDisplayMesh> segment_display_mesh::create(bool snapshot_mode, uint32_t capacity) {
    return create_mesh_from_files<SegmentDisplayMesh>(SEGMENT_DISPLAY_MESH_FILES, SEGMENT_DISPLAY_MESH,
                                                      SEGMENT_DISPLAY_MESH_LAYER, capacity, snapshot_mode);
}

bool expand(SegmentDisplayMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, SEGMENT_DISPLAY_MESH, capacity); }

void move_instances(SegmentDisplayMesh& mesh, uint32_t to, uint32_t from, uint32_t count) {
    move_mesh_instances(mesh, SEGMENT_DISPLAY_MESH, to, from, count);
}

void set_transform2d(const SegmentDisplayMesh& mesh, const PackedTransform2DNoScale& transform, uint32_t index) {
    set_instance_attribute(mesh.vbo_static, SEGMENT_DISPLAY_MESH.layout, 0, index, transform);
}

void set_value(const SegmentDisplayMesh& mesh, uint8_t pattern, uint32_t index) {
    // One byte holds the pattern, so 5 (binary 101) lights segments 0 and 2.
    set_stream_attribute(mesh.vbo_stream, SEGMENT_DISPLAY_MESH.layout, 0, index, pattern);
}

void set_color(const SegmentDisplayMesh& mesh, uint8_t code, uint32_t) {
    // The last call wins for the whole mesh: code 1 written for index 5 recolours display 0 as
    // well.
    set_scalar_attribute(mesh.vbo_static, SEGMENT_DISPLAY_MESH.layout, 0, code);
}

}  // namespace korvella
