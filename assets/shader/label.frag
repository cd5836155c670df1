#version 330 core
// The atlas is white with the glyph's coverage in alpha.
uniform sampler2D u_texture;

in vec2 v_uv;
flat in vec4 v_color;
out vec4 color;

void main() {
    float coverage = texture(u_texture, v_uv).a;
    if (coverage <= 0.0) discard;
    color = vec4(v_color.rgb, v_color.a * coverage);
}
