// music: the platform library's music stream. Tracks are handed over one by one and decoded with
// libvorbisfile in that order; each fill takes the next samples as interleaved 16-bit stereo at 44,100 Hz,
// converting other rates and channel counts, and after the last track the stream starts again from the
// first. A track that cannot be decoded is dropped from the stream with one log line. Main thread only.
#pragma once

#include <cstdint>

namespace korvella {

// The library's statuses (its SUCCESS and FAIL).
inline constexpr int32_t MUSIC_SUCCESS = 0;
inline constexpr int32_t MUSIC_FAIL = 1;

inline constexpr int32_t MUSIC_SAMPLE_RATE = 44100;
inline constexpr int32_t MUSIC_CHANNELS = 2;

// Appends one ".ogg" file to the stream; the file is opened only when the stream reaches it.
int32_t audio_load_music(const char* path);

// Fills `count` samples (interleaved left and right) with the next music. MUSIC_SUCCESS only when the whole
// block is filled; MUSIC_FAIL when the stream holds no decodable track, and then the block is undefined.
int32_t audio_buffer_music_stream(int16_t* samples, int32_t count);

// Empties the stream and closes its open file.
void audio_unload_music();

}  // namespace korvella
