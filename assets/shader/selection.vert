#version 330 core
// SelectionMesh: a ring around each selected component and wire end; the scale is the ring's diameter.
layout(std140) uniform GlobalViewModel { vec2 view_translation; vec2 view_scale; };
layout(std140) uniform GlobalTime { float time; float drone_animation_speed; int value_format; };
layout(std140) uniform GlobalComputedCache { vec4 trig[16]; };

layout(location = 2) in vec2 a_translation;
layout(location = 3) in float a_scale;

out vec2 v_local;  // board units from the centre
flat out float v_radius;

const vec2 CORNERS[4] = vec2[4](vec2(-0.5, -0.5), vec2(0.5, -0.5), vec2(-0.5, 0.5), vec2(0.5, 0.5));
const float GLOW = 0.15;  // room beyond the ring for its soft edge

void main() {
    v_radius = 0.5 * a_scale;
    v_local = CORNERS[gl_VertexID & 3] * (a_scale + 2.0 * GLOW);
    vec2 board = a_translation + v_local;
    gl_Position = vec4(board * view_scale + view_translation, 0.0, 1.0);
}
