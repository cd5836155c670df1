#version 330 core
// BgImageMesh: copies of one picture, each under a full placement (a quad of one board unit, scaled).
layout(std140) uniform GlobalViewModel { vec2 view_translation; vec2 view_scale; };
layout(std140) uniform GlobalTime { float time; float drone_animation_speed; int value_format; };
layout(std140) uniform GlobalComputedCache { vec4 trig[16]; };

layout(location = 2) in vec2 a_translation;
layout(location = 3) in vec2 a_scale;
layout(location = 4) in int a_rotation;

out vec2 v_uv;

const vec2 CORNERS[4] = vec2[4](vec2(-0.5, -0.5), vec2(0.5, -0.5), vec2(-0.5, 0.5), vec2(0.5, 0.5));

vec2 turned(vec2 p, int step) {
    vec4 t = trig[step & 15];
    return vec2(t.x * p.x - t.y * p.y, t.y * p.x + t.x * p.y);
}

void main() {
    vec2 corner = CORNERS[gl_VertexID & 3];
    vec2 board = a_translation + turned(corner * a_scale, a_rotation);
    gl_Position = vec4(board * view_scale + view_translation, 0.0, 1.0);
    v_uv = corner + 0.5;
}
