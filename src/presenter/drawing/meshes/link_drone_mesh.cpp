/*
 * Builds and updates a mesh that holds a single line instance, shown or hidden by setting its
 * instance count to 1 or 0. The creator wires the mesh and its one buffer by hand, and the setters
 * write that buffer's scalar block. show_link_path drives the other setters and rewrites the whole
 * block whenever the line is visible.
 */
#include "link_drone_mesh.hpp"

#include <array>

#include "presenter/values/mesh_layouts.hpp"

namespace korvella {

namespace {

constexpr std::array<MeshBuffer, 1> LINK_DRONE_BUFFERS = {{{mbs_vbo_static, BufferUsage::DynamicDraw}}};
constexpr MeshBlueprint LINK_DRONE_MESH = {
    "Created LinkDroneMesh with ", {LINK_DRONE_MESH_SCALAR_ATTRIBUTES, {}, {}, {}}, {}, LINK_DRONE_BUFFERS};

}  // namespace

// Not the frame's create: the record keeps no shader or count of its own, and the capacity is always one.
std::optional<LinkDroneMesh> link_drone_mesh::create(bool snapshot_mode) {
    std::optional<Shader> shader = create_mesh_shader("shader/link_drone.vert", "shader/link_drone.frag");
    if (!shader) return std::nullopt;
    LinkDroneMesh record;
    MeshParts parts;
    parts.mesh = &record.mesh;
    parts.shader = *shader;
    parts.vbos[mbs_vbo_static] = &record.vbo_static;
    // The engine mesh is built through the pointers in `parts`, so `record` must stay in place
    // until this call is over; only then is it returned.
    if (!create_engine_mesh(parts, LINK_DRONE_MESH, LINK_DRONE_MESH_LAYER, 1, snapshot_mode, {})) return std::nullopt;
    return record;
}

void enable_instance(const LinkDroneMesh& mesh) { set_count(mesh.mesh, 1); }

void disable_instance(const LinkDroneMesh& mesh) { set_count(mesh.mesh, 0); }

void set_positions(const LinkDroneMesh& mesh, Vector2 a, Vector2 b, float t) {
    Vector2 d = b - a;
    Vector2 centre = (a + b) / 2.0;
    std::array<float, 6> values = {centre.x, centre.y, static_cast<float>(magnitude(d)), t, d.x, d.y};
    set_scalar_attribute(mesh.vbo_static, LINK_DRONE_MESH.layout, 1, values);
}

void set_valid(const LinkDroneMesh& mesh, bool valid) {
    set_scalar_attribute(mesh.vbo_static, LINK_DRONE_MESH.layout, 0, uint8_t{valid});
}

void show_link_path(const LinkDroneMesh& mesh, Vector2 first, Vector2 second, bool valid) {
    // A hidden path keeps its old values in the buffer, which do no harm at count 0 and are
    // rewritten on the next visible call. For first (0, 0) and second (3, 4) the squared length is
    // 25, and set_positions gets the points swapped: centre (1.5, 2), length 5, t 1, vector (-3,
    // -4).
    if (magnitude_sqr(second - first) < LINK_PATH_MIN_LENGTH_SQUARED) {
        disable_instance(mesh);
        return;
    }
    enable_instance(mesh);
    set_positions(mesh, second, first, 1.0f);
    set_valid(mesh, valid);
}

}  // namespace korvella
