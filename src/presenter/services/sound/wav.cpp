#include "presenter/services/sound/wav.hpp"

#include <fstream>
#include <iterator>

namespace korvella {

namespace {

constexpr int16_t WAVE_FORMAT_PCM = 1;
constexpr int16_t WAVE_FORMAT_EXTENSIBLE = -2;  // 0xFFFE, read signed
constexpr int32_t EXTENSIBLE_FMT_SIZE = 40;
constexpr uint64_t SUBFORMAT_OFFSET = 24;  // where the extensible header's format code lies in its fmt chunk

// Chunk ids as little-endian 32-bit values of their four characters.
constexpr int32_t chunk_id(const char (&name)[5]) {
    return static_cast<int32_t>(static_cast<uint32_t>(name[0]) | static_cast<uint32_t>(name[1]) << 8 |
                                static_cast<uint32_t>(name[2]) << 16 | static_cast<uint32_t>(name[3]) << 24);
}

bool has_bytes(const WavReader& reader, int64_t count) {
    return count >= 0 && reader.bytes.size() - reader.position >= static_cast<uint64_t>(count);
}

template <typename Int>
Int read_little_endian(WavReader& reader) {
    if (!has_bytes(reader, sizeof(Int))) {
        reader.position = reader.bytes.size();
        return 0;
    }
    uint32_t value = 0;
    for (size_t k = 0; k < sizeof(Int); ++k) value |= uint32_t{reader.bytes[reader.position + k]} << (8 * k);
    reader.position += sizeof(Int);
    return static_cast<Int>(value);
}

// A chunk body and the pad byte after an odd size; false when the body reaches past the end.
bool skip_chunk_body(WavReader& reader, int32_t size) {
    if (!has_bytes(reader, size)) return false;
    reader.position += static_cast<uint64_t>(size);
    if (size % 2 == 1 && has_bytes(reader, 1)) reader.position += 1;
    return true;
}

int32_t al_format(int16_t channels, int16_t bits) {
    if (channels == 1 && bits == 8) return AL_FORMAT_MONO8;
    if (channels == 1 && bits == 16) return AL_FORMAT_MONO16;
    if (channels == 2 && bits == 8) return AL_FORMAT_STEREO8;
    if (channels == 2 && bits == 16) return AL_FORMAT_STEREO16;
    return 0;
}

// Every header of 16 bytes or more is skipped by its declared size, so extensions of any length are passed.
bool read_fmt_chunk(WavReader& reader, WavData& wav) {
    int32_t size = readInt32(reader);
    if (size < 16 || !has_bytes(reader, size)) return false;
    uint64_t body = reader.position;
    int16_t audio_format = readInt16(reader);
    int16_t channels = readInt16(reader);
    int32_t frequency = readInt32(reader);
    readInt32(reader);  // byte rate
    readInt16(reader);  // block alignment
    int16_t bits = readInt16(reader);
    if (audio_format == WAVE_FORMAT_EXTENSIBLE && size >= EXTENSIBLE_FMT_SIZE) {
        reader.position = body + SUBFORMAT_OFFSET;
        audio_format = readInt16(reader);
    }
    reader.position = body;
    skip_chunk_body(reader, size);
    bool playable = audio_format == WAVE_FORMAT_PCM && frequency > 0;
    wav.frequency = frequency;
    wav.format = playable ? al_format(channels, bits) : 0;
    return true;
}

bool read_data_chunk(WavReader& reader, WavData& wav) {
    int32_t size = readInt32(reader);
    if (!has_bytes(reader, size)) return false;
    uint64_t body = reader.position;
    wav.size = size;
    wav.data.resize(static_cast<size_t>(size) / 2);
    for (int16_t& word : wav.data) word = readInt16(reader);
    reader.position = body;
    return skip_chunk_body(reader, size);
}

bool read_chunk(WavReader& reader, WavData& wav, bool& has_data) {
    if (!has_bytes(reader, 4)) return false;
    int32_t id = readInt32(reader);
    if (id == chunk_id("RIFF")) {
        if (!has_bytes(reader, 8)) return false;
        reader.position += 8;  // the file size and the form type
        return true;
    }
    if (id == chunk_id("fmt ")) return read_fmt_chunk(reader, wav);
    if (id == chunk_id("data")) {
        if (!read_data_chunk(reader, wav)) return false;
        has_data = true;
        return true;
    }
    if (!has_bytes(reader, 4)) return false;
    return skip_chunk_body(reader, readInt32(reader));
}

}  // namespace

int32_t readInt32(WavReader& reader) { return read_little_endian<int32_t>(reader); }

int16_t readInt16(WavReader& reader) { return read_little_endian<int16_t>(reader); }

WavData readWav(WavReader reader) {
    reader.position = 0;
    WavData wav;
    bool has_data = false;
    while (read_chunk(reader, wav, has_data)) {
    }
    if (wav.format == 0 || !has_data) return {};
    // OpenAL refuses a stereo 16-bit buffer that ends inside a frame.
    if (wav.format == AL_FORMAT_STEREO16 && wav.data.size() % 2 == 1) wav.data.pop_back();
    return wav;
}

// A read error (a folder by the sound's name, a failing disk) is thrown by the stream buffer itself.
WavData readWav(const std::string& path) {
    WavReader reader;
    try {
        std::ifstream file(path, std::ios::binary);
        if (!file) return {};
        reader.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return {};
    }
    return readWav(std::move(reader));
}

}  // namespace korvella
