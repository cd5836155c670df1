#version 330 core
// SegmentDisplayMesh: the display's face over the component's 3 by 4 cells; the pattern byte lights segment k
// for bit k (a to g clockwise from the top, g the middle, bit 7 the point).
layout(std140) uniform GlobalViewModel { vec2 view_translation; vec2 view_scale; };
layout(std140) uniform GlobalTime { float time; float drone_animation_speed; int value_format; };
layout(std140) uniform GlobalComputedCache { vec4 trig[16]; };

layout(location = 2) in vec2 a_translation;
layout(location = 4) in int a_rotation;
layout(location = 5) in uint a_color;  // the whole mesh's: 0 on the board, 1 in previews
layout(location = 8) in uint a_pattern;

out vec2 v_uv;
flat out uint v_pattern;
flat out uint v_color;

const vec2 CORNERS[4] = vec2[4](vec2(-0.5, -0.5), vec2(0.5, -0.5), vec2(-0.5, 0.5), vec2(0.5, 0.5));

vec2 turned(vec2 p, int step) {
    vec4 t = trig[step & 15];
    return vec2(t.x * p.x - t.y * p.y, t.y * p.x + t.x * p.y);
}

vec4 clip_of(vec2 board) { return vec4(board * view_scale + view_translation, 0.0, 1.0); }

const vec2 SIZE = vec2(2.7, 3.6);

void main() {
    vec2 corner = CORNERS[gl_VertexID & 3];
    v_uv = corner + 0.5;
    v_pattern = a_pattern;
    v_color = a_color;
    gl_Position = clip_of(a_translation + turned(corner * SIZE, a_rotation));
}
