#version 330 core
// The glyph in white (the atlas samples as white with the glyph's coverage as alpha).
uniform sampler2D u_texture;

in vec2 v_uv;
flat in float v_alpha;
out vec4 color;

void main() {
    vec4 glyph = texture(u_texture, v_uv);
    if (glyph.a * v_alpha <= 0.0) discard;
    color = vec4(glyph.rgb, glyph.a * v_alpha);
}
