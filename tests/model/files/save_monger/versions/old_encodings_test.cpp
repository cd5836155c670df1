/*
 * Feeds hand-written bytes to the readers of the older encodings and checks the value returned and
 * how far the position moved. Run path input is built through from_origin, counted input with
 * add_i64. Input that ends too early must throw IndexError.
 */
#include "model/files/save_monger/versions/old_encodings.hpp"

#include <gtest/gtest.h>

#include "model/core/errors.hpp"

namespace korvella {
namespace {

// The start point (0, 0) goes in front of the runs; g++ 12 at -O3 warns falsely about inserting the runs
// after a four-byte list.
ByteString from_origin(ByteString runs) {
    runs.insert(runs.begin(), 4, 0);
    return runs;
}

struct RunCase {
    const char* name;
    ByteString runs;  // after the start point (0, 0)
    Path expected;
};

// The top three bits of a run byte are the direction, the low five the count: 0x43 is direction 2,
// three steps. A first byte of 0x20 is followed by a four-byte finish point instead; a finish one
// step away gives an ordinary segment, not a teleport.
const RunCase RUN_CASES[] = {
    {"runs of one direction join", {0x03, 0x02, 0x00}, new_path({0, 0}, {{0, 5}})},
    {"diagonal runs", {0x23, 0x22, 0x00}, new_path({0, 0}, {{1, 5}})},
    {"a turn starts a segment", {0x03, 0x43, 0x00}, new_path({0, 0}, {{0, 3}, {2, 3}})},
    {"finish mark, far finish", {0x20, 0x03, 0x00, 0x00, 0x00}, teleport_path({0, 0}, {3, 0})},
    {"finish mark, neighbour", {0x20, 0x01, 0x00, 0x00, 0x00}, new_path({0, 0}, {{0, 1}})},
    {"finish mark, start again", {0x20, 0x00, 0x00, 0x00, 0x00}, teleport_path({0, 0}, {0, 0})},
    {"count 0 first: deleted wire", {0x40}, Path{{0, 0}, {0, 0}, {}}},
    {"0x20 after a run ends the path", {0x41, 0x20}, new_path({0, 0}, {{2, 1}})},
};

TEST(RunPath, DecodesRunBytes) {
    for (const RunCase& c : RUN_CASES) {
        SCOPED_TRACE(c.name);
        ByteString data = from_origin(c.runs);
        int64_t pos = 0;
        EXPECT_EQ(get_run_path(data, pos), c.expected);
        // A position short of the end would mean an end byte or finish point left unread, so the
        // next field would start at the wrong byte.
        EXPECT_EQ(pos, static_cast<int64_t>(data.size()));
    }
}

// 2,115 full runs are 65,565 steps: one segment holds 65,535 of them.
TEST(RunPath, LongRunsSplitWhereASegmentIsFull) {
    ByteString data = from_origin(ByteString(2115, 0x1F));
    data.push_back(0x00);
    int64_t pos = 0;
    Path path = get_run_path(data, pos);
    EXPECT_EQ(path.segments, (std::vector<Segment>{{0, 65535}, {0, 30}}));
    // Coordinates wrap at 16 bits, so x ends at 65,565 - 65,536 = 29.
    EXPECT_EQ(path.finish, (Point{static_cast<int16_t>(65565 % 65536), 0}));
}

TEST(RunPath, EndsOfDataAreIndexErrors) {
    // In turn: no run byte, a run without an end byte, and a finish point with one of its four
    // bytes.
    for (ByteString runs : {ByteString{}, ByteString{0x03}, ByteString{0x20, 0x01}}) {
        ByteString data = from_origin(runs);
        int64_t pos = 0;
        EXPECT_THROW(get_run_path(data, pos), IndexError);
    }
}

TEST(OldEncodings, LongCountsAndBytePoints) {
    ByteString data{};
    add_i64(data, 3);
    data.insert(data.end(), {'a', 'b', 'c'});
    add_i64(data, -1);  // reads nothing
    add_i64(data, 2);
    add_i64(data, 10);
    add_i64(data, -20);
    data.insert(data.end(), {0xFD, 0x05});
    add_i64(data, std::numeric_limits<int64_t>::min());
    int64_t pos = 0;
    EXPECT_EQ(get_long_string(data, pos), "abc");
    EXPECT_EQ(get_long_string(data, pos), "");
    EXPECT_EQ(get_seq_i64(data, pos), (std::vector<int64_t>{10, -20}));
    EXPECT_EQ(get_byte_point(data, pos), (Point{-3, 5}));
    EXPECT_TRUE(get_seq_byte_point(data, pos).empty());
    EXPECT_EQ(pos, static_cast<int64_t>(data.size()));
}

// A count the bytes left cannot hold fails before anything is reserved.
TEST(OldEncodings, CountsBeyondTheDataFail) {
    // Four is one more than the bytes left; the largest i64 would overflow if multiplied by an
    // element size.
    for (int64_t count : {int64_t{4}, std::numeric_limits<int64_t>::max()}) {
        ByteString data{};
        add_i64(data, count);
        data.insert(data.end(), {1, 2, 3});
        int64_t pos = 0;
        EXPECT_THROW(get_long_string(data, pos), IndexError);
        pos = 0;
        EXPECT_THROW(get_seq_i64(data, pos), IndexError);
        pos = 0;
        EXPECT_THROW(get_seq_byte_point(data, pos), IndexError);
    }
}

}  // namespace
}  // namespace korvella
