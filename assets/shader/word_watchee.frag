#version 330 core
// Character i of the probe's text from state_text.png ("0123456789ABCDEF-ZOx#?+.", 16 across, 2 rows),
// tinted by what it shows.
uniform sampler2D u_texture;

in float v_position;
in float v_row;
flat in uvec2 v_magnitude;
flat in int v_kind;
flat in int v_negative;
flat in int v_characters;
flat in int v_style;
out vec4 color;

const int MINUS = 16;
const int LETTER_Z = 17;
const int LETTER_O = 18;
const int LETTER_F = 15;
const vec3 TINTS[4] = vec3[4](vec3(1.0), vec3(0.62, 0.86, 1.0), vec3(0.62), vec3(0.98, 0.8, 0.36));

uvec2 divided_by_ten(uvec2 v) {
    uint high = v.y / 10u;
    uint rest = v.y - high * 10u;
    uint middle = (rest << 16) | (v.x >> 16);
    uint middle_quotient = middle / 10u;
    rest = middle - middle_quotient * 10u;
    uint low = (rest << 16) | (v.x & 0xFFFFu);
    return uvec2((middle_quotient << 16) | (low / 10u), high);
}

// Digit `place` of the magnitude, counted from the right.
int digit_at(int place) {
    if (v_kind == 1) {
        uint word = place < 8 ? v_magnitude.x : v_magnitude.y;
        return int((word >> uint(4 * (place % 8))) & 15u);
    }
    uvec2 v = v_magnitude;
    for (int k = 0; k < place; ++k) v = divided_by_ten(v);
    uvec2 tenth = divided_by_ten(v);
    return int(v.x - tenth.x * 10u);
}

int glyph_at(int position) {
    if (v_kind == 2) return position == 0 ? LETTER_O : LETTER_F;
    if (v_kind == 3) return LETTER_Z;
    if (v_negative == 1 && position == 0) return MINUS;
    return digit_at(v_characters - 1 - position);
}

void main() {
    int position = clamp(int(floor(v_position)), 0, v_characters - 1);
    int glyph = glyph_at(position);
    vec2 uv = vec2((float(glyph % 16) + fract(v_position)) / 16.0, (float(glyph / 16) + v_row) / 2.0);
    vec4 texel = texture(u_texture, uv);
    color = vec4(texel.rgb * TINTS[v_style], texel.a);
}
