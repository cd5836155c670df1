// The segment records of "u_wire_segments" (40 bytes each, docs/texture-buffer-layouts.md), the wire values
// they point at in "u_sim_state" and the short-circuit bytes of "u_wire_short_circuits": how a wire looks.
// Needs uniform_blocks.glsl.
#include "wire_marks.glsl"

uniform usamplerBuffer u_wire_segments;
uniform usamplerBuffer u_wire_short_circuits;
uniform usamplerBuffer u_sim_state;

const int SEGMENT_RECORD_BYTES = 40;

// The player's colours 1 to 10; 0 and 255 draw the value colours.
const vec3 WIRE_COLORS[11] = vec3[11](
    vec3(0.89, 0.62, 0.27), vec3(0.86, 0.89, 0.27), vec3(0.59, 0.89, 0.27), vec3(0.27, 0.89, 0.59),
    vec3(0.27, 0.89, 0.89), vec3(0.36, 0.36, 0.92), vec3(0.59, 0.27, 0.89), vec3(0.89, 0.27, 0.79),
    vec3(0.89, 0.43, 0.31), vec3(0.89, 0.62, 0.27), vec3(0.48, 0.48, 0.48));
const vec3 ZERO_COLOR = vec3(0.47, 0.20, 0.24);
const vec3 ONE_COLOR = vec3(0.36, 0.88, 0.43);
const vec3 Z_COLOR = vec3(0.53, 0.53, 0.47);

// The records are read a word (texel) at a time: a vertex stage that fetches each byte apart spends most of its
// time on the fetches. No field straddles two words.
uint segment_word(int at) { return texelFetch(u_wire_segments, at >> 2).r >> (8 * (at & 3)); }
uint segment_u8(int at) { return segment_word(at) & 0xFFu; }
uint segment_u16(int at) { return segment_word(at) & 0xFFFFu; }
int segment_i16(int at) { return int(segment_u16(at) << 16) >> 16; }
uint segment_u32(int at) { return segment_word(at); }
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

// The cells of segment record `record`: its start, and its end after `length` steps.
vec2 segment_start(int record) { return vec2(float(segment_i16(record + 12)), float(segment_i16(record + 14))); }
vec2 segment_end(int record, vec2 start) {
    return start + direction_step(segment_u8(record + 18)) * float(segment_u16(record + 16));
}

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

// Record `record` (its first byte) of the wire drawn as segment instance `segment`.
WireLook wire_look(int record, int segment) {
    WireLook look;
    uint state_index = segment_u32(record);
    uint flags = segment_u8(record + 39);
    uint color_index = segment_u8(record + 38);
    look.width = min(segment_u16(record + 28), 64u);
    look.marks = int(flags & 15u);
    if (look.width > 1u) look.marks |= MARK_WORD;
    if (int(segment_u32(record + 4)) < 0) look.marks |= MARK_CLIPBOARD;
    if (texelFetch(u_wire_short_circuits, segment).r != 0u) look.marks |= MARK_SHORTED;
    bool z = (flags & 4u) != 0u && state_index > 0u && state_u8(int(state_index) - 1) == 0u;
    if (z) look.marks |= MARK_Z;
    if (z || state_value(state_index, look.width) == uvec2(0u)) look.marks |= MARK_ZERO;
    look.palette = color_index >= 1u && color_index <= 10u ? color_index : 0u;
    look.lit = wire_lit(look.palette);
    look.color = wire_color(look.marks, look.palette);
    return look;
}
