#version 330 core
// BitWatcheeMesh: the lamp of row 10 of io_state.png (2 columns, 11 rows): its left half for 0, its right half
// for 1. The scale is the lamp's size.
layout(std140) uniform GlobalViewModel { vec2 view_translation; vec2 view_scale; };
layout(std140) uniform GlobalTime { float time; float drone_animation_speed; int value_format; };
layout(std140) uniform GlobalComputedCache { vec4 trig[16]; };

layout(location = 2) in vec2 a_translation;
layout(location = 3) in float a_scale;
layout(location = 4) in int a_rotation;
layout(location = 8) in uint a_state;

out vec2 v_uv;

const vec2 CORNERS[4] = vec2[4](vec2(-0.5, -0.5), vec2(0.5, -0.5), vec2(-0.5, 0.5), vec2(0.5, 0.5));

vec2 turned(vec2 p, int step) {
    vec4 t = trig[step & 15];
    return vec2(t.x * p.x - t.y * p.y, t.y * p.x + t.x * p.y);
}

vec4 clip_of(vec2 board) { return vec4(board * view_scale + view_translation, 0.0, 1.0); }

const float PROBE_ROW = 10.0;
const float ROWS = 11.0;

void main() {
    vec2 corner = CORNERS[gl_VertexID & 3];
    v_uv = vec2((float(a_state & 1u) + corner.x + 0.5) / 2.0, (PROBE_ROW + corner.y + 0.5) / ROWS);
    gl_Position = clip_of(a_translation + turned(corner * a_scale, a_rotation));
}
