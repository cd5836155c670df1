#version 330 core
// Inputs are round (a late input has a dark centre), outputs square with round corners, z outputs a
// diamond, constants a small square; a dark rim keeps every pin apart from what lies under it. A pin
// without a port, or a z output that drives nothing, shows only its rim colour as a ring. A pipelined load
// input carries a light dot.
in vec2 v_local;
flat in uint v_kind;
flat in uint v_pipelined;
flat in vec3 v_fill;
flat in float v_hollow;
out vec4 color;

const vec3 RIM = vec3(0.07, 0.08, 0.11);

// Below 1 inside the pin's shape, in units of the quad's half size; the rim lies from 1 to 1.25.
float shape(vec2 p) {
    vec2 q = abs(p);
    if (v_kind == 2u) return (length(max(q - 0.5, 0.0)) + 0.5) / 0.74;  // output: rounded square
    if (v_kind == 3u) return (q.x + q.y) / 0.95;                      // z output: diamond
    if (v_kind == 4u) return max(q.x, q.y) / 0.62;                    // constant: square
    return length(p) / 0.78;                                          // inputs: round
}

void main() {
    float d = shape(v_local);
    if (d > 1.25) discard;
    vec3 rgb = v_fill;
    if (d > 1.0) rgb = RIM;
    else if (v_hollow > 0.5 && d < 0.6) rgb = RIM;
    else if (v_kind == 1u && d < 0.35) rgb = RIM;
    if (v_pipelined != 0u && length(v_local) < 0.22) rgb = vec3(0.95, 0.95, 0.90);
    color = vec4(rgb, 1.0);
}
