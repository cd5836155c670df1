/*
 * Wire segments get their mesh through the shared create and expand helpers with one blueprint.
 * The run box function works apart from the mesh: it decodes start, length and direction from each
 * packed record, works out the end cell and gives cull_run_boxes a box around both ends. Its byte
 * offsets have to change together with the record packing.
 */
#include "wire_segment_mesh.hpp"

#include "presenter/drawing/meshes/texture_buffer_mesh.hpp"

namespace korvella {

namespace wire_segment_mesh {

constexpr std::array<MeshBuffer, 3> BUFFERS = {WIRE_SEGMENTS_DYNAMIC, WIRE_SHORT_CIRCUITS_STREAM, SIM_STATE_STREAM};
// Fields not named here keep their defaults.
constexpr MeshBlueprint BLUEPRINT = {
    .summary = "Created WireSegmentMesh with ", .buffers = BUFFERS, .one_triangle = true};
constexpr MeshFiles FILES = {"shader/wire_segment.vert", "shader/wire_segment.frag"};
constexpr int32_t DRAW_LAYER = 3;

}  // namespace wire_segment_mesh

namespace {

constexpr size_t RECORD_BYTES = 40;
// A segment, its joints and glow, and its drones stay within a cell of its end cells (the shaders'
// SEGMENT_MARGIN).
constexpr float SEGMENT_MARGIN = 1.0f;
// Directions 0 to 7 as steps between cells: right, down-right, down, down-left, left, up-left, up, up-right.
constexpr std::array<std::array<int32_t, 2>, 8> STEPS = {
    {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};

// Joins two bytes, low first, and restores the sign through the 16-bit cast, so cells left of or
// above the origin stay negative.
int32_t read_i16(const uint8_t* at) { return static_cast<int16_t>(at[0] | (at[1] << 8)); }

}  // namespace

std::optional<WireSegmentMesh> wire_segment_mesh::create(bool snapshot_mode, uint32_t capacity) {
    return create_mesh_from_files<WireSegmentMesh>(FILES, BLUEPRINT, DRAW_LAYER, capacity, snapshot_mode);
}

bool expand(WireSegmentMesh& mesh, uint32_t capacity) {
    return expand_mesh(mesh, wire_segment_mesh::BLUEPRINT, capacity);
}

std::vector<float> wire_segment_run_boxes(std::span<const uint8_t> records) {
    return cull_run_boxes(records.size() / RECORD_BYTES, [&](size_t k) {
        const uint8_t* record = records.data() + k * RECORD_BYTES;
        const int32_t x = read_i16(record + 12);
        const int32_t y = read_i16(record + 14);
        // Unlike the coordinates, the length is kept unsigned and runs from 0 to 65535; at 0 the
        // end is the start cell.
        const int32_t length = record[16] | (record[17] << 8);
        // The mask keeps the index within the 8 entries of STEPS whatever the byte's higher bits
        // hold.
        const std::array<int32_t, 2> step = STEPS[record[18] & 7];
        const int32_t end_x = x + step[0] * length;
        const int32_t end_y = y + step[1] * length;
        // Directions that go left or up put the end before the start, so each side needs min or
        // max. A start of (10, 4) with length 3 and direction 3 ends at (7, 7), and its box runs
        // from (6, 3) to (11, 8).
        return std::array<float, 4>{static_cast<float>(std::min(x, end_x)) - SEGMENT_MARGIN,
                                    static_cast<float>(std::min(y, end_y)) - SEGMENT_MARGIN,
                                    static_cast<float>(std::max(x, end_x)) + SEGMENT_MARGIN,
                                    static_cast<float>(std::max(y, end_y)) + SEGMENT_MARGIN};
    });
}

}  // namespace korvella
