#version 330 core
// The level whose blocks are at least a pixel on both axes, filtered between its four nearest blocks. A texel
// holds the block's colour times its coverage (red, green, blue) and the coverage, a byte each.
uniform usamplerBuffer u_board_density;

in vec2 v_board;
out vec4 color;

uint header(int k) { return texelFetch(u_board_density, k).r; }

vec4 block_at(int first, ivec2 size, ivec2 at) {
    if (any(lessThan(at, ivec2(0))) || any(greaterThanEqual(at, size))) return vec4(0.0);
    uint v = texelFetch(u_board_density, first + at.y * size.x + at.x).r;
    return vec4(float(v & 255u), float((v >> 8) & 255u), float((v >> 16) & 255u), float(v >> 24)) / 255.0;
}

void main() {
    vec2 first_cell = vec2(float(header(0)), float(header(1))) - 32768.0;
    int shift = int(header(2));
    int levels = int(header(3));
    vec2 cells_per_pixel = fwidth(v_board);
    float reach = max(max(cells_per_pixel.x, cells_per_pixel.y), 1.0);
    int level = clamp(int(ceil(log2(reach))) - shift, 0, levels - 1);
    int row = 4 + 3 * level;
    ivec2 size = ivec2(int(header(row)), int(header(row + 1)));
    int first = int(header(row + 2));
    float block = float(1 << (shift + level));
    vec2 at = (v_board - (first_cell - 0.5)) / block - 0.5;
    ivec2 low = ivec2(floor(at));
    vec2 f = at - vec2(low);
    vec4 top = mix(block_at(first, size, low), block_at(first, size, low + ivec2(1, 0)), f.x);
    vec4 bottom = mix(block_at(first, size, low + ivec2(0, 1)), block_at(first, size, low + ivec2(1, 1)), f.x);
    vec4 mixed = mix(top, bottom, f.y);
    if (mixed.a <= 0.0) discard;
    color = vec4(mixed.rgb / mixed.a, mixed.a);
}
