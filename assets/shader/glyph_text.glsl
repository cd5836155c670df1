// Numbers as glyphs of "state_text.png" (16 x 2 cells of 28 x 36 pixels, glyph i in cell (i mod 16, i div 16),
// "0123456789ABCDEF-Z" first; white glyphs on transparency, docs/texture-buffer-layouts.md). A GlyphText holds up to 24 glyph codes of 5 bits, the
// rightmost first, so that a stage can hand a whole text to the next as flat values.
const float GLYPH_ASPECT = 28.0 / 36.0;  // a cell's width over its height
const uint GLYPH_MINUS = 16u;
const uint GLYPH_Z = 17u;

struct GlyphText {
    uvec4 codes;
    int count;
};

void put_glyph(inout GlyphText text, uint glyph) {
    int at = text.count++;
    text.codes[at / 6] |= glyph << (5u * uint(at % 6));
}

// Glyph j counted from the left.
uint glyph_at(GlyphText text, int j) {
    int at = text.count - 1 - j;
    return (text.codes[at / 6] >> (5u * uint(at % 6))) & 31u;
}

// 64-bit values as (low word, high word).
uvec2 low_bits(uvec2 value, uint width) {
    if (width >= 64u) return value;
    if (width >= 32u) return uvec2(value.x, width == 32u ? 0u : value.y & ((1u << (width - 32u)) - 1u));
    return uvec2(value.x & ((1u << width) - 1u), 0u);
}

// Hexadecimal digit k, 0 the lowest.
uint nibble(uvec2 value, int k) { return ((k < 8 ? value.x : value.y) >> (4u * uint(k % 8))) & 15u; }

uvec2 negated(uvec2 value) {
    uvec2 flipped = ~value;
    uint low = flipped.x + 1u;
    return uvec2(low, flipped.y + (low == 0u ? 1u : 0u));
}

// Divides four 16-bit limbs (lowest first) by 10 and answers the remainder.
uint divide_by_ten(inout uvec4 limbs) {
    uint remainder = 0u;
    for (int k = 3; k >= 0; --k) {
        uint current = (remainder << 16) | limbs[k];
        limbs[k] = current / 10u;
        remainder = current % 10u;
    }
    return remainder;
}

// The low `width` bits of `value` as the display code says (0 hexadecimal, 1 unsigned, -1 signed decimal), with
// at least `digits` digits (leading zeros).
GlyphText number_text(uvec2 value, uint width, int code, int digits) {
    GlyphText text = GlyphText(uvec4(0u), 0);
    value = low_bits(value, width);
    if (code == 0) {
        int count = digits;
        for (int k = 0; k < 16; ++k) {
            if (nibble(value, k) != 0u) count = max(count, k + 1);
        }
        for (int k = 0; k < clamp(count, 1, 16); ++k) put_glyph(text, nibble(value, k));
        return text;
    }
    uint top = width > 32u ? value.y >> (width - 33u) : value.x >> (width - 1u);
    bool negative = code < 0 && width > 0u && (top & 1u) != 0u;
    if (negative) value = low_bits(negated(value), width);
    uvec4 limbs = uvec4(value.x & 0xFFFFu, value.x >> 16, value.y & 0xFFFFu, value.y >> 16);
    do {
        put_glyph(text, divide_by_ten(limbs));
    } while (limbs != uvec4(0u) || text.count < digits);
    if (negative) put_glyph(text, GLYPH_MINUS);
    return text;
}

// The sheet's colour of the text at local point p: the text centred on the origin in glyphs of `size` (width,
// height, board units), y downward like the picture's rows. Transparent outside the text.
vec4 sample_text(sampler2D sheet, GlyphText text, vec2 size, vec2 p) {
    vec2 at = vec2(p.x / size.x + float(text.count) * 0.5, p.y / size.y + 0.5);
    if (at.x < 0.0 || at.y < 0.0 || at.x >= float(text.count) || at.y >= 1.0) return vec4(0.0);
    int j = int(at.x);
    uint glyph = glyph_at(text, j);
    return texture(sheet, vec2((float(glyph % 16u) + fract(at.x)) / 16.0, (float(glyph / 16u) + at.y) / 2.0));
}
