#version 330 core
// ComponentCustomMesh: no vertex data. Each instance's quad covers the 32 x 32 cells of its design grid:
// design cell (15, 15) is the component's own cell, so the quad spans -15.5 to 16.5 cells about the
// position, turned with the component.
layout(std140) uniform GlobalViewModel { vec2 u_view_translation; vec2 u_view_scale; };
layout(std140) uniform GlobalTime { float u_time; float u_drone_animation_speed; int u_value_format; };
layout(std140) uniform GlobalComputedCache { vec4 u_trig[16]; };

layout(location = 6) in uint a_color_shared;
layout(location = 2) in vec2 a_translation;
layout(location = 4) in int a_rotation;
layout(location = 5) in uint a_color_override;

out vec2 v_design;  // 0 to 32: the design grid, in cells
flat out int v_design_base;
flat out uint v_color_override;
flat out uint v_color_shared;

vec2 rotated(vec2 p, int step) {
    vec4 t = u_trig[step & 15];
    return vec2(t.x * p.x - t.y * p.y, t.y * p.x + t.x * p.y);
}

void main() {
    int corner = gl_VertexID & 3;
    v_design = vec2(float(corner & 1), float(corner >> 1)) * 32.0;
    vec2 board = rotated(v_design - 15.5, a_rotation) + a_translation;
    gl_Position = vec4(board * u_view_scale + u_view_translation, 0.0, 1.0);
    // The instance: gl_InstanceID when drawn instanced, the vertex's quad when drawn as one list of quads.
    v_design_base = (gl_InstanceID + (gl_VertexID >> 2)) * 1024;
    v_color_override = a_color_override;
    v_color_shared = a_color_shared;
}
