#version 330 core
// ScreenMesh: one quad per screen over its display area, 48 by 36 cells about the screen's position (the
// screen's body is 51 by 39), turned with it. The setting record and the instance pass to the fragment
// stage, which reads the screen's pixel regions.
layout(std140) uniform GlobalViewModel { vec2 u_view_translation; vec2 u_view_scale; };
layout(std140) uniform GlobalTime { float u_time; float u_drone_animation_speed; int u_value_format; };
layout(std140) uniform GlobalComputedCache { vec4 u_trig[16]; };

layout(location = 5) in uint a_shared;
layout(location = 2) in vec2 a_translation;
layout(location = 4) in int a_rotation;
layout(location = 6) in uvec2 a_setting;

out vec2 v_uv;  // 0 to 1 across the display, from its top left
flat out uvec2 v_setting;
flat out int v_instance;

const vec2 DISPLAY_HALF_SIZE = vec2(24.0, 18.0);

vec2 rotated(vec2 p, int step) {
    vec4 t = u_trig[step & 15];
    return vec2(t.x * p.x - t.y * p.y, t.y * p.x + t.x * p.y);
}

void main() {
    int corner = gl_VertexID & 3;
    v_uv = vec2(float(corner & 1), float(corner >> 1));
    vec2 board = rotated((v_uv * 2.0 - 1.0) * DISPLAY_HALF_SIZE, a_rotation) + a_translation;
    gl_Position = vec4(board * u_view_scale + u_view_translation, 0.0, 1.0);
    v_setting = a_setting;
    v_instance = gl_InstanceID + (gl_VertexID >> 2);
}
