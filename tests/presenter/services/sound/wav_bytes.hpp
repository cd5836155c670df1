// wav_bytes: RIFF WAV files built chunk by chunk, well-formed or not, for the tests of the reader and of the
// sound effects.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvella::wav_bytes {

inline std::string le16(int32_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

inline std::string le32(int32_t value) { return le16(value & 0xFFFF) + le16(value >> 16 & 0xFFFF); }

// A chunk whose declared size may differ from its body; an odd body gets its pad byte.
inline std::string chunk_declaring(std::string_view id, int32_t size, std::string_view body) {
    std::string bytes = std::string(id) + le32(size) + std::string(body);
    if (body.size() % 2 == 1) bytes += '\0';
    return bytes;
}

inline std::string chunk(std::string_view id, std::string_view body) {
    return chunk_declaring(id, static_cast<int32_t>(body.size()), body);
}

// The 16 bytes every fmt chunk starts with; `extension` follows them.
inline std::string fmt(int16_t format, int16_t channels, int32_t rate, int16_t bits, std::string_view extension = "") {
    int32_t align = channels * bits / 8;
    std::string body = le16(format) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
    return chunk("fmt ", body + std::string(extension));
}

inline std::string samples16(const std::vector<int16_t>& samples) {
    std::string bytes;
    for (int16_t sample : samples) bytes += le16(sample);
    return bytes;
}

inline std::string riff(std::string_view chunks) {
    return "RIFF" + le32(static_cast<int32_t>(chunks.size() + 4)) + "WAVE" + std::string(chunks);
}

// A plain file: 16-bit mono PCM.
inline std::string mono16_file(const std::vector<int16_t>& samples, int32_t rate = 44100) {
    return riff(fmt(1, 1, rate, 16) + chunk("data", samples16(samples)));
}

}  // namespace korvella::wav_bytes
