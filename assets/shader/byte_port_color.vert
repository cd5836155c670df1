#version 330 core
// BytePortColorMesh: a square mark beside each port of a RAM in the colour of the port's index (eight hues,
// repeating), bright while the port is enabled; the program mark (colour -1, breakpoint 1) is a gold diamond.
layout(std140) uniform GlobalViewModel { vec2 view_translation; vec2 view_scale; };
layout(std140) uniform GlobalTime { float time; float drone_animation_speed; int value_format; };
layout(std140) uniform GlobalComputedCache { vec4 trig[16]; };

layout(location = 2) in vec2 a_translation;
layout(location = 5) in int a_color;
layout(location = 6) in uint a_breakpoint;
layout(location = 7) in uint a_enabled;

out vec2 v_local;  // -1 to 1 across the mark
flat out vec3 v_rgb;
flat out int v_program;
flat out int v_enabled;

const vec2 CORNERS[4] = vec2[4](vec2(-0.5, -0.5), vec2(0.5, -0.5), vec2(-0.5, 0.5), vec2(0.5, 0.5));

vec2 turned(vec2 p, int step) {
    vec4 t = trig[step & 15];
    return vec2(t.x * p.x - t.y * p.y, t.y * p.x + t.x * p.y);
}

vec4 clip_of(vec2 board) { return vec4(board * view_scale + view_translation, 0.0, 1.0); }

const float SIZE = 0.8;
const vec3 HUES[8] = vec3[8](vec3(0.36, 0.62, 1.0), vec3(1.0, 0.45, 0.35), vec3(0.4, 0.85, 0.45), vec3(0.95, 0.8, 0.3),
                             vec3(0.78, 0.5, 1.0), vec3(0.3, 0.85, 0.85), vec3(1.0, 0.55, 0.8), vec3(0.7, 0.72, 0.76));
const vec3 GOLD = vec3(0.89, 0.62, 0.27);

void main() {
    vec2 corner = CORNERS[gl_VertexID & 3];
    v_local = 2.0 * corner;
    v_program = a_breakpoint != 0u || a_color < 0 ? 1 : 0;
    v_rgb = v_program == 1 ? GOLD : HUES[a_color & 7];
    v_enabled = int(a_enabled != 0u);
    gl_Position = clip_of(a_translation + corner * SIZE);
}
