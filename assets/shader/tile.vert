#version 330 core
// BgTileMesh: one quad over the level (its scale), tiled with the selected picture: the picture's top-left
// corner sits on the board's origin and repeats every tile size.
layout(std140) uniform GlobalViewModel { vec2 view_translation; vec2 view_scale; };
layout(std140) uniform GlobalTime { float time; float drone_animation_speed; int value_format; };
layout(std140) uniform GlobalComputedCache { vec4 trig[16]; };

layout(location = 2) in vec2 a_translation;
layout(location = 3) in vec2 a_scale;
layout(location = 6) in vec2 a_tile_size;

out vec2 v_uv;

const vec2 CORNERS[4] = vec2[4](vec2(-0.5, -0.5), vec2(0.5, -0.5), vec2(-0.5, 0.5), vec2(0.5, 0.5));

vec2 turned(vec2 p, int step) {
    vec4 t = trig[step & 15];
    return vec2(t.x * p.x - t.y * p.y, t.y * p.x + t.x * p.y);
}

vec4 clip_of(vec2 board) { return vec4(board * view_scale + view_translation, 0.0, 1.0); }

void main() {
    vec2 board = a_translation + CORNERS[gl_VertexID & 3] * a_scale;
    v_uv = board / a_tile_size;
    gl_Position = clip_of(board);
}
