#version 330 core
// ByteScrollBarMesh: instance v is the scroll bar's track of view v, beside its rows.
#include "uniform_blocks.glsl"
#include "quad_instance.glsl"
#include "memory_view.glsl"

out vec2 v_local;
flat out vec2 v_half_size;
flat out vec4 v_color;

void main() {
    MemoryView view = memory_view(instance_index());
    v_half_size = SCROLL_TRACK * 0.5;
    v_color = vec4(0.06, 0.07, 0.1, 0.9);
    vec2 center = vec2(SCROLL_BAR_X, FIRST_ROW_Y + 7.5);
    gl_Position = view_to_clip(view, box_corner(center, SCROLL_TRACK + 0.1, v_local));
}
