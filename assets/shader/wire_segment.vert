#version 330 core
// WireSegmentMesh: instance i is segment record i of "u_wire_segments" and short-circuit byte i of
// "u_wire_short_circuits". The quad covers the segment from its start cell's centre to its end cell's centre,
// widened for the wire and its glow and lengthened where the turn byte says a joint follows. It is drawn as one
// triangle twice its size, which the fragment stage cuts to the quad and then to the wire's shape. What holds
// for the whole instance (colour, marks) is decided here.
#include "uniform_blocks.glsl"
#include "triangle_instance.glsl"
#include "wire_record.glsl"
#include "wire_shape.glsl"

// The fragment stage rebuilds the shape and the colour from the turn byte, the marks and the palette colour.
out vec2 v_local;         // board units: x along the segment from its start, y across
flat out vec4 v_segment;  // length, half width, distance along the wire before this segment, wire_bits

void main() {
    SegmentRecord record = segment_record(instance_index());
    vec2 start = record.start;
    if (outside_view(start, segment_end(record), SEGMENT_MARGIN)) {
        gl_Position = NO_VERTEX;
        return;
    }
    WireLook look = wire_look(record, instance_index());
    uint turns = record.turns;
    vec2 step = direction_step(record.direction);
    float half_width = (look.marks & MARK_WORD) != 0 ? 0.16 : 0.1;
    WireShape shape = wire_shape(segment_board_length(record), half_width, turns);
    v_segment = vec4(shape.length, half_width, distance_before(record), wire_bits(look.marks, turns, look.palette));

    v_local = wire_shape_corner(shape, wire_quad_reach(half_width), quad_corner());
    vec2 along = normalize(step);
    gl_Position = board_to_clip(start + along * v_local.x + vec2(-along.y, along.x) * v_local.y);
}
