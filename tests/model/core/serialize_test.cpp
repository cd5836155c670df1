/*
 * Pins the bytes the add_ writers produce and checks that the get_ readers undo them. Writers
 * append to a ByteString; readers take a position by reference and move it past what they used.
 * The data carries no type marks, so reads must follow the order of the writes with one position
 * carried through. Tables of named cases drive the layouts, the failed fixed-width reads and the
 * refused writes.
 */
#include "model/core/serialize.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "model/core/errors.hpp"

namespace korvella {
namespace {

// The function pointer takes only lambdas without captures, so each case holds its input in its
// own body. The expected bytes are those the writer adds, not the whole buffer.
struct WriteCase {
    const char* name;
    void (*write)(ByteString& out);
    ByteString expected;
};

// Numbers go low byte first. A list starts with its item count, 16 bits wide except for
// long_seq_u8, which uses 32. A path is its start point, then 16-bit words with the direction in
// the top 3 bits and the length in the low 13, then a zero word: {2, 5} gives 2 * 8192 + 5 =
// 0x4005, stored as 05 40. The finish is not stored.
const WriteCase WRITE_CASES[] = {
    {"u8", [](ByteString& out) { add_u8(out, 0xAB); }, {0xAB}},
    {"i8", [](ByteString& out) { add_i8(out, -128); }, {0x80}},
    {"bool true", [](ByteString& out) { add_bool(out, true); }, {0x01}},
    {"bool false", [](ByteString& out) { add_bool(out, false); }, {0x00}},
    {"u16", [](ByteString& out) { add_u16(out, 0x1234); }, {0x34, 0x12}},
    {"i16", [](ByteString& out) { add_i16(out, -2); }, {0xFE, 0xFF}},
    {"u32", [](ByteString& out) { add_u32(out, 1); }, {0x01, 0x00, 0x00, 0x00}},
    {"u64", [](ByteString& out) { add_u64(out, 0x0102030405060708); },
     {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
    {"i64", [](ByteString& out) { add_i64(out, -2); }, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"empty string", [](ByteString& out) { add_string(out, ""); }, {0x00, 0x00}},
    {"string", [](ByteString& out) { add_string(out, "abc"); }, {0x03, 0x00, 0x61, 0x62, 0x63}},
    {"seq_u8", [](ByteString& out) { add_seq_u8(out, {1, 2}); }, {0x02, 0x00, 0x01, 0x02}},
    {"long_seq_u8", [](ByteString& out) { add_long_seq_u8(out, {9}); }, {0x01, 0x00, 0x00, 0x00, 0x09}},
    {"seq_int", [](ByteString& out) { add_seq_int(out, {-2}); },
     {0x01, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"point", [](ByteString& out) { add_point(out, p(-1, 2)); }, {0xFF, 0xFF, 0x02, 0x00}},
    {"bits", [](ByteString& out) { add_bits(out, bits(8)); }, {0x08, 0, 0, 0, 0, 0, 0, 0}},
    {"bytes", [](ByteString& out) { add_bytes(out, bytes(-1)); }, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"init_data", [](ByteString& out) { add_init_data(out, ini_persistent); }, {0x05}},
    {"sync_state", [](ByteString& out) { add_sync_state(out, ss_changed); }, {0x02}},
    {"component_kind", [](ByteString& out) { add_component_kind(out, com_ram); }, {0x76, 0x00}},
    {"path", [](ByteString& out) { add_path(out, new_path(p(3, 4), {{2, 5}, {7, 1}})); },
     {0x03, 0x00, 0x04, 0x00, 0x05, 0x40, 0x01, 0xE0, 0x00, 0x00}},
    {"tombstone path", [](ByteString& out) { add_path(out, INVALID_PATH); }, {0x00, 0x80, 0x00, 0x00, 0x00, 0x00}},
    // 10,000 cells do not fit 13 bits: 8,191 then 1,809 in the same direction.
    {"long segment", [](ByteString& out) { add_path(out, new_path(p(0, 0), {{2, 10000}})); },
     {0x00, 0x00, 0x00, 0x00, 0xFF, 0x5F, 0x11, 0x47, 0x00, 0x00}},
    // An empty segment's word would end the list and lose the segment after it.
    {"empty segment", [](ByteString& out) { add_path(out, Path{{0, 0}, {2, 1}, {{0, 2}, {1, 0}, {2, 1}}}); },
     {0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0x40, 0x00, 0x00}},
};

TEST(CodecWrite, ByteLayouts) {
    for (const WriteCase& c : WRITE_CASES) {
        SCOPED_TRACE(c.name);
        ByteString out{0xEE};  // writers append after what is there
        c.write(out);
        // The marker byte has to survive in front, so a writer that clears or overwrites the
        // buffer fails even if its own bytes are right.
        ByteString expected{0xEE};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(out, expected);
    }
}

TEST(CodecRead, ReadsBackEveryValue) {
    ByteString data{};
    add_u8(data, 200);
    add_i8(data, -5);
    add_u16(data, 0xBEEF);
    add_i16(data, -32768);
    add_u32(data, 0xDEADBEEF);
    add_u64(data, std::numeric_limits<uint64_t>::max());
    add_i64(data, std::numeric_limits<int64_t>::min());
    // The explicit length keeps the zero byte inside the text; built from the bare literal, the
    // string would stop after "a".
    add_string(data, std::string("a\0b", 3));
    add_seq_u8(data, {});
    add_long_seq_u8(data, {7, 8, 9});
    add_seq_int(data, {1, -1});
    add_point(data, p(-300, 7));
    add_bits(data, bits(64));
    add_bytes(data, bytes(4096));
    add_init_data(data, ini_hex_editor);
    add_sync_state(data, ss_uploaded);
    add_u8(data, 0x80);  // any non-zero byte is true

    int64_t pos = 0;
    EXPECT_EQ(get_u8(data, pos), 200);
    EXPECT_EQ(get_i8(data, pos), -5);
    EXPECT_EQ(get_u16(data, pos), 0xBEEF);
    EXPECT_EQ(get_i16(data, pos), -32768);
    EXPECT_EQ(get_u32(data, pos), 0xDEADBEEF);
    EXPECT_EQ(get_u64(data, pos), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(get_i64(data, pos), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(get_string(data, pos), std::string("a\0b", 3));
    EXPECT_EQ(get_seq_u8(data, pos), ByteString{});
    EXPECT_EQ(get_long_seq_u8(data, pos), (ByteString{7, 8, 9}));
    EXPECT_EQ(get_seq_int(data, pos), (std::vector<int64_t>{1, -1}));
    EXPECT_EQ(get_point(data, pos), p(-300, 7));
    EXPECT_EQ(get_bits(data, pos), bits(64));
    EXPECT_EQ(get_bytes(data, pos), bytes(4096));
    EXPECT_EQ(get_init_data(data, pos), ini_hex_editor);
    EXPECT_EQ(get_sync_state(data, pos), ss_uploaded);
    EXPECT_TRUE(get_bool(data, pos));
    // The writes add up to 81 bytes; ending exactly there shows that the last reader, too, took
    // neither too few nor too many.
    EXPECT_EQ(pos, static_cast<int64_t>(data.size()));
}

// pos_after is where a failed read must leave the position: unchanged for a single number, past
// the parts already read for a compound value.
struct BoundsCase {
    const char* name;
    void (*read)(const ByteString& data, int64_t& pos);
    int64_t pos;
    int64_t pos_after;
};

const ByteString FOUR_BYTES{1, 2, 3, 4};

// Valid indexes are 0 to 3, so a u16 at 3 and a u32 at 1 each lack one byte. At the highest
// position, adding the width 8 would overflow, so a bounds check cannot rely on that sum.
const BoundsCase BOUNDS_CASES[] = {
    {"u16 one byte before the end", [](const ByteString& d, int64_t& pos) { get_u16(d, pos); }, 3, 3},
    {"u32 one byte short", [](const ByteString& d, int64_t& pos) { get_u32(d, pos); }, 1, 1},
    {"u64 longer than the data", [](const ByteString& d, int64_t& pos) { get_u64(d, pos); }, 0, 0},
    {"u8 at the end", [](const ByteString& d, int64_t& pos) { get_u8(d, pos); }, 4, 4},
    {"u8 past the end", [](const ByteString& d, int64_t& pos) { get_u8(d, pos); }, 100, 100},
    {"negative position", [](const ByteString& d, int64_t& pos) { get_u8(d, pos); }, -1, -1},
    {"lowest position", [](const ByteString& d, int64_t& pos) { get_u16(d, pos); },
     std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min()},
    {"highest position", [](const ByteString& d, int64_t& pos) { get_u64(d, pos); },
     std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max()},
    {"point", [](const ByteString& d, int64_t& pos) { get_point(d, pos); }, 1, 3},  // x was read before y failed
    {"string count", [](const ByteString& d, int64_t& pos) { get_string(d, pos); }, 3, 3},
};

TEST(CodecRead, FixedWidthPastTheEndLeavesThePosition) {
    for (const BoundsCase& c : BOUNDS_CASES) {
        SCOPED_TRACE(c.name);
        int64_t pos = c.pos;
        EXPECT_THROW(c.read(FOUR_BYTES, pos), IndexError);
        EXPECT_EQ(pos, c.pos_after);
    }
}

// List readers consume the count, then items until one does not fit, and do not step back: 2 count
// bytes and 2 letters leave the position at 4, although the count promised 5.
TEST(CodecRead, ListRunningPastTheEndStopsAtTheEnd) {
    ByteString short_text{0x05, 0x00, 'a', 'b'};
    int64_t pos = 0;
    EXPECT_THROW(get_string(short_text, pos), IndexError);
    EXPECT_EQ(pos, 4);

    // The count is 4,294,967,295; taken as a signed 32-bit number it would be -1 and no item would
    // seem to be missing.
    ByteString short_long_list{0xFF, 0xFF, 0xFF, 0xFF, 1};
    pos = 0;
    EXPECT_THROW(get_long_seq_u8(short_long_list, pos), IndexError);
    EXPECT_EQ(pos, 5);

    ByteString short_ints{};
    add_u16(short_ints, 2);
    add_i64(short_ints, 42);
    short_ints.insert(short_ints.end(), {1, 2, 3});
    pos = 0;
    EXPECT_THROW(get_seq_int(short_ints, pos), IndexError);
    EXPECT_EQ(pos, 10);  // the whole first entry was read, the torn second was not
}

// The byte is consumed before its range is checked, so a RangeError still moves the position on,
// unlike an IndexError on a single number. For get_init_data 5 is accepted and 6 refused, for
// get_sync_state 2 and 3.
TEST(CodecRead, EnumerationsOutOfRange) {
    ByteString data{5, 6, 2, 3};
    int64_t pos = 0;
    EXPECT_EQ(get_init_data(data, pos), ini_persistent);
    EXPECT_THROW(get_init_data(data, pos), RangeError);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(get_sync_state(data, pos), ss_changed);
    EXPECT_THROW(get_sync_state(data, pos), RangeError);
    EXPECT_EQ(pos, 4);
}

// A zero length ends the list, not only a zero word: 0x2000 has direction 1 and length 0. Position
// 8 is 4 bytes of start plus two words, so the trailing 05 00 stays unread. The finish comes from
// walking: 3 cells in direction 0 from (1, 2) reach (4, 2).
TEST(CodecPath, WordWithoutLengthEndsTheList) {
    ByteString data{0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x00, 0x20, 0x05, 0x00};
    int64_t pos = 0;
    EXPECT_EQ(get_path(data, pos), (Path{{1, 2}, {4, 2}, {{0, 3}}}));
    EXPECT_EQ(pos, 8);

    ByteString unterminated{0x00, 0x00, 0x00, 0x00, 0x01, 0x00};
    pos = 0;
    EXPECT_THROW(get_path(unterminated, pos), IndexError);
}

// With no finish on the wire the reader can only walk the segments, so the target (5, 5) is lost
// and the path ends one cell from its start.
TEST(CodecPath, TeleportComesBackWalked) {
    ByteString data{};
    add_path(data, teleport_path(p(0, 0), p(5, 5)));
    int64_t pos = 0;
    EXPECT_EQ(get_path(data, pos), (Path{{0, 0}, {1, 0}, {{0, 1}}}));
}

// Long segments come back as several but the wire keeps its cells and finish.
TEST(CodecPath, LongSegmentsRoundTrip) {
    // One word holds at most 8,191 cells, so 8,192 is the first length that needs two. 65,535
    // splits into eight runs of 8,191 and one of 7.
    Path wire = new_path(p(-100, 50), {{0, 20000}, {3, 8191}, {6, 8192}, {1, 65535}});
    ByteString data{};
    add_path(data, wire);
    int64_t pos = 0;
    Path back = get_path(data, pos);
    EXPECT_EQ(pos, static_cast<int64_t>(data.size()));
    EXPECT_EQ(back.start, wire.start);
    EXPECT_EQ(back.finish, wire.finish);
    EXPECT_EQ(length(back), length(wire));
    EXPECT_EQ(back.segments, (std::vector<Segment>{{0, 8191}, {0, 8191}, {0, 3618}, {3, 8191}, {6, 8191}, {6, 1},
                                                   {1, 8191}, {1, 8191}, {1, 8191}, {1, 8191}, {1, 8191}, {1, 8191},
                                                   {1, 8191}, {1, 8191}, {1, 7}}));
}

struct RefusalCase {
    const char* name;
    void (*write)(ByteString& out);
};

// These three store a 16-bit count. 65,536 is one more than it can hold and would wrap to 0, which
// reads back as an empty list.
const RefusalCase REFUSAL_CASES[] = {
    {"text", [](ByteString& out) { add_string(out, std::string(65536, 'x')); }},
    {"byte list", [](ByteString& out) { add_seq_u8(out, ByteString(65536, 1)); }},
    {"integer list", [](ByteString& out) { add_seq_int(out, std::vector<int64_t>(65536, 1)); }},
};

TEST(CodecLimits, WritersRefuseWhatTheyCannotStore) {
    for (const RefusalCase& c : REFUSAL_CASES) {
        SCOPED_TRACE(c.name);
        ByteString out{0xEE};
        EXPECT_THROW(c.write(out), RangeError);
        EXPECT_EQ(out, ByteString{0xEE});  // nothing half-written
    }
}

// 65,535 fills the 16-bit count completely. The final position is 2 + 65,535 bytes of text plus 2
// + 65,535 * 8 bytes of integers, 589,819 in all.
TEST(CodecLimits, LargestCountsStillRoundTrip) {
    ByteString data{};
    add_string(data, std::string(65535, 'x'));
    add_seq_int(data, std::vector<int64_t>(65535, -1));
    int64_t pos = 0;
    EXPECT_EQ(get_string(data, pos).size(), 65535u);
    EXPECT_EQ(get_seq_int(data, pos).size(), 65535u);
    EXPECT_EQ(pos, static_cast<int64_t>(data.size()));
}

}  // namespace
}  // namespace korvella
