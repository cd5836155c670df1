#version 330 core
// BoardDensityMesh: no vertex data, one quad over the pyramid's first level. "u_board_density" starts with a
// header: the first cell of block (0, 0) plus 32768 on each axis, the first level's block side as a power of
// two, the number of levels, then each level's width, height and first texel.
#include "uniform_blocks.glsl"
#include "quad_instance.glsl"

uniform usamplerBuffer u_board_density;

out vec2 v_board;

uint header(int k) { return texelFetch(u_board_density, k).r; }

void main() {
    vec2 first = vec2(float(header(0)), float(header(1))) - 32768.0 - 0.5;
    float block = float(1u << header(2));
    vec2 size = vec2(float(header(4)), float(header(5))) * block;
    int corner = corner_index();
    v_board = first + vec2(float(corner & 1), float(corner >> 1)) * size;
    gl_Position = board_to_clip(v_board);
}
