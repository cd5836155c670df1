// wav: reads a sound effect's RIFF WAV file into the samples and format OpenAL is given. Every read is
// bounds-checked: a damaged file ends the read and never takes the reader past its end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "presenter/services/sound/openal/openal.hpp"

namespace korvella {

// A record that was never filled holds empty data and zeros; a format of 0 means "nothing to play".
struct WavData {
    std::vector<int16_t> data{};  // the data chunk as little-endian 16-bit words (8-bit samples two a word)
    int32_t size = 0;             // the byte count the data chunk declares
    int32_t frequency = 0;
    int32_t format = 0;  // AL_FORMAT_MONO8, _MONO16, _STEREO8 or _STEREO16
    bool operator==(const WavData&) const = default;
};

struct WavReader {
    std::vector<uint8_t> bytes{};
    uint64_t position = 0;
};

// Little-endian reads at the position, which they advance by 4 or 2; past the end they give 0 and leave the
// position at the end.
int32_t readInt32(WavReader& reader);
int16_t readInt16(WavReader& reader);

// Only 8- or 16-bit PCM, mono or stereo, with a data chunk is played; anything else, a missing file or a
// damaged one gives the empty record.
WavData readWav(const std::string& path);
WavData readWav(WavReader reader);

}  // namespace korvella
