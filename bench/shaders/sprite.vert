#version 330 core
// The component sprite layout: shared colour (scalar), corner (vertex), translation, rotation, group and
// colour override (instance). Board units are 3 pixels here, from the top left of a 1280 x 720 window.
layout(location = 7) in uint a_color_shared;
layout(location = 0) in vec2 a_corner;
layout(location = 2) in vec2 a_translation;
layout(location = 4) in int a_rotation;
layout(location = 5) in uint a_group;
layout(location = 6) in uint a_color_override;

out vec2 v_uv;
flat out vec4 v_tint;

void main() {
    float angle = float(a_rotation) * 0.39269908;
    vec2 corner = mat2(cos(angle), sin(angle), -sin(angle), cos(angle)) * a_corner;
    vec2 pixel = (a_translation + corner) * 3.0;
    gl_Position = vec4(pixel.x / 640.0 - 1.0, 1.0 - pixel.y / 360.0, 0.0, 1.0);
    v_uv = a_corner + 0.5;
    v_tint = vec4(1.0 - 0.2 * float(a_group), a_color_override == 2u ? 0.5 : 1.0, 1.0,
                  a_color_shared == 1u ? 0.5 : 1.0);
}
