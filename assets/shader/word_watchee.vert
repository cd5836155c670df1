#version 330 core
// WordWatcheeMesh: a probe's value as text from state_text.png, in the number format of the value-format word
// (its display code, word >> 2: 1 unsigned, -1 signed, 0 hexadecimal). The width byte is at most 32, meaning
// "32 or more": all 64 bits show when the high word is not zero. Override codes: 1 shows "OFF", 2 "Z" (high
// impedance), 3 the value as a plain unsigned index whatever the format. The text is centred on the
// translation, glyph cells as tall as the scale, and shrunk to fit eight cells' width.
layout(std140) uniform GlobalViewModel { vec2 view_translation; vec2 view_scale; };
layout(std140) uniform GlobalTime { float time; float drone_animation_speed; int value_format; };
layout(std140) uniform GlobalComputedCache { vec4 trig[16]; };

layout(location = 2) in vec2 a_translation;
layout(location = 3) in float a_scale;
layout(location = 4) in int a_rotation;
layout(location = 6) in uint a_size;
layout(location = 7) in uvec2 a_value;  // low word, high word
layout(location = 8) in uint a_override;

out float v_position;  // the character position, 0 to the character count
out float v_row;       // 0 at the top of the glyph cells, 1 at the bottom
flat out uvec2 v_magnitude;
flat out int v_kind;   // 0 decimal, 1 hexadecimal, 2 "OFF", 3 "Z"
flat out int v_negative;
flat out int v_characters;
flat out int v_style;  // 0 a value, 1 an index, 2 "OFF", 3 "Z"

const vec2 CORNERS[4] = vec2[4](vec2(-0.5, -0.5), vec2(0.5, -0.5), vec2(-0.5, 0.5), vec2(0.5, 0.5));

vec2 turned(vec2 p, int step) {
    vec4 t = trig[step & 15];
    return vec2(t.x * p.x - t.y * p.y, t.y * p.x + t.x * p.y);
}

vec4 clip_of(vec2 board) { return vec4(board * view_scale + view_translation, 0.0, 1.0); }

const float GLYPH_ASPECT = 28.0 / 36.0;
const float MAX_CELLS = 8.0;

uvec2 divided_by_ten(uvec2 v) {
    uint high = v.y / 10u;
    uint rest = v.y - high * 10u;
    uint middle = (rest << 16) | (v.x >> 16);
    uint middle_quotient = middle / 10u;
    rest = middle - middle_quotient * 10u;
    uint low = (rest << 16) | (v.x & 0xFFFFu);
    return uvec2((middle_quotient << 16) | (low / 10u), high);
}

int decimal_digits(uvec2 v) {
    int digits = 1;
    for (v = divided_by_ten(v); v != uvec2(0u); v = divided_by_ten(v)) ++digits;
    return digits;
}

// The value cut to its width; with the sign extended to 64 bits when it is signed.
uvec2 cut_to_width(uvec2 v, int width, bool extend) {
    if (width >= 64) return v;
    bool negative = extend && ((width > 32 ? (v.y >> uint(width - 33)) : (v.x >> uint(width - 1))) & 1u) != 0u;
    uint low_mask = width >= 32 ? 0xFFFFFFFFu : (1u << uint(width)) - 1u;
    uint high_mask = width <= 32 ? 0u : (1u << uint(width - 32)) - 1u;
    if (!negative) return uvec2(v.x & low_mask, v.y & high_mask);
    return uvec2(v.x | ~low_mask, v.y | ~high_mask);
}

uvec2 negated(uvec2 v) {
    uint low = ~v.x + 1u;
    return uvec2(low, ~v.y + (low == 0u ? 1u : 0u));
}

void main() {
    int width = int(a_size);
    if (width == 0 || (width >= 32 && a_value.y != 0u)) width = 64;
    int display = value_format >> 2;
    v_negative = 0;
    v_magnitude = uvec2(0u);
    if (a_override == 1u) {
        v_kind = 2;
        v_style = 2;
        v_characters = 3;
    } else if (a_override == 2u) {
        v_kind = 3;
        v_style = 3;
        v_characters = 1;
    } else if (display == 0 && a_override != 3u) {
        v_kind = 1;
        v_style = 0;
        v_magnitude = cut_to_width(a_value, width, false);
        v_characters = max(1, (width + 3) / 4);
    } else {
        bool is_signed = display == -1 && a_override != 3u;
        uvec2 v = cut_to_width(a_value, width, is_signed);
        if (is_signed && (v.y >> 31) != 0u) {
            v_negative = 1;
            v = negated(v);
        }
        v_kind = 0;
        v_style = a_override == 3u ? 1 : 0;
        v_magnitude = v;
        v_characters = decimal_digits(v) + v_negative;
    }
    float cells = float(v_characters) * GLYPH_ASPECT;
    float height = a_scale * min(1.0, MAX_CELLS * GLYPH_ASPECT / cells);
    vec2 corner = CORNERS[gl_VertexID & 3];
    v_position = (corner.x + 0.5) * float(v_characters);
    v_row = corner.y + 0.5;
    vec2 local = corner * vec2(cells * height, height);
    gl_Position = clip_of(a_translation + turned(local, a_rotation));
}
