#version 330 core
// StaticValueMesh: the width number (bits 1 to 15 of the value code) in digits of state_text.png, centred on
// its plate; a flagged value (bit 0) is drawn in gold.
layout(std140) uniform GlobalViewModel { vec2 view_translation; vec2 view_scale; };
layout(std140) uniform GlobalTime { float time; float drone_animation_speed; int value_format; };
layout(std140) uniform GlobalComputedCache { vec4 trig[16]; };

layout(location = 2) in vec2 a_translation;
layout(location = 4) in int a_rotation;
layout(location = 8) in int a_value;

out vec2 v_text;  // x: digit position, 0 to the digit count; y: 0 at the top of the glyph cells, 1 at the bottom
flat out int v_number;
flat out int v_digits;
flat out int v_flag;

const vec2 CORNERS[4] = vec2[4](vec2(-0.5, -0.5), vec2(0.5, -0.5), vec2(-0.5, 0.5), vec2(0.5, 0.5));

vec2 turned(vec2 p, int step) {
    vec4 t = trig[step & 15];
    return vec2(t.x * p.x - t.y * p.y, t.y * p.x + t.x * p.y);
}

vec4 clip_of(vec2 board) { return vec4(board * view_scale + view_translation, 0.0, 1.0); }

// A glyph cell of state_text.png is 28 by 36 pixels.
const float GLYPH_HEIGHT = 0.6;
const float GLYPH_WIDTH = GLYPH_HEIGHT * 28.0 / 36.0;

int digit_count(int number) {
    int digits = 1;
    for (int rest = number / 10; rest > 0; rest /= 10) ++digits;
    return digits;
}

void main() {
    int code = a_value & 0xFFFF;
    v_number = code >> 1;
    v_flag = code & 1;
    v_digits = digit_count(v_number);
    vec2 corner = CORNERS[gl_VertexID & 3];
    v_text = vec2((corner.x + 0.5) * float(v_digits), corner.y + 0.5);
    vec2 local = corner * vec2(GLYPH_WIDTH * float(v_digits), GLYPH_HEIGHT);
    gl_Position = clip_of(a_translation + turned(local, a_rotation));
}
