#version 330 core
// WireHeadBgMesh: a dark round backing under each wire end (below the pins), so that an end stands out from
// the wires and pictures it lies on.
#include "uniform_blocks.glsl"
#include "quad_instance.glsl"
#include "wire_head_record.glsl"

out vec2 v_local;

const float RADIUS = 0.34;  // as in wire_head_bg.frag

void main() {
    WireHead head = wire_head(instance_index());
    bool hidden = outside_view(head.point, head.point, HEAD_MARGIN);
    gl_Position = hidden ? NO_VERTEX : board_to_clip(head_corner(head, RADIUS + 0.05, v_local));
}
