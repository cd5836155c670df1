// wire_buffers: the four texture buffers the wire shaders read ("u_wire_segments", "u_wire_heads",
// "u_wire_flows", "u_wire_short_circuits") and the instance counts of the four wire meshes that draw from
// them. The byte layouts are the whole contract with the shaders (docs/texture-buffer-layouts.md); every
// update packs them anew, uploads each buffer whole and sets the counts, so that instance i of the segment
// and drone meshes stands for segment record i and short-circuit byte i, and instance j of the head meshes
// for head records 2j and 2j + 1. Drawn wires: the schematic's wires in list order, then the visible
// clipboard's wires on their turned and moved paths; tombstones are passed over. Main thread only.
#pragma once

#include <cstdint>

#include "model/board/game_state.hpp"
#include "model/core/path.hpp"
#include "model/core/schematic.hpp"
#include "model/core/serialize.hpp"
#include "presenter/drawing/meshes/label_mesh.hpp"
#include "presenter/drawing/meshes/wire_drone_mesh.hpp"
#include "presenter/drawing/meshes/wire_head_bg_mesh.hpp"
#include "presenter/drawing/meshes/wire_head_mesh.hpp"
#include "presenter/drawing/meshes/wire_segment_mesh.hpp"
#include "presenter/drawing/texture_buffers/texture_buffer_object.hpp"
#include "presenter/frame/update_error.hpp"
#include "presenter/state/clipboard.hpp"

namespace korvella {

inline constexpr uint32_t WIRE_SEGMENT_RECORD_BYTES = 40;
inline constexpr uint32_t WIRE_HEAD_RECORD_BYTES = 8;
// "u_wire_flows" starts with the empty flow list (word 0) and a one-entry list of width 0 (words 1 to 3).
inline constexpr uint32_t WIRE_FLOW_HEADER_WORDS = 4;
inline constexpr int32_t EMPTY_FLOW_LIST = 0;
inline constexpr int32_t OWN_VALUE_FLOW_LIST = 1;

// Flags byte of a segment record.
inline constexpr uint8_t WIRE_FLAG_CRITICAL_PATH = 1;
inline constexpr uint8_t WIRE_FLAG_CIRCULAR_DEPENDENCY = 2;
inline constexpr uint8_t WIRE_FLAG_BUS = 4;
inline constexpr uint8_t WIRE_FLAG_SHORT_PATH = 8;

// The texture buffers the update passes hand down: the four wire buffers, then "u_byte_buffers".
struct TextureBufferGroup {
    Tbo wire_heads{};
    Tbo wire_segments{};
    Tbo wire_flows{};
    Tbo wire_short_circuits{};
    Tbo byte_buffers{};
    bool operator==(const TextureBufferGroup&) const = default;
};

// The wire meshes and the wire comments' label mesh, owned by the renderer's mesh collection.
struct WireBundle {
    WireHeadMesh* head = nullptr;
    WireHeadBgMesh* head_bg = nullptr;
    WireSegmentMesh* segment = nullptr;
    WireDroneMesh* drone = nullptr;
    LabelMesh* comments = nullptr;
};

// Word indexes into "u_wire_flows" of a wire's forward and backward flow lists; -1, -1 for a clipboard wire.
struct FlowReference {
    int32_t forward = OWN_VALUE_FLOW_LIST;
    int32_t backward = EMPTY_FLOW_LIST;
    bool operator==(const FlowReference&) const = default;
};

inline constexpr FlowReference CLIPBOARD_FLOW_REFERENCE{-1, -1};

// The packers.
// a - b as a signed three-bit number: -4 to 3 steps of 45 degrees.
int8_t dir_gap(uint8_t a, uint8_t b);
// Appends one record per segment of non-zero length of the wire drawn along `path`; returns their number.
uint32_t push_tbo_wire_segment(ByteString& bytes, const Wire& wire, const Path& path, FlowReference flows);
// The start's record, then the finish's, each naming the wire's first segment record.
void push_tbo_wire_head(ByteString& bytes, const Path& path, uint32_t first_segment);
// "u_wire_flows" as words, and each wire's flow reference (indexed by wire id, tombstones included).
struct WireFlowTable {
    std::vector<uint32_t> words{};
    std::vector<FlowReference> references{};
};
WireFlowTable pack_wire_flows(const ModelContext& model_ctx);

// What the wire buffers and the wire meshes' counts were last packed from: a digest of every field the packers
// read of the wires, the bus flows and the shown preview; and what the board's comment labels were laid from.
struct PackedWires {
    bool valid = false;
    uint64_t digest = 0;
    bool comments_valid = false;
    uint64_t comments_digest = 0;
};
uint64_t wire_buffers_digest(const ModelContext& model_ctx, const ClipboardCache& clipboard);

// The updates; a refused upload logs its line and raises the error flag. With `packed`, wires, flows and a
// preview the buffers were last packed from are not packed again (the buffers hold their bytes already).
void update_tbo_wires(UpdateError& error, const TextureBufferGroup& buffers, WireBundle& bundle,
                      const ModelContext& model_ctx, const ClipboardCache& clipboard, PackedWires* packed = nullptr);
void update_tbo_wire_short_circuit(UpdateError& error, const Tbo& short_circuits, const ModelContext& model_ctx,
                                   const ClipboardCache& clipboard);

// One whole-buffer upload; false (logged, flag raised) when the platform refuses it.
bool upload_update_buffer(UpdateError& error, const Tbo& tbo, const void* bytes, size_t count);

}  // namespace korvella
