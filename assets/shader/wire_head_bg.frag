#version 330 core
// WireHeadBgMesh: a soft dark disc.
#include "uniform_blocks.glsl"

in vec2 v_local;

const float RADIUS = 0.34;  // as in wire_head_bg.vert

out vec4 color;

void main() {
    float pixel = max(length(fwidth(v_local)) * 0.7071, 1e-4);
    color = vec4(0.06, 0.07, 0.09, 0.8 * coverage(length(v_local) - RADIUS, pixel));
    if (color.a <= 0.0) discard;
}
