#version 330 core
// ByteScrollGrabMesh: instance v is the handle on view v's scroll bar. Its length is the shown 256 bytes' share
// of the memory (at least 0.9 cells), its place the scroll offset's share of the bytes past the first 256;
// brighter while hovered, brightest while dragged. A memory of 256 bytes or fewer fills the track.
#include "uniform_blocks.glsl"
#include "quad_instance.glsl"
#include "memory_view.glsl"

out vec2 v_local;
flat out vec2 v_half_size;
flat out vec4 v_color;

const vec4 HIGHLIGHTS[3] = vec4[3](vec4(0.42, 0.48, 0.58, 1.0), vec4(0.6, 0.67, 0.8, 1.0), vec4(0.86, 0.9, 0.98, 1.0));

void main() {
    MemoryView view = memory_view(instance_index());
    float size = to_float64(view.size);
    float grab_length = size > 256.0 ? max(SCROLL_TRACK.y * 256.0 / size, 0.9) : SCROLL_TRACK.y;
    float share = size > 256.0 ? clamp(to_float64(scroll_offset(instance_index())) / (size - 256.0), 0.0, 1.0) : 0.0;
    float top = FIRST_ROW_Y + 7.5 - SCROLL_TRACK.y * 0.5;
    vec2 grab = vec2(SCROLL_TRACK.x * 0.7, grab_length);
    v_half_size = grab * 0.5;
    v_color = HIGHLIGHTS[min(scroll_highlight(instance_index()), 2u)];
    vec2 center = vec2(SCROLL_BAR_X, top + grab_length * 0.5 + share * (SCROLL_TRACK.y - grab_length));
    gl_Position = view_to_clip(view, box_corner(center, grab + 0.1, v_local));
}
