// link_drone_mesh: the probe-link path, the one line that joins a probe to its target while the player links
// them. One instance, switched on and off, whose values are the mesh's own (a scalar block): the valid flag,
// the path's centre, its length with a time factor, and its vector; the shader animates the path by time.
// No texture, no growth. Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "presenter/drawing/meshes/common.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

inline constexpr int32_t LINK_DRONE_MESH_LAYER = 24;
// Paths whose squared length is below this are not drawn.
inline constexpr double LINK_PATH_MIN_LENGTH_SQUARED = 1e-6;

struct LinkDroneMesh {
    MultiMesh mesh{};  // its shader is the mesh's
    uint32_t vbo_static = 0;
    bool operator==(const LinkDroneMesh&) const = default;
};

namespace link_drone_mesh {
std::optional<LinkDroneMesh> create(bool snapshot_mode);
}  // namespace link_drone_mesh

void enable_instance(const LinkDroneMesh& mesh);
void disable_instance(const LinkDroneMesh& mesh);
// The centre (a + b) / 2, (|b - a|, t) and b - a, in one write after the valid flag.
void set_positions(const LinkDroneMesh& mesh, Vector2 a, Vector2 b, float t);
void set_valid(const LinkDroneMesh& mesh, bool valid);

// What the stream pass draws of the link path each frame: nothing for a path shorter than 0.001, else the
// path from its second point back to the first.
void show_link_path(const LinkDroneMesh& mesh, Vector2 first, Vector2 second, bool valid);

}  // namespace korvella
