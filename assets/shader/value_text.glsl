// The fragment stage of the memory view's texts: the glyphs of v_text in the sheet "u_texture", tinted.
// Needs glyph_text.glsl.
uniform sampler2D u_texture;

in vec2 v_local;
flat in GlyphText v_text;
flat in vec2 v_glyph;
flat in vec4 v_color;

out vec4 color;

void main() {
    color = sample_text(u_texture, v_text, v_glyph, v_local) * v_color;
    if (color.a <= 0.0) discard;
}
