#version 330 core
// What a screen shows (docs/screens.md). Setting word 0: mode (bits 0-2), setting word 4 (3-4), unlinked
// (6), little endian (7), setting word 3 (8-31); word 1: resolution code r (0-7), setting word 2 (8-31).
//   mode 0: 80 x 48 characters of one byte, in the colour of word 2 on the colour of word 3;
//   mode 1: 80 x 48 cells of 32 bits: character, foreground, background (palette indices) and flags;
//   mode 2: 4(r+1) x 3(r+1) pixels of one byte, palette indices;
//   modes 3 to 7: 4(r+1) x 3(r+1) pixels of 32 bits: 0xRRGGBB, 0xBBGGRR, 0xAARRGGBB and 0xRRGGBBAA over the
//   colour of word 3, RGB 5-6-5 in the low 16 bits.
// Word 4 picks the palette: 0 the 256 terminal colours, 1 RGB 3-3-2, 2 greys, 3 the 16 console colours.
// A big-endian memory's bytes lie in reverse order at the end of the screen's region.
layout(std140) uniform GlobalTime { float u_time; float u_drone_animation_speed; int u_value_format; };

uniform sampler2D u_texture;  // the console font: character c at column c % 16, row c / 16
uniform usamplerBuffer u_pixel_8;
uniform usamplerBuffer u_pixel_32;

in vec2 v_uv;
flat in uvec2 v_setting;
flat in int v_instance;
out vec4 color;

const int REGION_8 = 1048576;
const int REGION_32 = 4194304;
const ivec2 CONSOLE = ivec2(80, 48);
// The console colours in the terminal order: black, red, green, yellow, blue, magenta, cyan, white, then
// their bright forms.
const vec3 CONSOLE_COLORS[16] = vec3[16](
    vec3(0.00, 0.00, 0.00), vec3(0.80, 0.00, 0.00), vec3(0.00, 0.80, 0.00), vec3(0.80, 0.80, 0.00),
    vec3(0.00, 0.00, 0.93), vec3(0.80, 0.00, 0.80), vec3(0.00, 0.80, 0.80), vec3(0.90, 0.90, 0.90),
    vec3(0.50, 0.50, 0.50), vec3(1.00, 0.00, 0.00), vec3(0.00, 1.00, 0.00), vec3(1.00, 1.00, 0.00),
    vec3(0.36, 0.36, 1.00), vec3(1.00, 0.00, 1.00), vec3(0.00, 1.00, 1.00), vec3(1.00, 1.00, 1.00));

bool little_endian() { return ((v_setting.x >> 7) & 1u) != 0u; }

uint byte_8(int unit) {
    int place = little_endian() ? v_instance * REGION_8 + unit : (v_instance + 1) * REGION_8 - 1 - unit;
    return texelFetch(u_pixel_8, place).r;
}

// The memory's byte `b` of the screen's 32-bit region.
uint byte_32(int b) {
    int place = little_endian() ? v_instance * REGION_32 + b : (v_instance + 1) * REGION_32 - 1 - b;
    return texelFetch(u_pixel_32, place).r;
}

// A unit of four bytes as the memory reads a word: low byte first when little endian, else high byte first.
uint word_32(int unit) {
    uint b0 = byte_32(4 * unit), b1 = byte_32(4 * unit + 1), b2 = byte_32(4 * unit + 2), b3 = byte_32(4 * unit + 3);
    return little_endian() ? b0 | b1 << 8 | b2 << 16 | b3 << 24 : b3 | b2 << 8 | b1 << 16 | b0 << 24;
}

vec3 rgb_24(uint v) { return vec3(float((v >> 16) & 255u), float((v >> 8) & 255u), float(v & 255u)) / 255.0; }

vec3 palette(uint index, uint choice) {
    if (choice == 1u) return vec3(float((index >> 5) & 7u) / 7.0, float((index >> 2) & 7u) / 7.0, float(index & 3u) / 3.0);
    if (choice == 2u) return vec3(float(index) / 255.0);
    if (choice == 3u || index < 16u) return CONSOLE_COLORS[index & 15u];
    if (index >= 232u) return vec3(float(8u + 10u * (index - 232u)) / 255.0);
    uint cube = index - 16u;
    uvec3 level = uvec3(cube / 36u, (cube / 6u) % 6u, cube % 6u);
    return mix(vec3(0.0), (vec3(level) * 40.0 + 55.0) / 255.0, vec3(notEqual(level, uvec3(0u))));
}

// Coverage of character c at f (0 to 1 in its cell), averaged over four samples of the fragment.
float glyph(uint c, vec2 cell_position) {
    vec2 dx = dFdx(cell_position) * 0.25;
    vec2 dy = dFdy(cell_position) * 0.25;
    vec2 origin = vec2(float(c % 16u), float(c / 16u));
    vec2 f = fract(cell_position);
    float sum = 0.0;
    for (int k = 0; k < 4; ++k) {
        vec2 offset = (k & 1) == 0 ? -dx : dx;
        offset += (k & 2) == 0 ? -dy : dy;
        sum += textureLod(u_texture, (origin + clamp(f + offset, 0.0, 0.999)) / 16.0, 0.0).a;
    }
    return sum * 0.25;
}

vec3 console_mode_0(uint word_2, uint word_3, uint word_4) {
    vec2 position = v_uv * vec2(CONSOLE);
    ivec2 cell = min(ivec2(position), CONSOLE - 1);
    uint c = byte_8(cell.y * CONSOLE.x + cell.x);
    vec3 foreground = rgb_24(word_2);
    vec3 background = rgb_24(word_3);
    if ((word_4 & 1u) != 0u && c >= 128u) {  // the top bit shows the character inverted
        c -= 128u;
        vec3 swap = foreground;
        foreground = background;
        background = swap;
    }
    return mix(background, foreground, glyph(c, position));
}

vec3 console_mode_1(uint word_4) {
    vec2 position = v_uv * vec2(CONSOLE);
    ivec2 cell = min(ivec2(position), CONSOLE - 1);
    uint v = word_32(cell.y * CONSOLE.x + cell.x);
    vec3 foreground = palette((v >> 8) & 255u, word_4);
    vec3 background = palette((v >> 16) & 255u, word_4);
    uint flags = v >> 24;
    if ((flags & 1u) != 0u) {  // inverse
        vec3 swap = foreground;
        foreground = background;
        background = swap;
    }
    float ink = glyph(v & 255u, position);
    if ((flags & 2u) != 0u && fract(position.y) > 0.88) ink = 1.0;  // underline
    if ((flags & 4u) != 0u && fract(u_time) >= 0.5) ink = 0.0;      // blink
    return mix(background, foreground, ink);
}

vec3 pixel_mode(uint mode, uint resolution, uint word_3, uint word_4) {
    ivec2 size = ivec2(4, 3) * int(resolution + 1u);
    ivec2 pixel = min(ivec2(v_uv * vec2(size)), size - 1);
    int unit = pixel.y * size.x + pixel.x;
    if (mode == 2u) return palette(byte_8(unit), word_4);
    uint v = word_32(unit);
    if (mode == 3u) return rgb_24(v);
    if (mode == 4u) return vec3(float(v & 255u), float((v >> 8) & 255u), float((v >> 16) & 255u)) / 255.0;
    if (mode == 5u) return mix(rgb_24(word_3), rgb_24(v), float(v >> 24) / 255.0);
    if (mode == 6u) return mix(rgb_24(word_3), rgb_24(v >> 8), float(v & 255u) / 255.0);
    return vec3(float((v >> 11) & 31u) / 31.0, float((v >> 5) & 63u) / 63.0, float(v & 31u) / 31.0);
}

// No memory to show: a dark panel with faint lines, under the hint text that the board writes on it.
vec3 unlinked_panel() {
    float line = step(0.5, fract(v_uv.y * 36.0)) * 0.015;
    return vec3(0.05, 0.06, 0.08) + line;
}

void main() {
    uint word_0 = v_setting.x;
    uint mode = word_0 & 7u;
    uint word_4 = (word_0 >> 3) & 3u;
    uint word_3 = word_0 >> 8;
    uint resolution = v_setting.y & 255u;
    uint word_2 = v_setting.y >> 8;
    vec3 rgb;
    if (((word_0 >> 6) & 1u) != 0u) rgb = unlinked_panel();
    else if (mode == 0u) rgb = console_mode_0(word_2, word_3, word_4);
    else if (mode == 1u) rgb = console_mode_1(word_4);
    else rgb = pixel_mode(mode, resolution, word_3, word_4);
    color = vec4(rgb, 1.0);
}
