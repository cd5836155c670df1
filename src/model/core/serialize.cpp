/*
 * Turns values into little-endian bytes and back. Writers append to the end of a byte string;
 * readers take a position and move it past what they consumed, so fields must be read in the order
 * and widths in which they were written. Signed values pass through the unsigned routines, lists
 * and text carry a count in front, and a path ends with a terminating word instead. Input that
 * runs out throws IndexError, and an oversized count or an out-of-range enumeration byte throws
 * RangeError.
 */
#include "model/core/serialize.hpp"

#include <algorithm>
#include <concepts>
#include <cstddef>

#include "model/core/checked_math.hpp"
#include "model/core/errors.hpp"

namespace korvella {

namespace {

// Grown once per value rather than once per byte: a large board writes millions of them.
template <std::unsigned_integral U>
void append_le(ByteString& out, U value) {
    const size_t at = out.size();
    out.resize(at + sizeof(U));
    // Shifting puts the lowest byte first whatever the host's byte order: the 16-bit value 0x1234
    // goes out as 0x34, 0x12.
    for (size_t i = 0; i < sizeof(U); ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Throws before anything moves when fewer than `width` bytes remain at pos.
void require_bytes(const ByteString& data, int64_t pos, int64_t width) {
    int64_t size = static_cast<int64_t>(data.size());
    // The width is compared with the remainder, after pos is known to lie in 0 .. size, so no sum
    // can overflow. A pos equal to size passes when the width is 0.
    if (pos < 0 || pos > size || size - pos < width) {
        throw IndexError("reading " + std::to_string(width) + " bytes at position " + std::to_string(pos) + " of " +
                         std::to_string(size));
    }
}

template <std::unsigned_integral U>
U read_le(const ByteString& data, int64_t& pos) {
    require_bytes(data, pos, sizeof(U));
    U value = 0;
    for (size_t i = 0; i < sizeof(U); ++i) {
        // Each byte is widened to U before the shift; as a plain int it could not be shifted by
        // the 32 to 56 bits that the upper half of a 64-bit value needs.
        value = static_cast<U>(value | static_cast<U>(static_cast<U>(data[static_cast<size_t>(pos) + i]) << (8 * i)));
    }
    pos = checked_add<int64_t>(pos, sizeof(U));
    return value;
}

// A count the length field cannot carry would be stored truncated and the
// stream could not be read back, so it is refused before anything is written.
void require_count(size_t count, uint64_t limit, const char* what) {
    if (count <= limit) return;
    throw RangeError(std::string(what) + " of " + std::to_string(count) + " exceeds " + std::to_string(limit));
}

void append_all(ByteString& out, const ByteString& list) { out.insert(out.end(), list.begin(), list.end()); }

// Takes `count` bytes after a count field; when they run out, pos stops at the end.
ByteString read_run(const ByteString& data, int64_t& pos, uint64_t count) {
    // A width of 0 checks only that pos lies within the data, which keeps the subtraction below
    // from wrapping around.
    require_bytes(data, pos, 0);
    uint64_t available = data.size() - static_cast<size_t>(pos);
    // The count comes from the data, so it is compared with what is left before memory is
    // allocated for the run.
    if (count > available) {
        pos = static_cast<int64_t>(data.size());
        throw IndexError("list of " + std::to_string(count) + " bytes runs past the end");
    }
    auto first = data.begin() + pos;
    ByteString run(first, first + static_cast<int64_t>(count));
    pos = checked_add<int64_t>(pos, static_cast<int64_t>(count));
    return run;
}

// A segment longer than 13 bits can hold goes out as several in the same
// direction, so the wire keeps its cells. An empty one writes nothing: its
// word would end the list and drop the segments after it.
void add_segment_words(ByteString& out, const Segment& segment) {
    // The direction takes the top 3 bits and the length the low 13: direction 2 with length 5
    // becomes 0x4005.
    uint16_t direction_bits = static_cast<uint16_t>((segment.direction % 8) << 13);
    uint16_t left = segment.length;
    while (left > 0) {
        // A length of 10000 goes out as two words, 8191 and then 1809.
        uint16_t part = std::min(left, MAX_STORED_SEGMENT_LENGTH);
        add_u16(out, static_cast<uint16_t>(direction_bits | part));
        left = static_cast<uint16_t>(left - part);
    }
}

}  // namespace

void add_u8(ByteString& out, uint8_t value) { out.push_back(value); }

void add_i8(ByteString& out, int8_t value) { add_u8(out, static_cast<uint8_t>(value)); }

void add_bool(ByteString& out, bool value) { add_u8(out, value ? 1 : 0); }

void add_u16(ByteString& out, uint16_t value) { append_le(out, value); }

// The two's complement bits are kept: -2 is stored as 0xFFFE, and get_i16 turns it back into -2.
void add_i16(ByteString& out, int16_t value) { add_u16(out, static_cast<uint16_t>(value)); }

void add_u32(ByteString& out, uint32_t value) { append_le(out, value); }

void add_u64(ByteString& out, uint64_t value) { append_le(out, value); }

void add_i64(ByteString& out, int64_t value) { add_u64(out, static_cast<uint64_t>(value)); }

uint8_t get_u8(const ByteString& data, int64_t& pos) { return read_le<uint8_t>(data, pos); }

int8_t get_i8(const ByteString& data, int64_t& pos) { return static_cast<int8_t>(get_u8(data, pos)); }

// Any nonzero byte reads as true, though add_bool writes only 0 or 1.
bool get_bool(const ByteString& data, int64_t& pos) { return get_u8(data, pos) != 0; }

uint16_t get_u16(const ByteString& data, int64_t& pos) { return read_le<uint16_t>(data, pos); }

int16_t get_i16(const ByteString& data, int64_t& pos) { return static_cast<int16_t>(get_u16(data, pos)); }

uint32_t get_u32(const ByteString& data, int64_t& pos) { return read_le<uint32_t>(data, pos); }

uint64_t get_u64(const ByteString& data, int64_t& pos) { return read_le<uint64_t>(data, pos); }

int64_t get_i64(const ByteString& data, int64_t& pos) { return static_cast<int64_t>(get_u64(data, pos)); }

// The bound is inclusive. The byte is consumed before it is checked, so pos has moved past it even
// when RangeError is thrown.
uint8_t get_u8_up_to(const ByteString& data, int64_t& pos, uint8_t last, const char* what) {
    uint8_t raw = get_u8(data, pos);
    if (raw > last) {
        throw RangeError(std::string(what) + " " + std::to_string(raw) + " not in 0 .. " + std::to_string(last));
    }
    return raw;
}

// The count is in bytes, not characters, and no terminator follows; an empty text is just two zero
// bytes.
void add_string(ByteString& out, std::string_view text) {
    require_count(text.size(), MAX_SHORT_COUNT, "text");
    add_u16(out, static_cast<uint16_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

void add_seq_u8(ByteString& out, const ByteString& list) {
    require_count(list.size(), MAX_SHORT_COUNT, "byte list");
    add_u16(out, static_cast<uint16_t>(list.size()));
    append_all(out, list);
}

// The count field takes four bytes here instead of two, so the list must be read back with
// get_long_seq_u8, not get_seq_u8.
void add_long_seq_u8(ByteString& out, const ByteString& list) {
    require_count(list.size(), MAX_LONG_COUNT, "long byte list");
    add_u32(out, static_cast<uint32_t>(list.size()));
    append_all(out, list);
}

// The count is in items, not bytes: three integers take 2 + 3 * 8 = 26 bytes.
void add_seq_int(ByteString& out, const std::vector<int64_t>& list) {
    require_count(list.size(), MAX_SHORT_COUNT, "integer list");
    add_u16(out, static_cast<uint16_t>(list.size()));
    for (int64_t value : list) add_i64(out, value);
}

// Writes the count field alone; the caller appends the items after it.
void add_count(ByteString& out, size_t count, const char* what) {
    require_count(count, MAX_SHORT_COUNT, what);
    add_u16(out, static_cast<uint16_t>(count));
}

std::string get_string(const ByteString& data, int64_t& pos) {
    uint16_t count = get_u16(data, pos);
    ByteString run = read_run(data, pos, count);
    return std::string(run.begin(), run.end());
}

ByteString get_seq_u8(const ByteString& data, int64_t& pos) {
    uint16_t count = get_u16(data, pos);
    return read_run(data, pos, count);
}

ByteString get_long_seq_u8(const ByteString& data, int64_t& pos) {
    uint32_t count = get_u32(data, pos);
    return read_run(data, pos, count);
}

std::vector<int64_t> get_seq_int(const ByteString& data, int64_t& pos) {
    uint16_t count = get_u16(data, pos);
    std::vector<int64_t> list{};
    // The items are not measured against the remaining data up front. When they run out, get_i64
    // throws and pos stays after the last whole item, unlike read_run, which moves it to the end.
    for (uint16_t i = 0; i < count; ++i) list.push_back(get_i64(data, pos));
    return list;
}

void add_point(ByteString& out, Point point) {
    add_i16(out, point.x);
    add_i16(out, point.y);
}

void add_bits(ByteString& out, Bits size) { add_i64(out, size.amount); }

void add_bytes(ByteString& out, Bytes size) { add_i64(out, size.amount); }

void add_init_data(ByteString& out, InitialDataKind kind) { add_u8(out, kind); }

void add_sync_state(ByteString& out, SyncState state) { add_u8(out, state); }

void add_component_kind(ByteString& out, ComponentKind kind) { add_u16(out, kind); }

void add_path(ByteString& out, const Path& path) {
    add_point(out, path.start);
    for (const Segment& segment : path.segments) add_segment_words(out, segment);
    // The zero word marks the end, since each word from add_segment_words has a nonzero length. A
    // path without segments takes six bytes: two per coordinate and two for this word.
    add_u16(out, 0);
}

Point get_point(const ByteString& data, int64_t& pos) {
    // Separate statements fix the order, x before y; as two arguments of one function call the
    // reads could run in either order.
    int16_t x = get_i16(data, pos);
    int16_t y = get_i16(data, pos);
    return {x, y};
}

Bits get_bits(const ByteString& data, int64_t& pos) { return bits(get_i64(data, pos)); }

Bytes get_bytes(const ByteString& data, int64_t& pos) { return bytes(get_i64(data, pos)); }

InitialDataKind get_init_data(const ByteString& data, int64_t& pos) {
    // Bytes above ini_persistent are refused, so an enumerator added after it needs this bound
    // moved too.
    return static_cast<InitialDataKind>(get_u8_up_to(data, pos, ini_persistent, "initial data kind"));
}

SyncState get_sync_state(const ByteString& data, int64_t& pos) {
    return static_cast<SyncState>(get_u8_up_to(data, pos, ss_changed, "sync state"));
}

// The finish is not stored; new_path walks the segments to find it.
Path get_path(const ByteString& data, int64_t& pos) {
    Point start = get_point(data, pos);
    std::vector<Segment> segments{};
    // Only the length bits are tested, so a word with a direction but no length also ends the
    // list. 0x4005 gives direction 2 and length 5, and a segment split by add_segment_words
    // arrives as several in the same direction. Data that stops before the end word makes get_u16
    // throw.
    for (uint16_t word = get_u16(data, pos); (word & MAX_STORED_SEGMENT_LENGTH) != 0; word = get_u16(data, pos)) {
        segments.push_back(new_segment(word & MAX_STORED_SEGMENT_LENGTH, static_cast<uint8_t>(word >> 13)));
    }
    return new_path(start, segments);
}

}  // namespace korvella
