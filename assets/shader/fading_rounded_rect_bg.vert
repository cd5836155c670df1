#version 330 core
// FadingRoundedRectMesh: a hint's box under a full placement, faded in from the mesh's start time.
layout(std140) uniform GlobalViewModel { vec2 view_translation; vec2 view_scale; };
layout(std140) uniform GlobalTime { float time; float drone_animation_speed; int value_format; };
layout(std140) uniform GlobalComputedCache { vec4 trig[16]; };

layout(location = 2) in vec2 a_translation;
layout(location = 3) in vec2 a_scale;
layout(location = 4) in int a_rotation;
layout(location = 6) in float a_start;

out vec2 v_local;  // board units from the centre
flat out vec2 v_half;
flat out float v_alpha;

const vec2 CORNERS[4] = vec2[4](vec2(-0.5, -0.5), vec2(0.5, -0.5), vec2(-0.5, 0.5), vec2(0.5, 0.5));

vec2 turned(vec2 p, int step) {
    vec4 t = trig[step & 15];
    return vec2(t.x * p.x - t.y * p.y, t.y * p.x + t.x * p.y);
}

vec4 clip_of(vec2 board) { return vec4(board * view_scale + view_translation, 0.0, 1.0); }

const float FADE_SECONDS = 0.2;

void main() {
    v_local = CORNERS[gl_VertexID & 3] * a_scale;
    v_half = 0.5 * abs(a_scale);
    v_alpha = clamp((time - a_start) / FADE_SECONDS, 0.0, 1.0);
    gl_Position = clip_of(a_translation + turned(v_local, a_rotation));
}
