// audio: the game's sound over OpenAL. Source 0 plays the music stream, source 1 the sound effects. Before
// every source or buffer call a guard looks for a pending error or a changed output device; on either it
// closes the whole output without a word, and the next operation opens it again, at most once every 3 s, and
// less often the longer the device stays away. Volumes are kept as gains and applied at every opening.
// Nothing here stops the game. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/music.hpp"
#include "presenter/services/sound/openal/openal.hpp"

namespace korvella {

// The wait between tries to open the output: 3 s, doubled after each further failed try up to a minute.
inline constexpr double RETRY_SECONDS = 3.0;
inline constexpr double MAX_RETRY_SECONDS = 60.0;
inline constexpr size_t MUSIC_SOURCE = 0;
inline constexpr size_t SFX_SOURCE = 1;
// One fill of a music buffer: 524,288 stereo frames, about 11.9 s.
inline constexpr int32_t MUSIC_FILL_SAMPLES = 1048576;

enum Sound : uint8_t {
    snd_blocked = 0,
    snd_button = 1,
    snd_button_over = 2,
    snd_delete = 3,
    snd_level_complete = 4,
    snd_new = 5,
    snd_no_instruction = 6,
    snd_rotate = 7,
    snd_start = 8,
    snd_tick = 9,
    snd_tick_error = 10,
    snd_trial_complete = 11,
};
inline constexpr int SOUND_COUNT = 12;

// The sound's file name stem ("level_complete"); a byte that is no sound gives "".
std::string to_text(Sound sound);

// Unix time in seconds, the audio's clock outside tests. Named apart from the store's whole-second clock,
// with which it is linked into one program.
double fractional_seconds_since_epoch();

struct AudioState {
    ALCdevice* device = nullptr;  // none: the output is closed
    ALCcontext* ctx = nullptr;
    std::string device_string{};  // the first output device's name at the opening
    std::array<ALuint, 2> sources{};
    double music_volume = 0;  // gains: the squares of the volume settings
    double sfx_volume = 0;
    double last_timestamp_try_initialize = 0;           // seconds since the Unix epoch
    double retry_seconds = RETRY_SECONDS;               // the wait after the last try
    bool last_try_failed = false;
    bool library_silenced = false;                      // the audio libraries' own logs, after the first failure
    std::array<bool, 256> unreadable_sound_reported{};  // by sound byte
    bool music_fill_failing = false;                    // the last fill failed; said once per run of failures
    // The clock and the platform library's music calls; tests put their own in.
    double (*now)() = &fractional_seconds_since_epoch;
    int32_t (*load_music)(const char* path) = &audio_load_music;
    int32_t (*buffer_music_stream)(int16_t* samples, int32_t count) = &audio_buffer_music_stream;
    void (*silence_library)() = &silence_alsa_errors;
};

// The module's state; tests reset it.
AudioState& audio_state();

// The output: opened once at start-up (a missing device is said once and the game runs silent), closed at
// shutdown. Between them every operation first reopens a closed output once the retry wait has passed since
// the last try. The audio libraries may explain the first failed opening; they are silenced after it.
bool audio_initialize();
void audio_destroy();
std::string get_device_string();

// Sound effects: one at a time, each read from its file when played.
void play_sound(Sound sound);

// Volumes from 0 to 1; the gain is the square (0.5 gives 0.25).
void set_music_volume(double volume);
void set_sfx_volume(double volume);

// Music: the ".ogg" files of the music folder in a fresh random order, handed to the platform library and
// streamed. `update_music_stream` runs once a frame, minimised frames included.
void audio_load_music();
void update_music_stream();
// The playlist before shuffling: plain files directly in the folder whose names end in ".ogg".
std::vector<std::string> list_music_files(const std::string& folder);

}  // namespace korvella
