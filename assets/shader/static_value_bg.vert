#version 330 core
// StaticValueBgMesh: the plate behind a width number, as wide as the number's digits (bits 1 to 15 of the value
// code) need; bit 0 flags the value, which the plate rims in gold.
layout(std140) uniform GlobalViewModel { vec2 view_translation; vec2 view_scale; };
layout(std140) uniform GlobalTime { float time; float drone_animation_speed; int value_format; };
layout(std140) uniform GlobalComputedCache { vec4 trig[16]; };

layout(location = 2) in vec2 a_translation;
layout(location = 4) in int a_rotation;
layout(location = 5) in vec4 a_color;
layout(location = 8) in int a_value;

out vec2 v_local;  // board units from the plate's centre
flat out vec2 v_half;
flat out vec4 v_color;
flat out int v_flag;

const vec2 CORNERS[4] = vec2[4](vec2(-0.5, -0.5), vec2(0.5, -0.5), vec2(-0.5, 0.5), vec2(0.5, 0.5));

vec2 turned(vec2 p, int step) {
    vec4 t = trig[step & 15];
    return vec2(t.x * p.x - t.y * p.y, t.y * p.x + t.x * p.y);
}

vec4 clip_of(vec2 board) { return vec4(board * view_scale + view_translation, 0.0, 1.0); }

const float HEIGHT = 0.65;
const float DIGIT_WIDTH = 0.45;
const float PADDING = 0.2;

int digit_count(int number) {
    int digits = 1;
    for (int rest = number / 10; rest > 0; rest /= 10) ++digits;
    return digits;
}

void main() {
    int code = a_value & 0xFFFF;
    vec2 size = vec2(PADDING + DIGIT_WIDTH * float(digit_count(code >> 1)), HEIGHT);
    v_local = CORNERS[gl_VertexID & 3] * size;
    v_half = 0.5 * size;
    v_color = a_color;
    v_flag = code & 1;
    gl_Position = clip_of(a_translation + turned(v_local, a_rotation));
}
