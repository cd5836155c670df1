// The segment records of "u_wire_segments" (40 bytes each, docs/texture-buffer-layouts.md), the wire values
// they point at in "u_sim_state" and the short-circuit bytes of "u_wire_short_circuits": how a wire looks.
// Needs uniform_blocks.glsl.
#include "wire_marks.glsl"

uniform usamplerBuffer u_wire_segments;
uniform usamplerBuffer u_wire_short_circuits;
uniform usamplerBuffer u_sim_state;

// The player's colours 1 to 10; 0 and 255 draw the value colours.
const vec3 WIRE_COLORS[11] = vec3[11](
    vec3(0.89, 0.62, 0.27), vec3(0.86, 0.89, 0.27), vec3(0.59, 0.89, 0.27), vec3(0.27, 0.89, 0.59),
    vec3(0.27, 0.89, 0.89), vec3(0.36, 0.36, 0.92), vec3(0.59, 0.27, 0.89), vec3(0.89, 0.27, 0.79),
    vec3(0.89, 0.43, 0.31), vec3(0.89, 0.62, 0.27), vec3(0.48, 0.48, 0.48));
const vec3 ZERO_COLOR = vec3(0.47, 0.20, 0.24);
const vec3 ONE_COLOR = vec3(0.36, 0.88, 0.43);
const vec3 Z_COLOR = vec3(0.53, 0.53, 0.47);

const int SEGMENT_RECORD_WORDS = 10;

// A segment record's fields, from its words (texel k of the record is word k; no field straddles two). Each
// word is fetched once, where a stage uses one of its fields: the fetches are most of a vertex stage's work.
struct SegmentRecord {
    uint state_index;  // word 0
    ivec2 flows;       // words 1, 2: the forward and backward flow lists' first words
    vec2 start;        // word 3: the start cell
    float length;      // word 4: in cells, then the direction and the turn byte
    uint direction;
    uint turns;
    vec2 end_sums;     // word 5: |x| + |y| of the path's start and finish points
    vec2 before;       // word 6: the straight and diagonal lengths of the wire before the segment
    uint word_size;    // word 7
    uint color;        // word 9: the colour, then the flags
    uint flags;
};

int low_i16(uint word) { return int(word << 16) >> 16; }
int high_i16(uint word) { return int(word) >> 16; }

SegmentRecord segment_record(int segment) {
    int at = SEGMENT_RECORD_WORDS * segment;
    uint cell = texelFetch(u_wire_segments, at + 3).r;
    uint shape = texelFetch(u_wire_segments, at + 4).r;
    uint sums = texelFetch(u_wire_segments, at + 5).r;
    uint before = texelFetch(u_wire_segments, at + 6).r;
    uint look = texelFetch(u_wire_segments, at + 9).r;
    return SegmentRecord(texelFetch(u_wire_segments, at).r,
                         ivec2(int(texelFetch(u_wire_segments, at + 1).r), int(texelFetch(u_wire_segments, at + 2).r)),
                         vec2(float(low_i16(cell)), float(high_i16(cell))), float(shape & 0xFFFFu),
                         (shape >> 16) & 0xFFu, shape >> 24, vec2(float(low_i16(sums)), float(high_i16(sums))),
                         vec2(float(before & 0xFFFFu), float(before >> 16)),
                         texelFetch(u_wire_segments, at + 7).r & 0xFFFFu, (look >> 16) & 0xFFu, look >> 24);
}

uint state_u8(int at) { return texelFetch(u_sim_state, at).r; }

// The low `width` bits (at most 64) of the value at state byte `index`, low word first.
uvec2 state_value(uint index, uint width) {
    uvec2 value = uvec2(0u);
    uint bytes = min((width + 7u) / 8u, 8u);
    for (uint k = 0u; k < bytes; ++k) {
        uint byte_value = state_u8(int(index + k));
        if (width < 8u * (k + 1u)) byte_value &= (1u << (width - 8u * k)) - 1u;
        if (k < 4u) {
            value.x |= byte_value << (8u * k);
        } else {
            value.y |= byte_value << (8u * (k - 4u));
        }
    }
    return value;
}

// A direction of the wire paths, 0 to 7, as a step between cells.
vec2 direction_step(uint direction) {
    const ivec2 STEPS[8] = ivec2[8](ivec2(1, 0), ivec2(1, 1), ivec2(0, 1), ivec2(-1, 1), ivec2(-1, 0), ivec2(-1, -1),
                                    ivec2(0, -1), ivec2(1, -1));
    return vec2(STEPS[direction & 7u]);
}

// The cell where the segment ends, `length` steps on from its start.
vec2 segment_end(SegmentRecord record) { return record.start + direction_step(record.direction) * record.length; }
// Its length and the wire's before it, in board units.
float segment_board_length(SegmentRecord record) { return record.length * length(direction_step(record.direction)); }
float distance_before(SegmentRecord record) { return record.before.x + record.before.y * 1.4142136; }

// Joints, glow and drones reach less than a cell beyond a segment's end cells.
const float SEGMENT_MARGIN = 1.0;

struct WireLook {
    vec3 lit;    // its colour while non-zero
    vec4 color;  // its colour now (alpha: paste previews are faint)
    int marks;
    uint width;
    uint palette;  // the player's colour 1 to 10, 0 for the value colours
};

vec3 wire_lit(uint palette) { return palette != 0u ? WIRE_COLORS[palette] : ONE_COLOR; }

// A wire's colour from its marks and palette colour.
vec4 wire_color(int marks, uint palette) {
    vec3 lit = wire_lit(palette);
    vec3 dark = palette != 0u ? lit * 0.42 : ZERO_COLOR;
    vec3 rgb = (marks & MARK_Z) != 0 ? Z_COLOR : ((marks & MARK_ZERO) != 0 ? dark : lit);
    return vec4(rgb, (marks & MARK_CLIPBOARD) != 0 ? 0.6 : 1.0);
}

// What the fragment stages need of a wire's look, in one float that holds it exactly: the marks (9 bits), the
// turn byte of a segment and the palette colour (4 bits). Software GPUs pay for every output of a vertex stage
// at every vertex and triangle, so the wire shaders hand over few.
float wire_bits(int marks, uint turns, uint palette) { return float(uint(marks) | (turns << 9) | (palette << 17)); }
int wire_marks(float bits) { return int(bits) & 511; }
uint wire_turns(float bits) { return (uint(bits) >> 9) & 255u; }
uint wire_palette(float bits) { return uint(bits) >> 17; }

// The look of segment instance `segment`, whose record is `record`.
WireLook wire_look(SegmentRecord record, int segment) {
    WireLook look;
    uint state_index = record.state_index;
    uint flags = record.flags;
    uint color_index = record.color;
    look.width = min(record.word_size, 64u);
    look.marks = int(flags & 15u);
    if (look.width > 1u) look.marks |= MARK_WORD;
    if (record.flows.x < 0) look.marks |= MARK_CLIPBOARD;
    if (texelFetch(u_wire_short_circuits, segment).r != 0u) look.marks |= MARK_SHORTED;
    bool z = (flags & 4u) != 0u && state_index > 0u && state_u8(int(state_index) - 1) == 0u;
    if (z) look.marks |= MARK_Z;
    if (z || state_value(state_index, look.width) == uvec2(0u)) look.marks |= MARK_ZERO;
    look.palette = color_index >= 1u && color_index <= 10u ? color_index : 0u;
    look.lit = wire_lit(look.palette);
    look.color = wire_color(look.marks, look.palette);
    return look;
}
