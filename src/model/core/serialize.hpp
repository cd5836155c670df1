// serialize: the little-endian byte codec under every binary file and message.
// Writers append to a caller's ByteString; readers take a value at `pos` and
// advance it. A read past the end throws IndexError; the codec catches nothing,
// the readers of whole files and messages do.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/geometry.hpp"
#include "model/core/model_types.hpp"
#include "model/core/path.hpp"
#include "model/core/sizes.hpp"

namespace korvella {

using ByteString = std::vector<uint8_t>;

// Largest counts the length fields can carry; writers refuse more with RangeError.
inline constexpr uint64_t MAX_SHORT_COUNT = 0xFFFF;
inline constexpr uint64_t MAX_LONG_COUNT = 0xFFFF'FFFF;
// A stored path segment keeps its length in 13 bits.
inline constexpr uint16_t MAX_STORED_SEGMENT_LENGTH = 0x1FFF;

// A schematic's state against the community hub.
enum SyncState : uint8_t {
    ss_never_uploaded = 0,
    ss_uploaded = 1,  // equals the version last uploaded
    ss_changed = 2,   // changed since the last upload
};

// Fixed-width integers, little-endian; signed values are two's complement.
void add_u8(ByteString& out, uint8_t value);
void add_i8(ByteString& out, int8_t value);
void add_bool(ByteString& out, bool value);
void add_u16(ByteString& out, uint16_t value);
void add_i16(ByteString& out, int16_t value);
void add_u32(ByteString& out, uint32_t value);
void add_u64(ByteString& out, uint64_t value);
void add_i64(ByteString& out, int64_t value);

uint8_t get_u8(const ByteString& data, int64_t& pos);
int8_t get_i8(const ByteString& data, int64_t& pos);
bool get_bool(const ByteString& data, int64_t& pos);  // any non-zero byte is true
uint16_t get_u16(const ByteString& data, int64_t& pos);
int16_t get_i16(const ByteString& data, int64_t& pos);
uint32_t get_u32(const ByteString& data, int64_t& pos);
uint64_t get_u64(const ByteString& data, int64_t& pos);
int64_t get_i64(const ByteString& data, int64_t& pos);
// A byte that numbers an enumeration value from 0 to `last`; RangeError, naming `what`, for any other.
uint8_t get_u8_up_to(const ByteString& data, int64_t& pos, uint8_t last, const char* what);

// Counted texts and lists: a u16 count (u32 for long byte lists), then the entries.
void add_string(ByteString& out, std::string_view text);
void add_seq_u8(ByteString& out, const ByteString& list);
void add_long_seq_u8(ByteString& out, const ByteString& list);
void add_seq_int(ByteString& out, const std::vector<int64_t>& list);
// The u16 count before a list whose entries the caller writes; `what` names the list in the RangeError.
void add_count(ByteString& out, size_t count, const char* what);

std::string get_string(const ByteString& data, int64_t& pos);
ByteString get_seq_u8(const ByteString& data, int64_t& pos);
ByteString get_long_seq_u8(const ByteString& data, int64_t& pos);
std::vector<int64_t> get_seq_int(const ByteString& data, int64_t& pos);

// Values of the data model.
void add_point(ByteString& out, Point point);
void add_bits(ByteString& out, Bits size);
void add_bytes(ByteString& out, Bytes size);
void add_init_data(ByteString& out, InitialDataKind kind);
void add_sync_state(ByteString& out, SyncState state);
void add_component_kind(ByteString& out, ComponentKind kind);  // as u16
void add_path(ByteString& out, const Path& path);              // start, segment words, 0

Point get_point(const ByteString& data, int64_t& pos);
Bits get_bits(const ByteString& data, int64_t& pos);
Bytes get_bytes(const ByteString& data, int64_t& pos);
InitialDataKind get_init_data(const ByteString& data, int64_t& pos);
SyncState get_sync_state(const ByteString& data, int64_t& pos);
Path get_path(const ByteString& data, int64_t& pos);

}  // namespace korvella
