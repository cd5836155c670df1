// The memory views: the 15-byte records of "u_byte_buffers", one per memory component, and the per-frame scroll
// state of "u_byte_address_values" (docs/texture-buffer-layouts.md), with the view's layout on the component.
// In the component's own frame (cells, before its turn; a cell's centre at whole numbers): 16 rows of 16 bytes
// at y = -7 to 8, the row addresses left of them at x = -14.3 to -9.7, the bytes in 16 columns of 1.375 from
// x = -9.5 to 12.5, the scroll bar at x = 14 over the rows. Needs uniform_blocks.glsl.
uniform usamplerBuffer u_byte_buffers;
uniform usamplerBuffer u_byte_address_values;

const int VIEW_RECORD_BYTES = 15;
const float FIRST_ROW_Y = -7.0;
const float FIRST_BYTE_X = -9.5;
const vec2 BYTE_CELL = vec2(1.375, 1.0);
const float ADDRESS_X = -12.0;
const float ADDRESS_WIDTH = 4.6;
const float SCROLL_BAR_X = 14.0;
const vec2 SCROLL_TRACK = vec2(0.8, 15.8);  // centred on the rows

struct MemoryView {
    vec2 position;
    uint turn;          // sixteenths of a turn
    uint address_bits;  // 16, 32 or 64
    uvec2 size;         // bytes, low word first
    bool little_endian;
};

uint view_u8(int at) { return texelFetch(u_byte_buffers, at).r; }
uint view_u16(int at) { return view_u8(at) | (view_u8(at + 1) << 8); }
uint view_u32(int at) { return view_u16(at) | (view_u16(at + 2) << 16); }

MemoryView memory_view(int view) {
    int at = VIEW_RECORD_BYTES * view;
    return MemoryView(vec2(float(int(view_u16(at) << 16) >> 16), float(int(view_u16(at + 2) << 16) >> 16)),
                      view_u8(at + 4), view_u8(at + 5), uvec2(view_u32(at + 6), view_u32(at + 10)),
                      view_u8(at + 14) != 0u);
}

// A point of the view's own frame on the screen.
vec4 view_to_clip(MemoryView view, vec2 local) { return board_to_clip(view.position + rotated(local, view.turn)); }

// The first shown byte's address (low word first), and 2 while the view is dragged, 1 while hovered, else 0.
uvec2 scroll_offset(int view) {
    return uvec2(texelFetch(u_byte_address_values, 3 * view).r, texelFetch(u_byte_address_values, 3 * view + 1).r);
}
uint scroll_highlight(int view) { return texelFetch(u_byte_address_values, 3 * view + 2).r; }

// 64-bit arithmetic on (low word, high word).
uvec2 add64(uvec2 a, uint b) {
    uint low = a.x + b;
    return uvec2(low, a.y + (low < b ? 1u : 0u));
}
bool less64(uvec2 a, uvec2 b) { return a.y < b.y || (a.y == b.y && a.x < b.x); }
float to_float64(uvec2 a) { return float(a.y) * 4294967296.0 + float(a.x); }

// The centre of shown byte k (0 to 255) and of row r's address.
vec2 byte_cell_center(int k) {
    return vec2(FIRST_BYTE_X + BYTE_CELL.x * (float(k % 16) + 0.5), FIRST_ROW_Y + float(k / 16));
}
vec2 address_center(int row) { return vec2(ADDRESS_X, FIRST_ROW_Y + float(row)); }

// A corner (0 or 1 on each axis) of a box of `size` around `center`; `local` gets it relative to the centre.
vec2 box_corner(vec2 center, vec2 size, out vec2 local) {
    local = (vec2(corner_index() & 1, corner_index() >> 1) - 0.5) * size;
    return center + local;
}
