#version 330 core
// WireHeadMesh: a disc with a darker rim; a ring for an undriven bus; red while short-circuited.
#include "uniform_blocks.glsl"
#include "wire_record.glsl"

in vec2 v_local;
flat in vec2 v_head;  // radius, wire_bits

out vec4 color;

const vec3 SHORT_COLOR = vec3(1.0, 0.12, 0.08);

void main() {
    float radius = v_head.x;
    int marks = wire_marks(v_head.y);
    vec4 wire = wire_color(marks, wire_palette(v_head.y));
    float pixel = max(length(fwidth(v_local)) * 0.7071, 1e-4);
    float d = length(v_local) - radius;
    vec3 rgb = (marks & MARK_SHORTED) != 0 ? SHORT_COLOR : wire.rgb;
    float rim = coverage(d + radius * 0.28, pixel);  // 1 inside the rim
    rgb = mix(rgb * 0.6, rgb, rim);
    float alpha = coverage(d, pixel);
    if ((marks & MARK_Z) != 0) alpha *= 1.0 - coverage(length(v_local) - radius * 0.5, pixel);
    color = vec4(rgb, alpha * wire.a);
    if (color.a <= 0.0) discard;
}
