#version 330 core
// WireDroneMesh: instance i runs the drones of segment record i. Drones are spaced along the whole wire (the
// record's straight and diagonal lengths before the segment give where it starts) and move with the frame time
// and the drone speed: forward from the path's start for the entries of the forward flow list, backward for
// those of the backward list ("u_wire_flows"). An entry of width 0 stands for the wire's own value: a plain
// drone, shown while the value is not 0. Other entries carry a value of their own as digits. Paste previews
// (flow reference -1) have none. The quad spans the segment from its start cell's centre to its end cell's.
#include "uniform_blocks.glsl"
#include "quad_instance.glsl"
#include "wire_record.glsl"
#include "wire_drone_flows.glsl"

out vec2 v_local;         // board units: x along the segment from its start, y across
flat out vec4 v_drones;   // the segment's length, the distance along the wire before it, spacing, phase
flat out ivec3 v_flows;   // the forward and backward flow lists' first words (-1 for none), drone_look

void main() {
    int record = SEGMENT_RECORD_BYTES * instance_index();
    vec2 start = segment_start(record);
    if (outside_view(start, segment_end(record, start), SEGMENT_MARGIN)) {
        gl_Position = NO_VERTEX;
        return;
    }
    WireLook look = wire_look(record, instance_index());
    ivec2 lists = ivec2(int(segment_u32(record + 4)), int(segment_u32(record + 8)));
    bool plain = (look.marks & (MARK_ZERO | MARK_SHORTED)) == 0;
    v_flows = ivec3(lists, drone_look(look.palette, plain));
    float spacing = drone_spacing(look.width, display_code());
    float start_sum = float(segment_i16(record + 20));
    float finish_sum = float(segment_i16(record + 22));
    float phase = fract(sin(start_sum * 12.9898 + finish_sum * 78.233) * 43758.547) * spacing;
    float distance = float(segment_u16(record + 24)) + float(segment_u16(record + 26)) * 1.4142136;
    vec2 step = direction_step(segment_u8(record + 18));
    float segment_length = float(segment_u16(record + 16)) * length(step);
    v_drones = vec4(segment_length, distance, spacing, phase);

    vec2 corner = vec2(corner_index() & 1, corner_index() >> 1);
    v_local = vec2(corner.x * segment_length, (corner.y - 0.5) * 2.0 * DRONE_REACH);
    vec2 along = normalize(step);
    vec2 board = start + along * v_local.x + vec2(-along.y, along.x) * v_local.y;
    gl_Position = lists.x < 0 && lists.y < 0 ? NO_VERTEX : board_to_clip(board);
}
