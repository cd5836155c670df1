#version 330 core
// ComponentButtonMesh: one cell of buttons.png per instance, 12 cells across, 4 looks down; the code byte is
// cell * 16 + look. Drawn with texture.frag.
layout(std140) uniform GlobalViewModel { vec2 view_translation; vec2 view_scale; };
layout(std140) uniform GlobalTime { float time; float drone_animation_speed; int value_format; };
layout(std140) uniform GlobalComputedCache { vec4 trig[16]; };

layout(location = 2) in vec2 a_translation;
layout(location = 3) in vec2 a_scale;
layout(location = 4) in int a_rotation;
layout(location = 5) in uint a_code;

out vec2 v_uv;

const vec2 CORNERS[4] = vec2[4](vec2(-0.5, -0.5), vec2(0.5, -0.5), vec2(-0.5, 0.5), vec2(0.5, 0.5));
const float CELLS = 12.0;
const float LOOKS = 4.0;

vec2 turned(vec2 p, int step) {
    vec4 t = trig[step & 15];
    return vec2(t.x * p.x - t.y * p.y, t.y * p.x + t.x * p.y);
}

void main() {
    vec2 corner = CORNERS[gl_VertexID & 3];
    vec2 board = a_translation + turned(corner * a_scale, a_rotation);
    gl_Position = vec4(board * view_scale + view_translation, 0.0, 1.0);
    float cell = float(min(a_code >> 4, 11u));
    float look = float(a_code & 3u);
    v_uv = vec2((cell + corner.x + 0.5) / CELLS, (look + corner.y + 0.5) / LOOKS);
}
