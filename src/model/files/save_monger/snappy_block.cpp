/*
 * Wraps the Snappy library so that byte strings go in and out of one raw block and failures
 * surface as CompressionError. Unpacking reads the claimed length, limits it and validates the
 * block, and only then allocates the output.
 */
#include "model/files/save_monger/snappy_block.hpp"

#include <snappy.h>

#include <string>

namespace korvella {

namespace {

// The block format stores the uncompressed length as a 32-bit varint.
constexpr uint64_t MAX_BLOCK_INPUT = 0xFFFF'FFFF;

const char* as_chars(std::span<const uint8_t> bytes) { return reinterpret_cast<const char*>(bytes.data()); }

}  // namespace

ByteString compress(std::span<const uint8_t> data) {
    if (data.size() > MAX_BLOCK_INPUT) {
        throw CompressionError("cannot compress " + std::to_string(data.size()) + " bytes in one block");
    }
    // Sized for Snappy's worst case, because RawCompress is given no output limit; the resize then
    // cuts the block to the bytes really written.
    ByteString block(snappy::MaxCompressedLength(data.size()));
    size_t written = 0;
    snappy::RawCompress(as_chars(data), data.size(), reinterpret_cast<char*>(block.data()), &written);
    block.resize(written);
    return block;
}

ByteString uncompress(std::span<const uint8_t> block, uint64_t max_length) {
    size_t length = 0;
    if (!snappy::GetUncompressedLength(as_chars(block), block.size(), &length)) {
        throw CompressionError("not a compressed block");
    }
    // Has to come before the allocation below, which trusts length. A claim equal to max_length
    // still passes.
    if (length > max_length) {
        throw CompressionError("block claims " + std::to_string(length) + " bytes, more than " +
                               std::to_string(max_length));
    }
    // Walks the whole block without output: the claimed length must be what it really yields.
    if (!snappy::IsValidCompressedBuffer(as_chars(block), block.size())) {
        throw CompressionError("damaged compressed block");
    }
    ByteString data(length);
    if (!snappy::RawUncompress(as_chars(block), block.size(), reinterpret_cast<char*>(data.data()))) {
        throw CompressionError("damaged compressed block");
    }
    return data;
}

}  // namespace korvella
