#version 330 core
// WireHeadMesh: a round mark on each wire end, over the pins, in the colour of the wire's first segment record
// (its value, its player colour, its short circuit); smaller on a short path, a ring while a bus is undriven.
#include "uniform_blocks.glsl"
#include "quad_instance.glsl"
#include "wire_record.glsl"
#include "wire_head_record.glsl"

out vec2 v_local;
flat out vec2 v_head;  // radius, wire_bits

void main() {
    WireHead head = wire_head(instance_index());
    if (outside_view(head.point, head.point, HEAD_MARGIN)) {
        gl_Position = NO_VERTEX;
        return;
    }
    WireLook look = wire_look(segment_record(int(head.first_segment)), int(head.first_segment));
    float radius = ((look.marks & MARK_WORD) != 0 ? 0.26 : 0.2) * ((look.marks & MARK_SHORT_PATH) != 0 ? 0.75 : 1.0);
    v_head = vec2(radius, wire_bits(look.marks, 0u, look.palette));
    gl_Position = board_to_clip(head_corner(head, radius + 0.05, v_local));
}
