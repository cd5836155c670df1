// The head records of "u_wire_heads" (8 bytes each, docs/texture-buffer-layouts.md): instances 2w and 2w + 1 are
// the start and the finish of drawn wire w. A head sits on the centre of its cell.
uniform usamplerBuffer u_wire_heads;

const int HEAD_RECORD_BYTES = 8;

uint head_u8(int at) { return texelFetch(u_wire_heads, at).r; }
uint head_u16(int at) { return head_u8(at) | (head_u8(at + 1) << 8); }

struct WireHead {
    uint first_segment;  // the index of the wire's first segment record
    vec2 point;
};

WireHead wire_head(int head) {
    int at = HEAD_RECORD_BYTES * head;
    return WireHead(head_u16(at) | (head_u16(at + 2) << 16),
                    vec2(float(int(head_u16(at + 4) << 16) >> 16), float(int(head_u16(at + 6) << 16) >> 16)));
}

// Head marks and their backings reach less than half a cell from the head's centre.
const float HEAD_MARGIN = 0.5;

// A square quad of half size `radius` around the head; `local` gets the corner relative to the centre.
vec2 head_corner(WireHead head, float radius, out vec2 local) {
    local = (vec2(corner_index() & 1, corner_index() >> 1) * 2.0 - 1.0) * radius;
    return head.point + local;
}
