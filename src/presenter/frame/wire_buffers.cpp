/*
 * Packs wires into the byte records and flow words that the wire shaders read, and sets the
 * instance counts to match. An update first compares a digest of its inputs with the last packed
 * one and stops if they agree. Otherwise the flow table comes first, because segment records hold
 * indexes into it; then segments and heads are built side by side, uploaded, counted and given
 * cull boxes, and the short-circuit bytes follow. Segment records and short-circuit bytes are
 * built in separate walks, so both must visit the same wires in the same order and pass over the
 * same segments.
 */
#include "presenter/frame/wire_buffers.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "model/core/allocation.hpp"
#include "model/core/globals.hpp"
#include "platform/engine/game_engine.hpp"
#include "presenter/frame/digest.hpp"
#include "presenter/frame/record_writer.hpp"

namespace korvella {
namespace {

// The fields before it take 4 + 4 + 4 bytes for state and flows, 2 + 2 for the cell, 2 for the
// length and 1 for the direction, 19 in all. It must move with any change to the order or size of
// those fields.
constexpr size_t TURN_BYTE = 19;  // in a segment record

// |x| + |y| of an end point, saturated: the field is a signed 16-bit number and a far point must not stop the
// pass (the shaders use the sums only to stagger drones).
int16_t end_point_sum(Point point) {
    // Widened first, because the absolute value of -32768 does not fit 16 bits. For (-20000,
    // 15000) the sum is 35000, stored as 32767.
    int32_t sum = std::abs(int32_t{point.x}) + std::abs(int32_t{point.y});
    return static_cast<int16_t>(std::min<int32_t>(sum, std::numeric_limits<int16_t>::max()));
}

uint8_t wire_flags(const Wire& wire, const Path& path) {
    uint8_t flags = 0;
    if (wire.critical_path) flags |= WIRE_FLAG_CRITICAL_PATH;
    if (wire.circular_dependency) flags |= WIRE_FLAG_CIRCULAR_DEPENDENCY;
    if (wire.comp_kind == wck_bus) flags |= WIRE_FLAG_BUS;
    if (is_path_short(path)) flags |= WIRE_FLAG_SHORT_PATH;
    return flags;
}

// Segments of length 0 draw nothing and get no record, no short-circuit byte and no instance.
uint32_t drawn_segment_count(const Path& path) {
    // The test must agree with the skip in push_tbo_wire_segment: this count sizes the room for
    // the records and the run of short-circuit bytes.
    return static_cast<uint32_t>(std::count_if(path.segments.begin(), path.segments.end(),
                                               [](const Segment& segment) { return segment.length != 0; }));
}

void push_short_circuit_bytes(ByteString& bytes, const Wire& wire, bool from_clipboard) {
    // Clipboard wires get 0 whatever their runtime kind says.
    uint8_t value = !from_clipboard && wire.runtime_kind == r_short_circuit ? 1 : 0;
    bytes.insert(bytes.end(), drawn_segment_count(wire.path), value);
}

// Room for the segment records of every wire, taken at once rather than in steps as the records arrive.
size_t segment_count_hint(const std::vector<Wire>& wires, const ClipboardCache& clipboard) {
    // An upper bound, since segments of length 0 are counted as well.
    size_t count = 0;
    for (const Wire& wire : wires) count += wire.path.segments.size();
    if (is_clipboard_visible(clipboard)) {
        for (const Wire& wire : clipboard.wires) count += wire.path.segments.size();
    }
    return count;
}

// One entry of a bus wire's flow list, as the bus-flow table lists it.
struct FlowEntry {
    int64_t wire_id = 0;
    bool reverse = false;
    uint32_t state = 0;
    uint32_t width = 0;
};

void add_allocation(Digest& digest, const Allocation& allocation) {
    digest.add(static_cast<uint64_t>(allocation.index));
    // The amount moves up one bit to leave bit 0 for can_be_z.
    digest.add(static_cast<uint64_t>(allocation.size.amount) << 1 | (allocation.can_be_z ? 1 : 0));
}

// Every field of a wire that the packers read.
void add_packed_wire(Digest& digest, const Wire& wire) {
    const Path& path = wire.path;
    // Each coordinate passes through uint16_t so that a negative one keeps to its own 16 bits;
    // sign extension of -1 would set all the bits above it.
    digest.add(uint64_t{static_cast<uint16_t>(path.start.x)} | uint64_t{static_cast<uint16_t>(path.start.y)} << 16 |
               uint64_t{static_cast<uint16_t>(path.finish.x)} << 32 |
               uint64_t{static_cast<uint16_t>(path.finish.y)} << 48);
    // The length goes in ahead of the list, so the digest also tells where one wire's segments end
    // and the next values begin.
    digest.add(path.segments.size());
    for (const Segment& segment : path.segments)
        digest.add(uint64_t{segment.direction} | uint64_t{segment.length} << 8);
    add_allocation(digest, wire.value_index);
    digest.add(static_cast<uint64_t>(wire.word_size.amount));
    digest.add(static_cast<uint64_t>(wire.delay));
    // The three kinds and colours take a byte each, and the flags take bits 24 to 26. A new field
    // that the packers read has to be added here as well, or a change to it would leave the old
    // buffers in place.
    digest.add(uint64_t{wire.comp_kind} | uint64_t{wire.runtime_kind} << 8 | uint64_t{wire.color} << 16 |
               uint64_t{wire.critical_path} << 24 | uint64_t{wire.circular_dependency} << 25 |
               uint64_t{wire.reverse_flow} << 26);
}

struct WireCounts {
    uint32_t segments = 0;
    uint32_t wires = 0;
};

// Segments go first, because a wire that draws none must get no head records either. The heads
// take the segment total from before this wire: after a first wire of 3 drawn segments, the second
// wire's heads name record 3.
void push_wire(ByteString& segment_bytes, ByteString& head_bytes, WireCounts& counts, const Wire& wire,
               const Path& path, FlowReference flows) {
    uint32_t drawn = push_tbo_wire_segment(segment_bytes, wire, path, flows);
    if (drawn == 0) return;
    push_tbo_wire_head(head_bytes, path, counts.segments);
    counts.wires += 1;
    counts.segments += drawn;
}

}  // namespace

int8_t dir_gap(uint8_t a, uint8_t b) {
    // Masking with 7 wraps the difference into 0 to 7, and the upper half becomes negative.
    // Directions 0 and 7 give -7 & 7 = 1, directions 7 and 0 give 7 and so -1, and opposite
    // directions give -4 in either order.
    int gap = (int{a} - int{b}) & 7;
    return static_cast<int8_t>(gap >= 4 ? gap - 8 : gap);
}

uint32_t push_tbo_wire_segment(ByteString& bytes, const Wire& wire, const Path& path, FlowReference flows) {
    const auto state = static_cast<uint32_t>(get_state_index(wire.value_index, 0));
    const int16_t start_sum = end_point_sum(get_start(path));
    const int16_t finish_sum = end_point_sum(get_finish(path));
    const uint8_t flags = wire_flags(wire, path);
    // The room is taken once for exactly the records written below, and the writer then fills it
    // in sequence. The order and width of the put calls are the record layout.
    RecordWriter out = append_room(bytes, size_t{drawn_segment_count(path)} * WIRE_SEGMENT_RECORD_BYTES);
    int64_t straight = 0;
    int64_t total = 0;
    Point cell = get_start(path);
    const Segment* previous = nullptr;
    uint32_t count = 0;
    for (const Segment& segment : path.segments) {
        if (segment.length == 0) continue;
        count += 1;
        // Distance run diagonally before this segment. Segments of 3 straight, 2 diagonal and 4
        // straight get the pairs 0/0, 3/0 and 3/2 of straight and diagonal distance.
        const int64_t diagonal = total - straight;
        uint8_t turn = 0;
        if (previous != nullptr) {
            const int8_t gap = dir_gap(segment.direction, previous->direction);
            // The writer stands at the start of the new record, so one record back plus TURN_BYTE
            // is the previous segment's turn. That byte's high half receives the turn at its far
            // end, while its low half keeps the turn at its near end. Going from direction 0 to 1,
            // the gap is 1: the previous high half becomes 1 and this record's low half becomes -1
            // & 0x0F = 15. The first segment's low half and the last one's high half stay 0.
            uint8_t& previous_turn = *(out.at - WIRE_SEGMENT_RECORD_BYTES + TURN_BYTE);
            previous_turn = static_cast<uint8_t>((previous_turn & 0x0F) | ((gap & 0x0F) << 4));
            turn = static_cast<uint8_t>(-gap & 0x0F);
        }
        out.put(state);
        out.put(flows.forward);
        out.put(flows.backward);
        out.put(cell.x);
        out.put(cell.y);
        out.put(segment.length);
        out.put(segment.direction);
        out.put(turn);
        out.put(start_sum);
        out.put(finish_sum);
        out.put(static_cast<uint16_t>(straight));
        out.put(static_cast<uint16_t>(diagonal));
        out.put(static_cast<uint16_t>(wire.word_size.amount));
        out.put(wire.delay);
        out.put(wire.color);
        out.put(flags);
        // Directions count in steps of 45 degrees, so the even ones run along the grid axes. The
        // sums grow only after the record is written, because a record holds the distance up to
        // its own start.
        if (segment.direction % 2 == 0) straight += segment.length;
        total += segment.length;
        // Moves to the cell where the next segment starts; the remainder keeps the index inside
        // the table of eight directions.
        cell += DIRECTIONS[segment.direction % 8] * int64_t{segment.length};
        previous = &segment;
    }
    return count;
}

void push_tbo_wire_head(ByteString& bytes, const Path& path, uint32_t first_segment) {
    // Both records are written for every wire passed in, which is what lets head instance j find
    // its pair at 2j and 2j + 1.
    RecordWriter out = append_room(bytes, 2 * WIRE_HEAD_RECORD_BYTES);
    for (Point point : {get_start(path), get_finish(path)}) {
        out.put(first_segment);
        out.put(point.x);
        out.put(point.y);
    }
}

WireFlowTable pack_wire_flows(const ModelContext& model_ctx) {
    const std::vector<Wire>& wires = model_ctx.schematic.wires;
    WireFlowTable table;
    table.references.reserve(wires.size());
    for (const Wire& wire : wires) {
        // The starting reference for every wire, tombstones too, so that the index stays the wire
        // id. Wires without bus flows keep it and show their own value in one direction; the
        // blocks below overwrite it for the others.
        table.references.push_back(wire.reverse_flow ? FlowReference{EMPTY_FLOW_LIST, OWN_VALUE_FLOW_LIST}
                                                     : FlowReference{OWN_VALUE_FLOW_LIST, EMPTY_FLOW_LIST});
    }
    // Sorted by wire id, keeping the table's order within a wire, so that the blocks come out in ascending id
    // whatever the order of the bus-flow table.
    std::vector<FlowEntry> entries;
    for (const auto& [value, flows] : model_ctx.bus_flows) {
        const auto state = static_cast<uint32_t>(value.index.index);
        const auto width = static_cast<uint32_t>(static_cast<uint16_t>(value.word_size.amount));
        for (const WireFlow& flow : flows) {
            // The id indexes the references below, so entries that name no wire in the list are
            // dropped here.
            if (flow.wire_id >= 0 && static_cast<size_t>(flow.wire_id) < wires.size()) {
                entries.push_back({flow.wire_id, flow.reverse, state, width});
            }
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const FlowEntry& a, const FlowEntry& b) { return a.wire_id < b.wire_id; });
    // The two fixed lists: word 0 is a count of 0, and words 1 to 3 are a count of 1 with state 0
    // and width 0. Blocks for bus wires start at word 4.
    table.words = {0, 1, 0, 0};
    for (auto block = entries.begin(); block != entries.end();) {
        auto block_end =
            std::find_if(block, entries.end(), [&](const FlowEntry& entry) { return entry.wire_id != block->wire_id; });
        const auto start = static_cast<int32_t>(table.words.size());
        // A block is two lists back to back, forward then backward, each a count followed by state
        // and width pairs. One forward entry of state 5 and width 8 with no backward one gives the
        // words 1, 5, 8, 0.
        for (bool reverse : {false, true}) {
            const auto count_at = table.words.size();
            // The count is kept by index and raised in place, since a pointer to it could dangle
            // when the vector grows.
            table.words.push_back(0);
            for (auto entry = block; entry != block_end; ++entry) {
                if (entry->reverse != reverse) continue;
                table.words.push_back(entry->state);
                table.words.push_back(entry->width);
                ++table.words[count_at];
            }
        }
        const auto forward_entries = static_cast<int32_t>(table.words[static_cast<size_t>(start)]);
        // The backward list starts after the forward count and its pairs. In a first block at word
        // 4 with one forward entry, that is 4 + 1 + 2 = 7. Both lists exist even when empty, so
        // both indexes are valid.
        table.references[static_cast<size_t>(block->wire_id)] = {start, start + 1 + 2 * forward_entries};
        block = block_end;
    }
    return table;
}

bool upload_update_buffer(UpdateError& error, const Tbo& tbo, const void* bytes, size_t count) {
    // Checked before the cast below, which would otherwise cut a larger count down to its low 32
    // bits and upload only part of the data.
    const bool fits = count <= std::numeric_limits<uint32_t>::max();
    if (fits && tbo_clear_and_set_data(tbo, count == 0 ? nullptr : bytes, static_cast<uint32_t>(count)) == SUCCESS) {
        return true;
    }
    raise_update_error(error, "Failed to upload " + std::to_string(count) + " bytes to " + to_text(tbo));
    return false;
}

namespace {

void pack_wire_buffers(UpdateError& error, const TextureBufferGroup& buffers, WireBundle& bundle,
                       const ModelContext& model_ctx, const ClipboardCache& clipboard);

}  // namespace

// Walks the whole wire list, tombstones included, because flow references depend on a wire's place
// in it. A hidden clipboard adds only its visibility, so edits to it cause no repacking; once
// shown, its turn, offset and wires count as well.
uint64_t wire_buffers_digest(const ModelContext& model_ctx, const ClipboardCache& clipboard) {
    Digest digest;
    for (const Wire& wire : model_ctx.schematic.wires) add_packed_wire(digest, wire);
    digest.add(model_ctx.bus_flows.size());
    for (const auto& [value, flows] : model_ctx.bus_flows) {
        add_allocation(digest, value.index);
        digest.add(static_cast<uint64_t>(value.word_size.amount));
        digest.add(flows.size());
        for (const WireFlow& flow : flows)
            digest.add(static_cast<uint64_t>(flow.wire_id) << 1 | (flow.reverse ? 1 : 0));
    }
    digest.add(is_clipboard_visible(clipboard) ? 1 : 0);
    if (is_clipboard_visible(clipboard)) {
        digest.add(uint64_t{clipboard.rotation} | uint64_t{static_cast<uint16_t>(clipboard.offset.x)} << 8 |
                   uint64_t{static_cast<uint16_t>(clipboard.offset.y)} << 24);
        for (const Wire& wire : clipboard.wires) add_packed_wire(digest, wire);
    }
    return digest.value;
}

void update_tbo_wires(UpdateError& error, const TextureBufferGroup& buffers, WireBundle& bundle,
                      const ModelContext& model_ctx, const ClipboardCache& clipboard, PackedWires* packed) {
    if (error.raised) return;
    if (packed != nullptr) {
        const uint64_t digest = wire_buffers_digest(model_ctx, clipboard);
        if (packed->valid && packed->digest == digest) return;
        packed->valid = false;  // until the buffers hold the new bytes
        // The assignment that follows names only two members, so comments_valid and
        // comments_digest go back to their defaults after a repack. A failed pack leaves valid
        // false, and the next update packs again even for the same digest.
        pack_wire_buffers(error, buffers, bundle, model_ctx, clipboard);
        *packed = {!error.raised, digest};
        return;
    }
    pack_wire_buffers(error, buffers, bundle, model_ctx, clipboard);
}

namespace {

void pack_wire_buffers(UpdateError& error, const TextureBufferGroup& buffers, WireBundle& bundle,
                       const ModelContext& model_ctx, const ClipboardCache& clipboard) {
    // A model error (a turned preview path off the grid, a value without state) ends the update.
    run_update_step(error, "pack the wires", [&] {
        // Packed and uploaded ahead of the rest. If the upload is refused, the meshes still have
        // their earlier counts.
        const WireFlowTable flows = pack_wire_flows(model_ctx);
        if (!upload_update_buffer(error, buffers.wire_flows, flows.words.data(), flows.words.size() * sizeof(uint32_t)))
            return;

        // The counts are added from zero further down. An upload refused in between therefore
        // leaves these meshes without instances, rather than drawing from buffers that do not
        // belong together.
        clear_all_instance(*bundle.segment);
        clear_all_instance(*bundle.head);
        clear_all_instance(*bundle.head_bg);
        clear_all_instance(*bundle.drone);
        const std::vector<Wire>& wires = model_ctx.schematic.wires;
        const size_t clipboard_wires = is_clipboard_visible(clipboard) ? clipboard.wires.size() : 0;
        ByteString segment_bytes;
        ByteString head_bytes;
        segment_bytes.reserve(segment_count_hint(wires, clipboard) * WIRE_SEGMENT_RECORD_BYTES);
        head_bytes.reserve((wires.size() + clipboard_wires) * 2 * WIRE_HEAD_RECORD_BYTES);
        WireCounts counts;
        for (size_t i = 0; i < wires.size(); ++i) {
            // Tombstones are passed over but still use up an index, so i remains the wire id for
            // the flow references.
            if (!has_segments(wires[i])) continue;
            push_wire(segment_bytes, head_bytes, counts, wires[i], wires[i].path, flows.references[i]);
        }
        if (is_clipboard_visible(clipboard)) {
            for (const Wire& wire : clipboard.wires) {
                if (!has_segments(wire)) continue;
                // A turned and moved copy; the clipboard's own path is left alone. Records go on
                // from the schematic's counts, so the heads point past the board's segments.
                Path path = rotate_then_translate(wire.path, clipboard.rotation, clipboard.offset);
                push_wire(segment_bytes, head_bytes, counts, wire, path, CLIPBOARD_FLOW_REFERENCE);
            }
        }
        if (!upload_update_buffer(error, buffers.wire_segments, segment_bytes.data(), segment_bytes.size())) return;
        if (!upload_update_buffer(error, buffers.wire_heads, head_bytes.data(), head_bytes.size())) return;
        // Heads have one instance per wire, segments and drones one per segment record.
        increment_instance_count(*bundle.head, counts.wires);
        increment_instance_count(*bundle.head_bg, counts.wires);
        increment_instance_count(*bundle.segment, counts.segments);
        increment_instance_count(*bundle.drone, counts.segments);
        // After the counts, which the boxes must match: the engine then leaves out the runs off screen.
        const std::vector<float> segment_runs = wire_segment_run_boxes(segment_bytes);
        const std::vector<float> head_runs = wire_head_run_boxes(head_bytes);
        set_cull_boxes(bundle.segment->mesh, segment_runs);
        set_cull_boxes(bundle.drone->mesh, segment_runs);
        set_cull_boxes(bundle.head->mesh, head_runs);
        set_cull_boxes(bundle.head_bg->mesh, head_runs);
        update_tbo_wire_short_circuit(error, buffers.wire_short_circuits, model_ctx, clipboard);
    });
}

}  // namespace

// Also usable by itself when only runtime kinds have changed, as long as the segment records were
// packed from the same wires and clipboard. With wires of 2 and 1 drawn segments and the second in
// short circuit, the bytes are 0, 0, 1.
void update_tbo_wire_short_circuit(UpdateError& error, const Tbo& short_circuits, const ModelContext& model_ctx,
                                   const ClipboardCache& clipboard) {
    if (error.raised) return;
    ByteString bytes;
    for (const Wire& wire : model_ctx.schematic.wires) {
        if (has_segments(wire)) push_short_circuit_bytes(bytes, wire, false);
    }
    if (is_clipboard_visible(clipboard)) {
        for (const Wire& wire : clipboard.wires) {
            // The unturned path will do here, since only the number of drawn segments is taken
            // from it.
            if (has_segments(wire)) push_short_circuit_bytes(bytes, wire, true);
        }
    }
    // Uploaded even when empty, so that bytes from an earlier board do not remain. The result can
    // be ignored because a refusal raises the error flag.
    upload_update_buffer(error, short_circuits, bytes.data(), bytes.size());
}

}  // namespace korvella
