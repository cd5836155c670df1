#version 330 core
// ByteCursorMesh: instance i is the 6-byte cursor record i of "u_byte_cursors": a view, a place in it (0 to 255)
// and (port number mod 7) * 2 + visible. A visible cursor fills its byte's cell, under the digits, in its
// port's colour; a hidden one draws nothing.
#include "uniform_blocks.glsl"
#include "quad_instance.glsl"
#include "memory_view.glsl"

uniform usamplerBuffer u_byte_cursors;

flat out vec4 v_color;

// The port colours, by port number mod 7.
const vec3 PORT_COLORS[7] = vec3[7](vec3(0.93, 0.55, 0.16), vec3(0.25, 0.62, 0.98), vec3(0.36, 0.8, 0.36),
                                    vec3(0.92, 0.38, 0.7), vec3(0.9, 0.82, 0.2), vec3(0.62, 0.45, 0.98),
                                    vec3(0.2, 0.78, 0.74));

uint cursor_u8(int at) { return texelFetch(u_byte_cursors, at).r; }

void main() {
    int at = 6 * instance_index();
    uint view_index = cursor_u8(at) | (cursor_u8(at + 1) << 8) | (cursor_u8(at + 2) << 16) | (cursor_u8(at + 3) << 24);
    uint place = cursor_u8(at + 4);
    uint marks = cursor_u8(at + 5);
    if ((marks & 1u) == 0u) {
        gl_Position = NO_VERTEX;
        return;
    }
    v_color = vec4(PORT_COLORS[(marks >> 1) % 7u], 0.75);
    vec2 local;
    gl_Position = view_to_clip(memory_view(int(view_index)), box_corner(byte_cell_center(int(place)), BYTE_CELL - 0.1, local));
}
