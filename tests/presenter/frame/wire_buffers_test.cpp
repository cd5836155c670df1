// The wire texture buffers and the wire meshes' counts, packed from a model and read back from the fake
// engine: the record layouts the wire shaders decode, the flow lists, the clipboard's wires and the failures.
#include "presenter/frame/wire_buffers.hpp"

#include <gtest/gtest.h>

#include "presenter/drawing/meshes/texture_buffer_mesh_fixture.hpp"
#include "presenter/frame/update_test_support.hpp"

namespace korvella {
namespace {

using WireBuffersTest = UpdatePassTestBase;

// A wire with a start point but no segments. It keeps its place in the list, so later wires keep
// their ids, but it adds no record to any buffer.
Wire tombstone() {
    Wire wire;
    wire.path = empty_path({5, 5});
    return wire;
}

TEST_F(WireBuffersTest, AnEmptyBoardUploadsOnlyTheFlowHeaderAndCountsNothing) {
    update_tbo_wires(error, buffers, bundle, {}, {});
    // Four little-endian words, 0, 1, 0, 0. A reference to word 0 finds a count of 0, the empty
    // list; a reference to word 1 finds a count of 1 and one entry of zeros, which stands for the
    // wire's own value.
    EXPECT_EQ(tbo_bytes(tbos.wire_flows), (std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(tbo_bytes(tbos.wire_segments).empty());
    EXPECT_TRUE(tbo_bytes(tbos.wire_heads).empty());
    EXPECT_TRUE(tbo_bytes(tbos.wire_short_circuits).empty());
    EXPECT_EQ(segments.instance_count + drones.instance_count + heads.instance_count + head_backgrounds.instance_count,
              0u);
    EXPECT_FALSE(error.raised);
}

TEST_F(WireBuffersTest, ASegmentRecordCarriesEveryFieldOfItsWireInTheShadersLayout) {
    Wire wire = wire_along({-3, 2}, {{0, 3}, {1, 2}, {2, 4}});
    wire.value_index = Allocation{0x1'0000'0123, Bytes{2}, true};  // the low 32 bits are sent
    // Only the low 16 bits fit the record, so 0x10 is expected back.
    wire.word_size = Bits{0x1'0010};
    wire.delay = -7;
    wire.color = 9;
    wire.comp_kind = wck_bus;
    wire.critical_path = true;
    wire.circular_dependency = true;
    ModelContext model;
    model.schematic.wires = {wire};
    update_tbo_wires(error, buffers, bundle, model, {});
    std::vector<uint8_t> bytes = tbo_bytes(tbos.wire_segments);
    ASSERT_EQ(bytes.size(), 3 * WIRE_SEGMENT_RECORD_BYTES);
    // Start (-3, 2): sum 5; finish (-3 + 3 + 2, 2 + 2 + 4) = (2, 8): sum 10.
    EXPECT_EQ(segment_record(bytes, 0), (SegmentRecord{0x123, 1, 0, {-3, 2}, 3, 0, 0x10, 5, 10, 0, 0, 0x10, -7, 9, 7}));
    // The cell is the segment's own start, (-3 + 3, 2) = (0, 2). Turn 0x1F is +1 on to direction 2
    // and -1 back to direction 0. The 3 is the straight length already covered.
    EXPECT_EQ(segment_record(bytes, 1), (SegmentRecord{0x123, 1, 0, {0, 2}, 2, 1, 0x1F, 5, 10, 3, 0, 0x10, -7, 9, 7}));
    // One diagonal of 2 leads from (0, 2) to (2, 4), so diagonal is now 2 while straight stays 3.
    // Nothing follows, so the high nibble of the turn is 0.
    EXPECT_EQ(segment_record(bytes, 2), (SegmentRecord{0x123, 1, 0, {2, 4}, 4, 2, 0x0F, 5, 10, 3, 2, 0x10, -7, 9, 7}));
}

// After the counts the meshes get the boxes of their runs of records, the drones the segments' and the
// backings the heads'.
TEST_F(WireBuffersTest, TheWireMeshesGetTheBoxesOfTheirRunsAfterTheirCounts) {
    ModelContext model;
    model.schematic.wires = {wire_along({-3, 2}, {{0, 3}, {1, 2}}), tombstone(), wire_along({300, 0}, {{2, 4}})};
    update_tbo_wires(error, buffers, bundle, model, {});
    // Left, top, right, bottom of the one run that holds all the records. The drawn points span x
    // -3 to 300 and y 0 to 4, and the box is one cell wider on each side. The tombstone's (5, 5)
    // would have pushed the bottom to 6.
    const std::vector<float> segment_runs = {-4.0f, -1.0f, 301.0f, 5.0f};
    // The same span, with a margin of half a cell for the heads.
    const std::vector<float> head_runs = {-3.5f, -0.5f, 300.5f, 4.5f};
    EXPECT_EQ(fake_mesh(segments.mesh.id)->cull_boxes, segment_runs);
    EXPECT_EQ(fake_mesh(drones.mesh.id)->cull_boxes, segment_runs);
    EXPECT_EQ(fake_mesh(heads.mesh.id)->cull_boxes, head_runs);
    EXPECT_EQ(fake_mesh(head_backgrounds.mesh.id)->cull_boxes, head_runs);
}

// Segments laid from the origin and the turn byte expected for each of them, in order.
struct TurnCase {
    const char* name;
    std::vector<Segment> segments;
    std::vector<uint8_t> turns;
};

// At a joint the two nibbles are negatives of each other. For 0 then 4, the turn on is -4, nibble
// C, and the turn back is +4, nibble 4. In 0, 2, 0 the middle segment has -2 on both sides, which
// gives 0xEE.
const TurnCase TURN_CASES[] = {
    {"one straight segment", {{0, 4}}, {0x00}},
    {"0 then 1", {{0, 2}, {1, 2}}, {0x10, 0x0F}},
    {"0 then 4: -4 on, 4 back", {{0, 2}, {4, 2}}, {0xC0, 0x04}},
    {"0 then 7", {{0, 2}, {7, 2}}, {0xF0, 0x01}},
    {"0 then 2 then 0", {{0, 1}, {2, 1}, {0, 1}}, {0x20, 0xEE, 0x02}},
};

TEST_F(WireBuffersTest, TurnBytesHoldTheTurnBackInTheLowNibbleAndOnInTheHigh) {
    for (const TurnCase& c : TURN_CASES) {
        SCOPED_TRACE(c.name);
        ByteString bytes;
        // Packs into a plain byte string without any upload. The return value is the number of
        // records added, and the assertion keeps the loop from reading past them.
        ASSERT_EQ(push_tbo_wire_segment(bytes, wire_along({0, 0}, c.segments), new_path({0, 0}, c.segments), {}),
                  c.turns.size());
        for (size_t k = 0; k < c.turns.size(); ++k) EXPECT_EQ(segment_record(bytes, k).turn, c.turns[k]) << k;
    }
}

// The first argument is the later direction. Differences wrap modulo 8 into -4 to 3, so 7 - 0
// becomes -1, and a reversal is -4 whichever way it is taken.
TEST_F(WireBuffersTest, DirGapIsTheDifferenceAsASignedThreeBitNumber) {
    EXPECT_EQ(dir_gap(1, 0), 1);
    EXPECT_EQ(dir_gap(4, 0), -4);
    EXPECT_EQ(dir_gap(0, 4), -4);
    EXPECT_EQ(dir_gap(0, 1), -1);
    EXPECT_EQ(dir_gap(7, 0), -1);
    EXPECT_EQ(dir_gap(3, 0), 3);
}

TEST_F(WireBuffersTest, FlowReferencesNameTheOwnValueListTheReversedOneOrNoneForTheClipboard) {
    Wire forward = wire_along({0, 0}, {{0, 2}});
    Wire reversed = wire_along({0, 1}, {{0, 2}});
    reversed.reverse_flow = true;
    ModelContext model;
    model.schematic.wires = {forward, reversed};
    ClipboardCache clipboard;
    clipboard.wires = {forward};
    clipboard.visible = true;
    update_tbo_wires(error, buffers, bundle, model, clipboard);
    std::vector<uint8_t> bytes = tbo_bytes(tbos.wire_segments);
    ASSERT_EQ(bytes.size(), 3 * WIRE_SEGMENT_RECORD_BYTES);
    // Bytes 4 to 11 of a 40-byte record hold forward and backward, so the next records' pairs
    // start at 44 and 84. The reversed wire has the same two lists in swapped places.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 12),
              (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 44, bytes.begin() + 52),
              (std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0, 0}));
    // Eight bytes of 0xFF are -1 in both references: a clipboard wire names no list.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 84, bytes.begin() + 92), std::vector<uint8_t>(8, 0xFF));
}

TEST_F(WireBuffersTest, BusWiresGetTheirFlowBlocksInAscendingIdAndATombstoneKeepsTheLaterIndexes) {
    Wire bus = wire_along({0, 0}, {{0, 2}});
    bus.comp_kind = wck_bus;
    ModelContext model;
    model.schematic.wires = {bus, tombstone(), bus, bus};
    // Wire 3 is listed under the first value, wire 2 forward under one and backward under the other; wire 9
    // is no wire of the list and gets no block.
    model.bus_flows[{Allocation{500, Bytes{1}, true}, Bits{8}}] = {{false, 3}, {false, 2}, {false, 9}};
    // The state index is cut to its low 32 bits, 0x700, and the word size to its low 16, 0x10, as
    // in the segment records.
    model.bus_flows[{Allocation{0x1'0000'0700, Bytes{2}, true}, Bits{0x1'0010}}] = {{true, 2}};
    update_tbo_wires(error, buffers, bundle, model, {});
    // A block is a forward list and then a backward list, each a count followed by a state index
    // and word size per entry. Wire 2 comes before wire 3 although the flow list names 3 first.
    EXPECT_EQ(words_of(tbo_bytes(tbos.wire_flows)),
              (std::vector<uint32_t>{0, 1, 0, 0,                 // header
                                     1, 500, 8, 1, 0x700, 0x10,  // wire 2: forward, then backward
                                     1, 500, 8, 0}));            // wire 3
    std::vector<uint8_t> bytes = tbo_bytes(tbos.wire_segments);
    ASSERT_EQ(bytes.size(), 3 * WIRE_SEGMENT_RECORD_BYTES);
    // Wire 0 is a bus that no flow names, so it falls back on the own-value list in the header.
    EXPECT_EQ(segment_record(bytes, 0).forward, 1);
    // Record 1 belongs to wire 2, as the tombstone has none. Its forward list starts at word 4,
    // right after the header, and takes three words, which puts the backward list at 7.
    EXPECT_EQ(segment_record(bytes, 1).forward, 4);
    EXPECT_EQ(segment_record(bytes, 1).backward, 7);
    EXPECT_EQ(segment_record(bytes, 2).forward, 10);
    // Word 13 holds the count 0: an empty backward list inside a block still takes its one word.
    EXPECT_EQ(segment_record(bytes, 2).backward, 13);
}

TEST_F(WireBuffersTest, HeadsNameTheirWiresFirstSegmentAndTheMeshesCountDrawnWiresAndSegments) {
    ModelContext model;
    model.schematic.wires = {wire_along({0, 0}, {{0, 2}, {2, 2}}), tombstone(), wire_along({0, 5}, {{0, 1}}),
                             wire_along({0, 9}, {{0, 3}, {6, 1}, {0, 1}})};
    update_tbo_wires(error, buffers, bundle, model, {});
    // First segments count the records before a wire: 0, then 2 after the two-segment wire, then
    // 3. The last wire runs from (0, 9) to (3, 9), up to (3, 8) and on to (4, 8).
    EXPECT_EQ(head_records(tbo_bytes(tbos.wire_heads)),
              (std::vector<HeadRecord>{{0, {0, 0}}, {0, {2, 2}}, {2, {0, 5}}, {2, {1, 5}}, {3, {0, 9}}, {3, {4, 8}}}));
    EXPECT_EQ(shape(segments).count, 6u);
    EXPECT_EQ(shape(drones).count, 6u);
    // The head meshes draw two instances, start and finish, per wire.
    EXPECT_EQ(shape(heads).count, 6u);
    EXPECT_EQ(shape(head_backgrounds).count, 6u);
}

TEST_F(WireBuffersTest, ClipboardWiresAreDrawnOnTheirTurnedAndMovedPathsAfterTheBoardsOnlyWhileShown) {
    ModelContext model;
    model.schematic.wires = {wire_along({0, 0}, {{0, 1}})};
    ClipboardCache clipboard;
    clipboard.wires = {wire_along({1, 0}, {{0, 2}, {2, 1}}), tombstone()};
    clipboard.offset = {10, 20};
    clipboard.rotation = 1;
    update_tbo_wires(error, buffers, bundle, model, clipboard);
    // The clipboard is filled but not visible, so only the board's single segment is packed.
    EXPECT_EQ(tbo_bytes(tbos.wire_segments).size(), WIRE_SEGMENT_RECORD_BYTES);

    clipboard.visible = true;
    update_tbo_wires(error, buffers, bundle, model, clipboard);
    std::vector<uint8_t> bytes = tbo_bytes(tbos.wire_segments);
    ASSERT_EQ(bytes.size(), 3 * WIRE_SEGMENT_RECORD_BYTES);
    // A quarter turn takes (1, 0) to (0, 1) and direction 0 to 2; the finish (3, 1) goes to (-1, 3).
    SegmentRecord first = segment_record(bytes, 1);
    // The turn comes first and the offset second: (1, 0) turns to (0, 1), and adding (10, 20)
    // gives (10, 21).
    EXPECT_EQ(first.cell, (Point{10, 21}));
    EXPECT_EQ(first.direction, 2);
    EXPECT_EQ(first.start_sum, 31);
    // The finish (-1, 3) moves to (9, 23), so the sum is 32. The sums use the path as drawn, not
    // as stored.
    EXPECT_EQ(first.finish_sum, 32);
    EXPECT_EQ(segment_record(bytes, 2).cell, (Point{10, 23}));
    EXPECT_EQ(segment_record(bytes, 2).direction, 4);
    // The clipboard's heads name segment 1, because its records carry on from the board's in the
    // same buffer.
    EXPECT_EQ(head_records(tbo_bytes(tbos.wire_heads)),
              (std::vector<HeadRecord>{{0, {0, 0}}, {0, {1, 0}}, {1, {10, 21}}, {1, {9, 23}}}));
}

TEST_F(WireBuffersTest, ShortCircuitsMarkEverySegmentOfABoardWireAndNoneOfAClipboardWire) {
    Wire shorted = wire_along({0, 0}, {{0, 1}, {2, 1}, {0, 1}});
    shorted.runtime_kind = r_short_circuit;
    ModelContext model;
    model.schematic.wires = {shorted, tombstone(), wire_along({0, 4}, {{0, 1}})};
    ClipboardCache clipboard;
    clipboard.wires = {shorted};
    clipboard.visible = true;
    update_tbo_wires(error, buffers, bundle, model, clipboard);
    // One byte per segment record: three for the shorted wire, one for the last board wire and
    // three zeros for the clipboard copy, which is marked as shorted too but is never flagged.
    EXPECT_EQ(tbo_bytes(tbos.wire_short_circuits), (std::vector<uint8_t>{1, 1, 1, 0, 0, 0, 0}));

    model.schematic.wires[0].runtime_kind = r_normal;
    // Sends this buffer alone again. The clipboard passed is a default one that is not shown, so
    // four bytes remain, all clear now.
    update_tbo_wire_short_circuit(error, tbos.wire_short_circuits, model, {});
    EXPECT_EQ(tbo_bytes(tbos.wire_short_circuits), (std::vector<uint8_t>{0, 0, 0, 0}));
}

// Segments of length 0 (never made by the editor, but possible in a damaged file) draw nothing: they get no
// record and no short-circuit byte, and a wire of nothing else gets no head records, so instance i still
// stands for record i and byte i.
TEST_F(WireBuffersTest, ZeroLengthSegmentsKeepRecordsBytesAndInstancesAligned) {
    // The zero-length segment lies between directions 0 and 1 and has a direction of its own, 4,
    // that would show in the turns if it were counted.
    Wire gapped = wire_along({0, 0}, {{0, 2}, {4, 0}, {1, 1}});
    gapped.runtime_kind = r_short_circuit;
    Wire empty = wire_along({3, 3}, {{0, 0}});
    ModelContext model;
    model.schematic.wires = {gapped, empty, wire_along({0, 7}, {{0, 1}})};
    update_tbo_wires(error, buffers, bundle, model, {});
    std::vector<uint8_t> bytes = tbo_bytes(tbos.wire_segments);
    ASSERT_EQ(bytes.size(), 3 * WIRE_SEGMENT_RECORD_BYTES);
    // Turn on is 1 - 0 = +1. Measured against the gap's direction 4 it would be -4, and the byte
    // 0xC0.
    EXPECT_EQ(segment_record(bytes, 0).turn, 0x10);  // the gap does not count as the previous segment
    EXPECT_EQ(segment_record(bytes, 1).turn, 0x0F);
    EXPECT_EQ(segment_record(bytes, 1).cell, (Point{2, 0}));
    EXPECT_EQ(tbo_bytes(tbos.wire_short_circuits), (std::vector<uint8_t>{1, 1, 0}));
    // The wire at (3, 3) leaves no heads, and the last wire's first segment is 2, since the gapped
    // wire has two records and not three.
    EXPECT_EQ(head_records(tbo_bytes(tbos.wire_heads)),
              (std::vector<HeadRecord>{{0, {0, 0}}, {0, {3, 1}}, {2, {0, 7}}, {2, {1, 7}}}));
    EXPECT_EQ(shape(segments).count, 3u);
    EXPECT_EQ(shape(heads).count, 4u);
}

TEST_F(WireBuffersTest, EndPointSumsBeyondSixteenBitsSaturate) {
    Wire far = wire_along({-32768, -32768}, {{0, 1}});
    ByteString bytes;
    push_tbo_wire_segment(bytes, far, far.path, {});
    // The sums are -65536 and -65535, which do not fit 16 bits; plain truncation would store 0 and
    // 1.
    EXPECT_EQ(segment_record(bytes, 0).start_sum, 32767);
    EXPECT_EQ(segment_record(bytes, 0).finish_sum, 32767);
}

TEST_F(WireBuffersTest, ARefusedUploadIsLoggedAndRaisesTheErrorBeforeTheCountsChange) {
    ModelContext model;
    model.schematic.wires = {wire_along({0, 0}, {{0, 1}})};
    update_tbo_wires(error, buffers, bundle, model, {});
    ASSERT_EQ(segments.instance_count, 1u);
    // From here on each upload through the fake engine fails, while the first update's counts
    // stand.
    engine.platform.engine.tbo_clear_and_set_data = [](uint32_t, const void*, uint32_t, int32_t) { return FAIL; };
    std::string log = logged([&] { update_tbo_wires(error, buffers, bundle, model, {}); });
    // rfind from position 0 tests for a prefix. Sixteen bytes is the size of the flow header, but
    // also of one wire's two head records.
    EXPECT_EQ(log.rfind("Failed to upload 16 bytes to ", 0), 0u) << log;
    EXPECT_TRUE(error.raised);
    EXPECT_EQ(segments.instance_count, 1u);
    // The pending error ends every later step at once.
    EXPECT_EQ(logged([&] { update_tbo_wire_short_circuit(error, tbos.wire_short_circuits, model, {}); }), "");
}

TEST_F(WireBuffersTest, AClipboardWireTurnedOffTheGridRaisesTheErrorInsteadOfLeavingThePass) {
    ClipboardCache clipboard;
    // A quarter turn takes (x, y) to (-y, x), so y = -32768 would need x = 32768, one more than a
    // 16-bit coordinate holds.
    clipboard.wires = {wire_along({0, -32768}, {{0, 1}})};
    clipboard.rotation = 1;
    clipboard.visible = true;
    // What goes wrong while packing must come out through error, since the callers of a pass check
    // error.raised and catch nothing.
    logged([&] { EXPECT_NO_THROW(update_tbo_wires(error, buffers, bundle, {}, clipboard)); });  // its line is logged
    EXPECT_TRUE(error.raised);
    EXPECT_EQ(error.message.rfind("Failed to pack the wires: ", 0), 0u) << error.message;
}

}  // namespace
}  // namespace korvella
