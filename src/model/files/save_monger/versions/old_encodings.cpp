#include "model/files/save_monger/versions/old_encodings.hpp"

#include <algorithm>
#include <limits>

#include "model/core/errors.hpp"

namespace korvella {

namespace {

constexpr uint8_t RUN_COUNT_MASK = 0x1F;
constexpr uint32_t MAX_SEGMENT_STEPS = std::numeric_limits<uint16_t>::max();

// Refuses a count whose entries cannot fit the bytes left, before anything is reserved.
uint64_t checked_count(const ByteString& data, int64_t pos, int64_t count, int64_t entry_width) {
    if (count <= 0) return 0;
    int64_t left = static_cast<int64_t>(data.size()) - pos;
    if (left < 0 || count > left / entry_width) {
        throw IndexError("count " + std::to_string(count) + " runs past the end");
    }
    return static_cast<uint64_t>(count);
}

// Steps in one direction join the last segment up to the length a segment holds,
// as point_list_to_path would build them from the walked points.
void append_steps(std::vector<Segment>& segments, uint8_t direction, uint32_t steps) {
    if (!segments.empty() && segments.back().direction == direction) {
        uint32_t room = MAX_SEGMENT_STEPS - segments.back().length;
        uint32_t taken = std::min(room, steps);
        segments.back().length = static_cast<uint16_t>(segments.back().length + taken);
        steps -= taken;
    }
    while (steps > 0) {
        uint32_t taken = std::min(MAX_SEGMENT_STEPS, steps);
        segments.push_back(new_segment(static_cast<uint16_t>(taken), direction));
        steps -= taken;
    }
}

}  // namespace

std::string get_long_string(const ByteString& data, int64_t& pos) {
    int64_t stored = get_i64(data, pos);
    uint64_t count = checked_count(data, pos, stored, 1);
    auto first = data.begin() + pos;
    std::string text(first, first + static_cast<int64_t>(count));
    pos += static_cast<int64_t>(count);
    return text;
}

std::vector<int64_t> get_seq_i64(const ByteString& data, int64_t& pos) {
    int64_t stored = get_i64(data, pos);
    uint64_t count = checked_count(data, pos, stored, 8);
    std::vector<int64_t> list{};
    list.reserve(count);
    for (uint64_t i = 0; i < count; ++i) list.push_back(get_i64(data, pos));
    return list;
}

Point get_byte_point(const ByteString& data, int64_t& pos) {
    int8_t x = get_i8(data, pos);
    int8_t y = get_i8(data, pos);
    return {x, y};
}

std::vector<Point> get_seq_byte_point(const ByteString& data, int64_t& pos) {
    int64_t stored = get_i64(data, pos);
    uint64_t count = checked_count(data, pos, stored, 2);
    std::vector<Point> points{};
    points.reserve(count);
    for (uint64_t i = 0; i < count; ++i) points.push_back(get_byte_point(data, pos));
    return points;
}

// Builds the segments as the runs come rather than collecting every point:
// each run byte can stand for 31 points.
Path get_run_path(const ByteString& data, int64_t& pos) {
    Point start = get_point(data, pos);
    uint8_t run = get_u8(data, pos);
    if (run == RUN_FINISH_MARK) return point_list_to_path({start, get_point(data, pos)});
    std::vector<Segment> segments{};
    while ((run & RUN_COUNT_MASK) != 0) {
        append_steps(segments, static_cast<uint8_t>(run >> 5), run & RUN_COUNT_MASK);
        run = get_u8(data, pos);
    }
    return new_path(start, segments);
}

}  // namespace korvella
