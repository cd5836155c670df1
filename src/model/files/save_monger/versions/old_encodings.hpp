// old_encodings: value encodings that only old schematic files use: i64-counted
// texts and lists (versions 0 and 1), one-byte points (version 0) and the run
// encoding of wire paths (versions 1 to 12). Same contract as the byte codec:
// read at `pos`, advance it, IndexError past the end. Counts are checked
// against the bytes left before anything is reserved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/geometry.hpp"
#include "model/core/path.hpp"
#include "model/core/serialize.hpp"

namespace korvella {

// The first run byte that announces a finish point instead of runs.
inline constexpr uint8_t RUN_FINISH_MARK = 0x20;

// A count of 0 or below reads nothing.
std::string get_long_string(const ByteString& data, int64_t& pos);
std::vector<int64_t> get_seq_i64(const ByteString& data, int64_t& pos);

// i8 x, then i8 y, sign-extended.
Point get_byte_point(const ByteString& data, int64_t& pos);
std::vector<Point> get_seq_byte_point(const ByteString& data, int64_t& pos);

// Start point, then run bytes (5-bit count, 3-bit direction) up to a count of 0,
// or RUN_FINISH_MARK and the finish point.
Path get_run_path(const ByteString& data, int64_t& pos);

}  // namespace korvella
