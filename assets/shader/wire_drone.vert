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

out vec2 v_local;  // board units: x along the segment from its start, y across
flat out float v_length;
flat out float v_distance;
flat out float v_spacing;
flat out float v_phase;
flat out ivec2 v_lists;  // the forward and backward flow lists' first words, -1 for none
flat out vec3 v_tint;
flat out int v_plain;  // whether plain drones show

void main() {
    int record = SEGMENT_RECORD_BYTES * instance_index();
    vec2 start = segment_start(record);
    if (outside_view(start, segment_end(record, start), SEGMENT_MARGIN)) {
        gl_Position = NO_VERTEX;
        return;
    }
    WireLook look = wire_look(record, instance_index());
    v_lists = ivec2(int(segment_u32(record + 4)), int(segment_u32(record + 8)));
    v_plain = (look.marks & (MARK_ZERO | MARK_SHORTED)) == 0 ? 1 : 0;
    v_tint = mix(look.lit, vec3(1.0), 0.45);
    v_spacing = drone_spacing(look.width, display_code());
    float start_sum = float(segment_i16(record + 20));
    float finish_sum = float(segment_i16(record + 22));
    v_phase = fract(sin(start_sum * 12.9898 + finish_sum * 78.233) * 43758.547) * v_spacing;
    v_distance = float(segment_u16(record + 24)) + float(segment_u16(record + 26)) * 1.4142136;
    vec2 step = direction_step(segment_u8(record + 18));
    v_length = float(segment_u16(record + 16)) * length(step);

    vec2 corner = vec2(corner_index() & 1, corner_index() >> 1);
    v_local = vec2(corner.x * v_length, (corner.y - 0.5) * 2.0 * DRONE_REACH);
    vec2 along = normalize(step);
    vec2 board = start + along * v_local.x + vec2(-along.y, along.x) * v_local.y;
    gl_Position = v_lists.x < 0 && v_lists.y < 0 ? NO_VERTEX : board_to_clip(board);
}
