#version 330 core
// Quads in window pixels of an 800 x 600 target, y downward. Scalar block: a mode and a shift (floats at byte
// 1). Vertex block: the corner. Instance block of 17 bytes: position (half floats), colour (normalised bytes),
// size (int), flag (signed byte), stretch (a float at byte 13).
layout(location = 0) in uint a_mode;
layout(location = 1) in vec2 a_shift;
layout(location = 2) in vec2 a_corner;
layout(location = 3) in vec2 a_position;
layout(location = 4) in vec4 a_color;
layout(location = 5) in int a_size;
layout(location = 6) in int a_flag;
layout(location = 7) in float a_stretch;

out vec4 v_color;
out vec2 v_uv;

void main() {
    vec2 pixel = a_shift + a_position + a_corner * vec2(float(a_size) * a_stretch, float(a_size));
    gl_Position = vec4(pixel.x / 400.0 - 1.0, 1.0 - pixel.y / 300.0, 0.0, 1.0);
    v_color = vec4(a_color.r, a_flag == -1 ? 1.0 : a_color.g, a_mode == 1u ? 1.0 : a_color.b, a_color.a);
    v_uv = a_corner + 0.5;
}
