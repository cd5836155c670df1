#version 330 core
// WireHeadBgMesh: a dark round backing under each wire end (below the pins), so that an end stands out from
// the wires and pictures it lies on.
#include "uniform_blocks.glsl"
#include "wire_head_record.glsl"

out vec2 v_local;
flat out float v_radius;

const float RADIUS = 0.34;

void main() {
    v_radius = RADIUS;
    gl_Position = cells_too_small() ? NO_VERTEX : board_to_clip(head_corner(wire_head(gl_InstanceID), RADIUS + 0.05, v_local));
}
