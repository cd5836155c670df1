#version 330 core
// WireHeadMesh: a disc with a darker rim; a ring for an undriven bus; red while short-circuited.
#include "uniform_blocks.glsl"
#include "wire_marks.glsl"

in vec2 v_local;
flat in float v_radius;
flat in vec4 v_color;
flat in int v_marks;

out vec4 color;

const vec3 SHORT_COLOR = vec3(1.0, 0.12, 0.08);

void main() {
    float pixel = max(length(fwidth(v_local)) * 0.7071, 1e-4);
    float d = length(v_local) - v_radius;
    vec3 rgb = (v_marks & MARK_SHORTED) != 0 ? SHORT_COLOR : v_color.rgb;
    float rim = coverage(d + v_radius * 0.28, pixel);  // 1 inside the rim
    rgb = mix(rgb * 0.6, rgb, rim);
    float alpha = coverage(d, pixel);
    if ((v_marks & MARK_Z) != 0) alpha *= 1.0 - coverage(length(v_local) - v_radius * 0.5, pixel);
    color = vec4(rgb, alpha * v_color.a);
    if (color.a <= 0.0) discard;
}
