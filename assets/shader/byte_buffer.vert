#version 330 core
// ByteBufferMesh: instance i is byte i % 256 of view i / 256. Its value comes from "u_byte_buffer_values"
// (256 per view, stored back to front for a big-endian memory); it shows as the display code says, two
// hexadecimal digits or a decimal number, dimmed when 0. Bytes past the memory's end draw nothing.
#include "uniform_blocks.glsl"
#include "quad_instance.glsl"
#include "memory_view.glsl"
#include "glyph_text.glsl"

uniform usamplerBuffer u_byte_buffer_values;

out vec2 v_local;
flat out GlyphText v_text;
flat out vec2 v_glyph;
flat out vec4 v_color;

void main() {
    int view_index = instance_index() / 256;
    int k = instance_index() % 256;
    MemoryView view = memory_view(view_index);
    if (!less64(add64(scroll_offset(view_index), uint(k)), view.size)) {
        gl_Position = NO_VERTEX;
        return;
    }
    uint value = texelFetch(u_byte_buffer_values, 256 * view_index + (view.little_endian ? k : 255 - k)).r;
    int code = display_code();
    v_text = number_text(uvec2(value, 0u), 8u, code, code == 0 ? 2 : 1);
    float height = 0.62;
    v_glyph = vec2(min(height * GLYPH_ASPECT, 1.3 / float(v_text.count)), height);
    v_color = value == 0u ? vec4(0.55, 0.58, 0.64, 1.0) : vec4(0.94, 0.96, 1.0, 1.0);
    gl_Position = view_to_clip(view, box_corner(byte_cell_center(k), BYTE_CELL, v_local));
}
