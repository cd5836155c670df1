#version 330 core
// PinMesh: no vertex data. Instance i reads its 13-byte record from "u_component_pins" at 13 i: state index
// (u32), word size (u16), cell x and y (i16), size class (1 to 16), pin kind, pipelined-load flag, all
// little-endian; then up to 8 bytes of the pin's value from "u_sim_state", and for a z output the driven
// flag in the byte before the value.
#include "uniform_blocks.glsl"
#include "quad_instance.glsl"

uniform usamplerBuffer u_component_pins;
uniform usamplerBuffer u_sim_state;

out vec2 v_local;  // -1 to 1 across the pin's quad
flat out uint v_kind;
flat out uint v_pipelined;
flat out vec3 v_fill;
flat out float v_hollow;

const uint PIN_Z_OUTPUT = 3u;

uint record_byte(int base, int k) { return texelFetch(u_component_pins, base + k).r; }

int record_i16(int base, int k) {
    int value = int(record_byte(base, k) | (record_byte(base, k + 1) << 8));
    return value >= 32768 ? value - 65536 : value;
}

// Whether any of the value's bytes is not 0.
bool is_set(int state_index, uint word_size) {
    int bytes = int(min((word_size + 7u) / 8u, 8u));
    uint any_bits = 0u;
    for (int k = 0; k < bytes; ++k) any_bits |= texelFetch(u_sim_state, state_index + k).r;
    return any_bits != 0u;
}

void main() {
    int base = instance_index() * 13;
    vec2 cell = vec2(float(record_i16(base, 6)), float(record_i16(base, 8)));
    if (outside_view(cell, cell, 0.5)) {
        gl_Position = NO_VERTEX;
        return;
    }
    uint size_class = clamp(record_byte(base, 10), 1u, 16u);

    // Wider pins are drawn larger: from 0.27 (one bit) to 0.42 cells across the half.
    float half_size = 0.26 + 0.01 * float(size_class);
    int corner = corner_index();
    v_local = vec2(float(corner & 1), float(corner >> 1)) * 2.0 - 1.0;
    gl_Position = vec4((cell + v_local * half_size) * u_view_scale + u_view_translation, 0.0, 1.0);

    // The strip's two triangles take their flat values from their last vertices, 2 and 3: the first two need
    // no value, which halves the reads of the simulation state.
    v_kind = 0u;
    v_pipelined = 0u;
    v_fill = vec3(0.0);
    v_hollow = 0.0;
    if (corner < 2) return;
    int state_index = int(record_byte(base, 0) | record_byte(base, 1) << 8 | record_byte(base, 2) << 16 |
                          record_byte(base, 3) << 24);
    uint word_size = record_byte(base, 4) | record_byte(base, 5) << 8;
    v_kind = record_byte(base, 11);
    v_pipelined = record_byte(base, 12);
    bool undriven = v_kind == PIN_Z_OUTPUT && texelFetch(u_sim_state, state_index - 1).r == 0u;
    if (word_size == 0u) {  // no port behind the pin
        v_fill = vec3(0.42, 0.44, 0.48);
        v_hollow = 1.0;
    } else if (undriven) {
        v_fill = vec3(0.58, 0.58, 0.50);
        v_hollow = 1.0;
    } else if (word_size == 1u) {
        v_fill = is_set(state_index, word_size) ? vec3(0.22, 0.82, 0.35) : vec3(0.85, 0.33, 0.38);
    } else {
        v_fill = is_set(state_index, word_size) ? vec3(0.38, 0.74, 0.98) : vec3(0.55, 0.30, 0.34);
    }
}
