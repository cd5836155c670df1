#version 330 core
// The design grid: cell (x, y) at x * 32 + y, the painted colour code (0 none, 1 to 9) in the high nibble,
// the design id in the low one (1 input pin, 2 output pin, 3 body, 4 to 7 probes, 8 static value). Body
// cells are every cell that is not empty and not a pin; they get their painted colour (or the plain body)
// and an outline where they meet a cell that is not body. Pin cells are left to the pin mesh.
uniform usamplerBuffer u_cc_design_values;

in vec2 v_design;
flat in int v_design_base;
flat in uint v_color_override;
flat in uint v_color_shared;
out vec4 color;

const vec3 PAINT[10] = vec3[10](vec3(0.20, 0.24, 0.31), vec3(0.12, 0.65, 0.68), vec3(0.86, 0.89, 0.27),
                                vec3(0.59, 0.89, 0.27), vec3(0.27, 0.89, 0.59), vec3(0.27, 0.89, 0.89),
                                vec3(0.36, 0.36, 0.92), vec3(0.59, 0.27, 0.89), vec3(0.89, 0.27, 0.79),
                                vec3(0.89, 0.43, 0.31));
const float EDGE = 0.1;

uint cell_at(ivec2 cell) {
    if (any(lessThan(cell, ivec2(0))) || any(greaterThan(cell, ivec2(31)))) return 0u;
    return texelFetch(u_cc_design_values, v_design_base + cell.x * 32 + cell.y).r;
}

bool is_body(uint value) {
    uint id = value & 15u;
    return value != 0u && id != 1u && id != 2u;
}

// The mark of a probe or static-value cell, inside the cell: round for bits, square for words.
float mark(uint id, vec2 f) {
    vec2 d = abs(f - 0.5);
    if (id == 4u || id == 5u) return length(d) < 0.24 ? 1.0 : 0.0;
    if (id == 6u || id == 7u) return max(d.x, d.y) < 0.22 ? 1.0 : 0.0;
    if (id == 8u) return d.x < 0.3 && d.y < 0.1 ? 1.0 : 0.0;
    return 0.0;
}

void main() {
    ivec2 cell = ivec2(floor(v_design));
    uint value = cell_at(cell);
    if (!is_body(value)) discard;
    vec2 f = v_design - vec2(cell);
    uint code = value >> 4;
    vec3 body = PAINT[min(code, 9u)];
    bool edge = (f.x < EDGE && !is_body(cell_at(cell + ivec2(-1, 0)))) ||
                (f.x > 1.0 - EDGE && !is_body(cell_at(cell + ivec2(1, 0)))) ||
                (f.y < EDGE && !is_body(cell_at(cell + ivec2(0, -1)))) ||
                (f.y > 1.0 - EDGE && !is_body(cell_at(cell + ivec2(0, 1))));
    vec3 rgb = edge ? mix(body, vec3(0.92, 0.94, 0.98), 0.45) : body;
    uint id = value & 15u;
    if (mark(id, f) > 0.0) rgb = id == 5u || id == 7u ? vec3(0.98, 0.80, 0.35) : vec3(0.92, 0.94, 0.98);
    float alpha = 1.0;
    if (v_color_override == 2u) {
        rgb = mix(rgb, vec3(dot(rgb, vec3(0.30, 0.59, 0.11))), 0.6);
        alpha = 0.45;
    } else if (v_color_override == 3u) {
        rgb = mix(rgb, vec3(0.55, 0.78, 1.0), 0.25);
        alpha = 0.8;
    } else if (v_color_override == 4u) {
        rgb = mix(rgb, vec3(1.0, 0.25, 0.25), 0.5);
        alpha = 0.8;
    }
    if (v_color_shared == 1u) rgb *= 0.35;
    color = vec4(rgb, alpha);
}
