#version 330 core
// WireHeadBgMesh: a soft dark disc.
#include "uniform_blocks.glsl"

in vec2 v_local;
flat in float v_radius;

out vec4 color;

void main() {
    float pixel = max(length(fwidth(v_local)) * 0.7071, 1e-4);
    color = vec4(0.06, 0.07, 0.09, 0.8 * coverage(length(v_local) - v_radius, pixel));
    if (color.a <= 0.0) discard;
}
