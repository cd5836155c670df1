#version 330 core
// WireSegmentMesh: the wire's core in its value colour, a darker rail inside a bus, dashes while a bus is
// undriven, moving stripes on a circular dependency, a pulsing golden glow on the critical path and a flashing
// red core and glow on a short circuit. Edges are smoothed over one pixel.
#include "uniform_blocks.glsl"
#include "wire_record.glsl"
#include "wire_shape.glsl"

in vec2 v_local;
flat in vec4 v_segment;  // length, half width, distance along the wire before this segment, wire_bits

out vec4 color;

const vec3 CRITICAL_COLOR = vec3(1.0, 0.8, 0.25);
const vec3 CIRCULAR_COLOR = vec3(0.95, 0.3, 0.85);
const vec3 SHORT_COLOR = vec3(1.0, 0.12, 0.08);
const vec3 SHORT_FLASH = vec3(1.0, 0.55, 0.2);

void main() {
    int marks = wire_marks(v_segment.w);
    WireShape shape = wire_shape(v_segment.x, v_segment.y, wire_turns(v_segment.w));
    // The rest of the covering triangle; it also keeps a far view's wide smoothing within the quad.
    if (outside_box(wire_shape_box(shape, wire_quad_reach(shape.half_width)), v_local)) discard;
    vec4 wire = wire_color(marks, wire_palette(v_segment.w));
    float pixel = max(length(fwidth(v_local)) * 0.7071, 1e-4);
    float core = coverage(wire_shape_distance(shape, v_local, 0.0), pixel);
    float distance = v_segment.z + v_local.x;
    vec3 rgb = wire.rgb;
    float alpha = 1.0;
    if ((marks & MARK_BUS) != 0 && abs(v_local.y) < shape.half_width * 0.42) rgb *= 0.55;
    if ((marks & MARK_Z) != 0 && fract(distance * 1.5) > 0.55) alpha = 0.35;
    if ((marks & MARK_CIRCULAR) != 0 && fract((distance - u_time * 1.2) * 1.25) < 0.5) rgb = CIRCULAR_COLOR;
    vec3 glow_rgb = CRITICAL_COLOR;
    float glow_alpha = (marks & MARK_CRITICAL) != 0 ? 0.55 + 0.2 * sin(u_time * 4.0) : 0.0;
    if ((marks & MARK_SHORTED) != 0) {
        rgb = mix(SHORT_COLOR, SHORT_FLASH, 0.5 + 0.5 * sin(u_time * 9.0));
        alpha = 1.0;
        glow_rgb = SHORT_COLOR;
        glow_alpha = 0.7;
    }
    float inner = alpha * core;
    float outer = glow_alpha * coverage(wire_shape_distance(shape, v_local, WIRE_GLOW), pixel) * (1.0 - core);
    color = vec4(mix(glow_rgb, rgb, inner / max(inner + outer, 1e-4)), (inner + outer) * wire.a);
    if (color.a <= 0.0) discard;
}
