// The head records of "u_wire_heads" (8 bytes each, docs/texture-buffer-layouts.md): instances 2w and 2w + 1 are
// the start and the finish of drawn wire w. A head sits on the centre of its cell.
uniform usamplerBuffer u_wire_heads;

// Two words (texels) a record: the first segment's index, then the cell's x and y.
uint head_word(int head, int k) { return texelFetch(u_wire_heads, 2 * head + k).r; }

struct WireHead {
    uint first_segment;  // the index of the wire's first segment record
    vec2 point;
};

WireHead wire_head(int head) {
    uint cell = head_word(head, 1);
    return WireHead(head_word(head, 0), vec2(float(int(cell << 16) >> 16), float(int(cell) >> 16)));
}

// Head marks and their backings reach less than half a cell from the head's centre.
const float HEAD_MARGIN = 0.5;

// A square quad of half size `radius` around the head; `local` gets the corner relative to the centre.
vec2 head_corner(WireHead head, float radius, out vec2 local) {
    local = (vec2(corner_index() & 1, corner_index() >> 1) * 2.0 - 1.0) * radius;
    return head.point + local;
}
