// record_writer: writes fixed-size texture-buffer records field by field, little-endian, through a pointer into
// room the caller made. The passes pack the records of a whole board at once; appending byte by byte through
// the serializer costs more than the rest of a pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace korvella {

struct RecordWriter {
    uint8_t* at = nullptr;

    template <typename Value>
    void put(Value value) {
        auto bits = static_cast<std::make_unsigned_t<Value>>(value);
        for (size_t k = 0; k < sizeof(Value); ++k) *at++ = static_cast<uint8_t>(bits >> (8 * k));
    }
};

// Room for `count` more bytes at the end of `bytes`, and a writer at its start.
inline RecordWriter append_room(std::vector<uint8_t>& bytes, size_t count) {
    const size_t first = bytes.size();
    bytes.resize(first + count);
    return RecordWriter{bytes.data() + first};
}

}  // namespace korvella
