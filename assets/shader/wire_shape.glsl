// The outline of one wire segment in its own frame (x along the segment from its start cell's centre, y across,
// board units): a band of the wire's width cut at both ends. A joint with the next or the previous segment
// (the turn byte: low nibble back to the previous segment, high nibble on to the next, in signed 45-degree
// steps, 0 at the wire's ends) is cut along the bisector of the two directions, so both segments end on the
// same line and the corner is mitred; a wire that turns back on itself gets a round end there.
const float WIRE_GLOW = 0.09;  // board units around the core of a marked wire

struct WireShape {
    float length;
    float half_width;
    vec4 cuts;        // the normals of the start and end cuts
    ivec2 round_ends; // start, end
};

int signed_nibble(uint nibble) { return int(nibble << 28) >> 28; }

// The cut of a joint turned `steps` eighths of a turn (the nibble, read as signed): half that angle from the
// segment's direction. A table rather than sine and cosine: on a software GPU every vertex of every segment runs
// both polynomials twice, whichever branch it takes.
vec2 joint_normal(uint nibble) {
    const vec2 HALF_TURNS[16] = vec2[16](
        vec2(1.0, 0.0), vec2(0.92387953, 0.38268343), vec2(0.70710678, 0.70710678), vec2(0.38268343, 0.92387953),
        vec2(1.0, 0.0), vec2(-0.38268343, 0.92387953), vec2(-0.70710678, 0.70710678), vec2(-0.92387953, 0.38268343),
        vec2(-1.0, 0.0), vec2(-0.92387953, -0.38268343), vec2(-0.70710678, -0.70710678), vec2(-0.38268343, -0.92387953),
        vec2(1.0, 0.0), vec2(0.38268343, -0.92387953), vec2(0.70710678, -0.70710678), vec2(0.92387953, -0.38268343));
    return HALF_TURNS[nibble & 15u];
}

WireShape wire_shape(float length, float half_width, uint turns) {
    int start_turn = signed_nibble(turns & 15u);
    int end_turn = signed_nibble(turns >> 4);
    return WireShape(length, half_width, vec4(joint_normal(turns), joint_normal(turns >> 4)),
                     ivec2(abs(start_turn) == 4 ? 1 : 0, abs(end_turn) == 4 ? 1 : 0));
}

// How far the drawn quad reaches across the segment's centre line: the wire, its glow and a margin for the
// smoothed edge.
float wire_quad_reach(float half_width) { return half_width + WIRE_GLOW + 0.06; }

// The quad that holds the shape grown by `reach` on every side: x from .x to .y, |y| up to .z.
vec3 wire_shape_box(WireShape shape, float reach) {
    float before = reach * abs(shape.cuts.y / shape.cuts.x) + (shape.round_ends.x == 1 ? reach : 0.06);
    float after = reach * abs(shape.cuts.w / shape.cuts.z) + (shape.round_ends.y == 1 ? reach : 0.06);
    return vec3(-before, shape.length + after, reach);
}

// A corner of that quad: 0 and 1 on each axis span it, larger values reach past it.
vec2 wire_shape_corner(WireShape shape, float reach, vec2 corner) {
    vec3 box = wire_shape_box(shape, reach);
    return vec2(mix(box.x, box.y, corner.x), mix(-box.z, box.z, corner.y));
}

bool outside_box(vec3 box, vec2 p) { return p.x < box.x || p.x > box.y || abs(p.y) > box.z; }

// Signed distance (negative inside) from p to the shape grown by `grow`.
float wire_shape_distance(WireShape shape, vec2 p, float grow) {
    float half_width = shape.half_width + grow;
    vec2 end = vec2(shape.length, 0.0);
    float d = abs(p.y) - half_width;
    d = shape.round_ends.x == 1 && p.x < 0.0 ? length(p) - half_width : max(d, -dot(p, shape.cuts.xy));
    return shape.round_ends.y == 1 && p.x > shape.length ? length(p - end) - half_width
                                                         : max(d, dot(p - end, shape.cuts.zw));
}
