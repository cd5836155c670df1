// sound_files: the bytes of the files our generators write: 16-bit PCM WAV and Ogg Vorbis.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvella::synth {

// The stream serial number of every Ogg file we write, so the same samples give the same bytes.
inline constexpr int OGG_SERIAL = 0x4B6F7276;

// A RIFF WAV file: "RIFF", a 16-byte "fmt " chunk (PCM), then "data".
std::string wav_file_bytes(const std::vector<int16_t>& samples, int channels, int sample_rate);

// An Ogg Vorbis file of interleaved samples in [-1, 1], encoded at the given variable-bit-rate quality
// (-0.1 to 1). Empty when the encoder refuses the parameters.
std::string ogg_vorbis_file_bytes(const std::vector<double>& samples, int channels, int sample_rate, float quality);

}  // namespace korvella::synth
