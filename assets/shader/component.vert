#version 330 core
// ComponentMesh: one sprite per component, centred on its position at the sprite's size and turned in
// sixteenths. The fragment stage colours the grey sprite by component group and colour override.
layout(std140) uniform GlobalViewModel { vec2 u_view_translation; vec2 u_view_scale; };
layout(std140) uniform GlobalTime { float u_time; float u_drone_animation_speed; int u_value_format; };
layout(std140) uniform GlobalComputedCache { vec4 u_trig[16]; };

layout(location = 7) in uint a_color_shared;
layout(location = 0) in vec2 a_corner;
layout(location = 2) in vec2 a_translation;
layout(location = 4) in int a_rotation;
layout(location = 5) in uint a_group;
layout(location = 6) in uint a_color_override;

out vec2 v_uv;
out vec2 v_board;
flat out uint v_group;
flat out uint v_color_override;
flat out uint v_color_shared;

vec2 rotated(vec2 p, int step) {
    vec4 t = u_trig[step & 15];
    return vec2(t.x * p.x - t.y * p.y, t.y * p.x + t.x * p.y);
}

void main() {
    vec2 board = rotated(a_corner, a_rotation) + a_translation;
    gl_Position = vec4(board * u_view_scale + u_view_translation, 0.0, 1.0);
    // The corners come in strip order: top left, top right, bottom left, bottom right; the picture's top
    // row is v = 0.
    int corner = gl_VertexID & 3;
    v_uv = vec2(float(corner & 1), float(corner >> 1));
    v_board = board;
    v_group = a_group;
    v_color_override = a_color_override;
    v_color_shared = a_color_shared;
}
