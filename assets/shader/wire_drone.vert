#version 330 core
// WireDroneMesh: instance i runs the drones of segment record i. Drones are spaced along the whole wire (the
// record's straight and diagonal lengths before the segment give where it starts) and move with the frame time
// and the drone speed: forward from the path's start for the entries of the forward flow list, backward for
// those of the backward list ("u_wire_flows"). An entry of width 0 stands for the wire's own value: a plain
// drone, shown while the value is not 0. Other entries carry a value of their own as digits. Paste previews
// (flow reference -1) have none. The quad spans the segment from its start cell's centre to its end cell's; a
// segment that no drone reaches now draws nothing (its pixels would all be discarded).
#include "uniform_blocks.glsl"
#include "quad_instance.glsl"
#include "wire_record.glsl"
#include "wire_drone_flows.glsl"

out vec2 v_local;         // board units: x along the segment from its start, y across
flat out vec4 v_drones;   // the segment's length, the distance along the wire before it, spacing, phase
flat out ivec3 v_flows;   // the forward and backward flow lists' first words (-1 for none), drone_look

// Lists longer than this are taken to reach as far as any value drone may.
const int REACH_ENTRIES = 8;
// What the fragment stage's own sums may differ by from these, in board units.
const float REACH_SLACK = 0.05;

// How far the drones of flow list `list` reach either side of their centres, at most: 0 for a list without
// entries or with only plain drones that are hidden.
float list_reach(int list, float spacing, bool plain) {
    int count = list >= 0 ? int(flow_word(list)) : 0;
    float reach = count > REACH_ENTRIES ? spacing * 0.5 : 0.0;
    for (int k = 0; k < min(count, REACH_ENTRIES); ++k) {
        uint width = min(flow_word(list + 2 + 2 * k), 64u);
        float drone = width != 0u ? pill_reach(width, display_code(), spacing) : (plain ? PLAIN_SIZE * 0.5 : 0.0);
        reach = max(reach, drone);
    }
    return reach > 0.0 ? reach + REACH_SLACK : 0.0;
}

// Whether a drone of one list reaches the segment now, x from 0 to `segment_length`: slot k of the list is
// centred where the wire's distance less `offset` is k spacings (as the fragment stage finds its slot).
bool list_reaches(float reach, float offset, float spacing, float segment_length) {
    return reach > 0.0 && ceil((offset - reach) / spacing) <= floor((segment_length + offset + reach) / spacing);
}

void main() {
    SegmentRecord record = segment_record(instance_index());
    vec2 start = record.start;
    if (outside_view(start, segment_end(record), SEGMENT_MARGIN)) {
        gl_Position = NO_VERTEX;
        return;
    }
    WireLook look = wire_look(record, instance_index());
    ivec2 lists = record.flows;
    bool plain = (look.marks & (MARK_ZERO | MARK_SHORTED)) == 0;
    v_flows = ivec3(lists, drone_look(look.palette, plain));
    float spacing = drone_spacing(look.width, display_code());
    float phase = fract(sin(record.end_sums.x * 12.9898 + record.end_sums.y * 78.233) * 43758.547) * spacing;
    float distance = distance_before(record);
    vec2 step = direction_step(record.direction);
    float segment_length = segment_board_length(record);
    v_drones = vec4(segment_length, distance, spacing, phase);

    // Where the drones are now: forward ones moved on by the time, backward ones back and half a slot over.
    float moved = u_time * u_drone_animation_speed * DRONE_SPEED;
    bool drones = list_reaches(list_reach(lists.x, spacing, plain), distance - moved - phase, spacing, segment_length) ||
                  list_reaches(list_reach(lists.y, spacing, plain), distance + moved - phase - spacing * 0.5, spacing,
                               segment_length);

    vec2 corner = vec2(corner_index() & 1, corner_index() >> 1);
    v_local = vec2(corner.x * segment_length, (corner.y - 0.5) * 2.0 * DRONE_REACH);
    vec2 along = normalize(step);
    vec2 board = start + along * v_local.x + vec2(-along.y, along.x) * v_local.y;
    gl_Position = drones ? board_to_clip(board) : NO_VERTEX;
}
