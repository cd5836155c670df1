/*
 * The end marks' mesh is created and grown from one blueprint through the shared helpers.
 * Separately, the packed head records are decoded on the CPU into bounding boxes for culling,
 * which needs no mesh and must follow the same byte layout as the uploaded records.
 */
#include "wire_head_mesh.hpp"

#include "presenter/drawing/meshes/texture_buffer_mesh.hpp"

namespace korvella {

namespace wire_head_mesh {

constexpr std::array<MeshBuffer, 4> BUFFERS = {WIRE_HEADS_STATIC, WIRE_SEGMENTS_DYNAMIC, WIRE_SHORT_CIRCUITS_STREAM,
                                               SIM_STATE_STREAM};
constexpr MeshBlueprint BLUEPRINT = {"Created WireHeadMesh with ", {}, {}, BUFFERS, SMALL_MARK_VIEW_SCALE};
constexpr MeshFiles FILES = {"shader/wire_head.vert", "shader/wire_head.frag"};
constexpr int32_t DRAW_LAYER = 8;

}  // namespace wire_head_mesh

std::optional<WireHeadMesh> wire_head_mesh::create(bool snapshot_mode, uint32_t capacity) {
    return create_mesh_from_files<WireHeadMesh>(FILES, BLUEPRINT, DRAW_LAYER, capacity, snapshot_mode);
}

bool expand(WireHeadMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, wire_head_mesh::BLUEPRINT, capacity); }

std::vector<float> wire_head_run_boxes(std::span<const uint8_t> records) {
    // A mark and its backing stay within half a cell of the head's cell (the shaders' HEAD_MARGIN).
    constexpr float HEAD_MARGIN = 0.5f;
    constexpr size_t RECORD_BYTES = 8;
    // The integer division counts whole records only, so leftover bytes are never read and an
    // empty span gives 0 records.
    return cull_run_boxes(records.size() / RECORD_BYTES, [&](size_t k) {
        const uint8_t* record = records.data() + k * RECORD_BYTES;
        // The bytes are joined low first as an int, and the cast to 16 bits brings the sign back:
        // FE FF joins to 65534 and becomes -2, so the box runs from -2.5 to -1.5 in x. Without
        // that cast, heads at negative cells would get boxes far off to the right.
        const auto x = static_cast<float>(static_cast<int16_t>(record[4] | (record[5] << 8)));
        const auto y = static_cast<float>(static_cast<int16_t>(record[6] | (record[7] << 8)));
        return std::array<float, 4>{x - HEAD_MARGIN, y - HEAD_MARGIN, x + HEAD_MARGIN, y + HEAD_MARGIN};
    });
}

}  // namespace korvella
