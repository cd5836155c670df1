#version 330 core
// LabelMesh: one glyph per instance. The atlas rectangle and the glyph's quad (text units, y down) come from
// the layout; the text's transform (scale, then the rotation table's step, then translation) places it on
// the board; the camera maps board units to clip space.
layout(std140) uniform GlobalViewModel { vec2 u_view_translation; vec2 u_view_scale; };
layout(std140) uniform GlobalTime { float u_time; float u_drone_animation_speed; int u_value_format; };
layout(std140) uniform GlobalComputedCache { vec4 u_trig[16]; };

layout(location = 1) in vec4 a_atlas_rect;  // u0, v0, u1, v1
layout(location = 2) in vec4 a_glyph_quad;  // x0, y0, x1, y1
layout(location = 3) in vec2 a_translation;
layout(location = 4) in vec2 a_scale;
layout(location = 5) in int a_rotation;
layout(location = 6) in uint a_style;

out vec2 v_uv;
flat out vec4 v_color;

vec2 rotated(vec2 p, int step) {
    vec4 t = u_trig[step & 15];
    return vec2(t.x * p.x - t.y * p.y, t.y * p.x + t.x * p.y);
}

void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    vec2 local = mix(a_glyph_quad.xy, a_glyph_quad.zw, corner);
    vec2 board = rotated(local * a_scale, a_rotation) + a_translation;
    gl_Position = vec4(board * u_view_scale + u_view_translation, 0.0, 1.0);
    v_uv = mix(a_atlas_rect.xy, a_atlas_rect.zw, corner);
    // Style 1: dark letters on the level map's key picture; otherwise light text over the board.
    v_color = a_style == 1u ? vec4(0.10, 0.11, 0.14, 1.0) : vec4(0.94, 0.96, 1.0, 1.0);
}
