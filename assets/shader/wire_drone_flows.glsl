// The drones' flow lists in "u_wire_flows" (32-bit words, docs/texture-buffer-layouts.md): a count n, then n
// entries of (state index, width in bits), and how far apart the drones of a wire run.
uniform usamplerBuffer u_wire_flows;

const float DRONE_REACH = 0.3;    // board units either side of the wire
const float DRONE_SPEED = 2.0;    // cells a second at drone speed 1
const float DRONE_GLYPH = 0.42;   // digit height
const float PLAIN_SPACING = 3.0;
const float PLAIN_SIZE = 0.56;   // a plain drone's picture, across and along
const float PILL_HEIGHT = 0.56;  // a value drone's pill

// The palette colour that tints the drones (4 bits) and whether plain drones show (bit 4).
int drone_look(uint palette, bool plain) { return int(palette) | (plain ? 16 : 0); }
vec3 drone_tint(int look) { return mix(wire_lit(uint(look & 15)), vec3(1.0), 0.45); }
bool drone_plain(int look) { return (look & 16) != 0; }

uint flow_word(int at) { return texelFetch(u_wire_flows, at).r; }

// Digits of a value of `width` bits: hexadecimal, unsigned or signed decimal.
int value_digits(uint width, int code) {
    if (code == 0) return int((width + 3u) / 4u);
    return int(ceil(float(width) * 0.30103)) + (code < 0 ? 1 : 0);
}

// Apart by at least two drones' length when they carry the wire's widest values.
float drone_spacing(uint width, int code) {
    return max(4.0, 2.0 * (float(value_digits(max(width, 1u), code)) * DRONE_GLYPH * 28.0 / 36.0 + 0.4) + 1.0);
}

// How far a value drone's pill reaches either side of its centre: its digits and round ends, cut where the
// slot ends.
float pill_reach(uint width, int code, float spacing) {
    float pill = max((float(value_digits(width, code)) * DRONE_GLYPH * 28.0 / 36.0 + 0.4) * 0.5, PILL_HEIGHT * 0.5);
    return min(pill, spacing * 0.5 - 0.1);
}
