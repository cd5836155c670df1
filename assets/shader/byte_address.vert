#version 330 core
// ByteAddressMesh: instance i is the address of row i % 16 of view i / 16: the scroll offset plus 16 per row,
// in hexadecimal with as many digits as the memory's address width needs (4, 8 or 16), or in unsigned
// decimal when numbers show in decimal. Rows past the memory's end draw nothing.
#include "uniform_blocks.glsl"
#include "quad_instance.glsl"
#include "memory_view.glsl"
#include "glyph_text.glsl"

out vec2 v_local;
flat out GlyphText v_text;
flat out vec2 v_glyph;
flat out vec4 v_color;

void main() {
    int view_index = instance_index() / 16;
    int row = instance_index() % 16;
    MemoryView view = memory_view(view_index);
    uvec2 address = add64(scroll_offset(view_index), uint(16 * row));
    if (!less64(address, view.size)) {
        gl_Position = NO_VERTEX;
        return;
    }
    int code = display_code() == 0 ? 0 : 1;
    v_text = number_text(address, view.address_bits, code, code == 0 ? int(view.address_bits / 4u) : 1);
    float height = 0.56;
    v_glyph = vec2(min(height * GLYPH_ASPECT, (ADDRESS_WIDTH - 0.2) / float(v_text.count)), height);
    v_color = vec4(0.56, 0.66, 0.82, 1.0);
    gl_Position = view_to_clip(view, box_corner(address_center(row), vec2(ADDRESS_WIDTH, 1.0), v_local));
}
