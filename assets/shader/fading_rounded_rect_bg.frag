#version 330 core
// A dark, nearly opaque rounded box with a light edge.
in vec2 v_local;
flat in vec2 v_half;
flat in float v_alpha;
out vec4 color;

const vec4 FILL = vec4(0.07, 0.08, 0.11, 0.92);
const vec3 BORDER = vec3(0.42, 0.48, 0.6);

float rounded_distance(vec2 p, vec2 half_size, float radius) {
    vec2 q = abs(p) - half_size + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
    float radius = min(0.25, min(v_half.x, v_half.y));
    float d = rounded_distance(v_local, v_half, radius);
    float edge = fwidth(d);
    float inside = 1.0 - smoothstep(-edge, edge, d);
    if (inside <= 0.0 || v_alpha <= 0.0) discard;
    float border = smoothstep(-0.05 - edge, -0.05 + edge, d);
    color = vec4(mix(FILL.rgb, BORDER, border), mix(FILL.a, 1.0, border) * inside * v_alpha);
}
