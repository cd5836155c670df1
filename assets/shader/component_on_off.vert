#version 330 core
// ComponentOnOffMesh: the com_on and com_off sprites in their own colours, faded and tinted
// by the colour override.
layout(std140) uniform GlobalViewModel { vec2 u_view_translation; vec2 u_view_scale; };
layout(std140) uniform GlobalTime { float u_time; float u_drone_animation_speed; int u_value_format; };
layout(std140) uniform GlobalComputedCache { vec4 u_trig[16]; };

layout(location = 7) in uint a_color_shared;
layout(location = 0) in vec2 a_corner;
layout(location = 2) in vec2 a_translation;
layout(location = 4) in int a_rotation;
layout(location = 6) in uint a_color_override;

out vec2 v_uv;
flat out vec4 v_tint;

vec2 rotated(vec2 p, int step) {
    vec4 t = u_trig[step & 15];
    return vec2(t.x * p.x - t.y * p.y, t.y * p.x + t.x * p.y);
}

void main() {
    vec2 board = rotated(a_corner, a_rotation) + a_translation;
    gl_Position = vec4(board * u_view_scale + u_view_translation, 0.0, 1.0);
    int corner = gl_VertexID & 3;
    v_uv = vec2(float(corner & 1), float(corner >> 1));
    vec4 tint = vec4(1.0);
    if (a_color_override == 2u) tint = vec4(0.75, 0.75, 0.75, 0.45);       // ghost
    else if (a_color_override == 3u) tint = vec4(0.85, 0.92, 1.0, 0.8);   // clipboard, fits
    else if (a_color_override == 4u) tint = vec4(1.0, 0.45, 0.45, 0.8);   // clipboard, overlaps
    if (a_color_shared == 1u) tint.rgb *= 0.35;
    v_tint = tint;
}
