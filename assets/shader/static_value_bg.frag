#version 330 core
// A rounded plate in its own colour; a flagged value gets a gold rim.
in vec2 v_local;
flat in vec2 v_half;
flat in vec4 v_color;
flat in int v_flag;
out vec4 color;

const float RADIUS = 0.16;
const float RIM = 0.07;
const vec3 GOLD = vec3(0.89, 0.62, 0.27);

float rounded_distance(vec2 p, vec2 half_size, float radius) {
    vec2 q = abs(p) - half_size + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
    float d = rounded_distance(v_local, v_half, RADIUS);
    float edge = fwidth(d);
    float inside = 1.0 - smoothstep(-edge, edge, d);
    if (inside <= 0.0) discard;
    vec3 rgb = v_color.rgb;
    if (v_flag == 1) rgb = mix(rgb, GOLD, smoothstep(-RIM - edge, -RIM + edge, d));
    color = vec4(rgb, v_color.a * inside);
}
