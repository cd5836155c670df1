#version 330 core
// Digit i of the number, from the first row of state_text.png (16 glyphs across, 2 rows).
uniform sampler2D u_texture;

in vec2 v_text;
flat in int v_number;
flat in int v_digits;
flat in int v_flag;
out vec4 color;

const vec3 GOLD = vec3(1.0, 0.78, 0.4);

void main() {
    int position = clamp(int(floor(v_text.x)), 0, v_digits - 1);
    int number = v_number;
    for (int k = position + 1; k < v_digits; ++k) number /= 10;
    int digit = number % 10;
    vec2 uv = vec2((float(digit) + fract(v_text.x)) / 16.0, v_text.y / 2.0);
    vec4 glyph = texture(u_texture, uv);
    color = vec4(glyph.rgb * (v_flag == 1 ? GOLD : vec3(1.0)), glyph.a);
}
