#version 330 core
// A rounded square (a diamond for the program mark) with a dark edge; a disabled port's mark is dimmed.
in vec2 v_local;
flat in vec3 v_rgb;
flat in int v_program;
flat in int v_enabled;
out vec4 color;

void main() {
    vec2 p = abs(v_local);
    float d = v_program == 1 ? (p.x + p.y) - 1.0 : length(max(p - 0.6, 0.0)) - 0.35;
    float edge = fwidth(d);
    float inside = 1.0 - smoothstep(-edge, edge, d);
    if (inside <= 0.0) discard;
    float rim = smoothstep(-0.22 - edge, -0.22 + edge, d);
    vec3 fill = v_enabled == 1 ? v_rgb : v_rgb * 0.38;
    color = vec4(mix(fill, vec3(0.05, 0.06, 0.08), rim * 0.8), inside);
}
