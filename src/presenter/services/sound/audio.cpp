#include "presenter/services/sound/audio.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "model/core/enum_text.hpp"
#include "model/core/globals.hpp"
#include "model/core/random.hpp"
#include "presenter/services/sound/wav.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella {

namespace {

namespace fs = std::filesystem;

const std::array<const char*, SOUND_COUNT> SOUND_NAMES = {
    "blocked",        "button", "button_over", "delete", "level_complete", "new",
    "no_instruction", "rotate", "start",       "tick",   "tick_error",     "trial_complete",
};

constexpr ALsizei BUFFER_COUNT = 3;  // two for the music stream, one for the sound effects

enum OutputOpening : uint8_t { oo_opened, oo_no_device, oo_failed };

AudioState state{};

const OpenAl& al() { return openal(); }

bool can_list_devices() { return al().alcIsExtensionPresent(nullptr, "ALC_ENUMERATION_EXT") == ALC_TRUE; }

void teardown() {
    if (state.ctx != nullptr) {
        al().alcMakeContextCurrent(nullptr);
        al().alcDestroyContext(state.ctx);
        state.ctx = nullptr;
    }
    if (state.device != nullptr) {
        al().alcCloseDevice(state.device);  // a failure to close changes nothing here
        state.device = nullptr;
    }
    state.device_string.clear();
}

// Runs before every source or buffer call: a pending error or another first output device counts as a lost
// output, which is closed at once; the caller then ends its operation.
bool call_guard() {
    ALenum al_error = al().alGetError();
    ALCenum alc_error = al().alcGetError(state.device);
    bool changed = can_list_devices() && get_device_string() != state.device_string;
    if (al_error == AL_NO_ERROR && alc_error == ALC_NO_ERROR && !changed) return true;
    teardown();
    return false;
}

bool apply_gain(size_t source, double gain) {
    if (!call_guard()) return false;
    al().alSourcef(state.sources[source], AL_GAIN, static_cast<float>(gain));
    return true;
}

// Every buffer starts empty and so is processed at once: the first stream update finds two to fill, the
// first sound effect one.
bool start_sources() {
    if (!call_guard()) return false;
    al().alGenSources(2, state.sources.data());
    if (!apply_gain(MUSIC_SOURCE, state.music_volume) || !apply_gain(SFX_SOURCE, state.sfx_volume)) return false;
    std::array<ALuint, BUFFER_COUNT> buffers{};
    if (!call_guard()) return false;
    al().alGenBuffers(BUFFER_COUNT, buffers.data());
    const uint8_t silence[2] = {0, 0};
    for (ALuint buffer : buffers) {
        if (!call_guard()) return false;
        al().alBufferData(buffer, AL_FORMAT_MONO8, silence, 0, 1);
    }
    if (!call_guard()) return false;
    al().alSourceQueueBuffers(state.sources[MUSIC_SOURCE], 2, buffers.data());
    if (!call_guard()) return false;
    al().alSourcePlay(state.sources[MUSIC_SOURCE]);
    if (!call_guard()) return false;
    al().alSourceQueueBuffers(state.sources[SFX_SOURCE], 1, &buffers[2]);
    if (!call_guard()) return false;
    al().alSourcePlay(state.sources[SFX_SOURCE]);
    return true;
}

// The libraries write their own lines at every failed opening: they may explain the first, then keep quiet.
void silence_library_after_failure() {
    if (state.library_silenced) return;
    state.library_silenced = true;
    state.silence_library();
}

OutputOpening open_output() {
    state.device = al().alcOpenDevice(nullptr);
    if (state.device == nullptr) {
        silence_library_after_failure();
        return oo_no_device;
    }
    state.device_string = can_list_devices() ? get_device_string() : "";
    state.ctx = al().alcCreateContext(state.device, nullptr);
    if (state.ctx == nullptr) {
        log("OpenAL: failed to create context");
        teardown();
        return oo_failed;
    }
    if (al().alcMakeContextCurrent(state.ctx) != ALC_TRUE) {
        log("OpenAL: failed to make context current");
        teardown();
        return oo_failed;
    }
    return start_sources() ? oo_opened : oo_failed;
}

// A closed output is opened again once the retry wait has passed since the last try; the wait doubles with
// each failed try after the first, up to a minute, and is 3 s again once the output opens. A clock set back
// counts as time passed, or the output would stay closed until the clock caught up.
bool device_retry() {
    if (state.device != nullptr) return true;
    double now = state.now();
    double since = now - state.last_timestamp_try_initialize;
    if (since >= 0 && since < state.retry_seconds) return false;
    state.last_timestamp_try_initialize = now;
    if (open_output() == oo_opened) {
        state.retry_seconds = RETRY_SECONDS;
        state.last_try_failed = false;
        return true;
    }
    if (state.last_try_failed) state.retry_seconds = std::min(2 * state.retry_seconds, MAX_RETRY_SECONDS);
    state.last_try_failed = true;
    return false;
}

void set_volume(double& gain, size_t source, double volume) {
    gain = volume * volume;
    if (!device_retry()) return;
    apply_gain(source, gain);
}

// After stopping, every buffer of the queue is processed and goes.
bool release_source(size_t index) {
    ALuint source = state.sources[index];
    if (!call_guard()) return false;
    al().alSourceStop(source);
    ALint processed = 0;
    if (!call_guard()) return false;
    al().alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    if (processed <= 0) return true;
    std::vector<ALuint> buffers(static_cast<size_t>(processed));
    if (!call_guard()) return false;
    al().alSourceUnqueueBuffers(source, processed, buffers.data());
    if (!call_guard()) return false;
    al().alDeleteBuffers(processed, buffers.data());
    return true;
}

void report_unreadable(Sound sound) {
    bool& reported = state.unreadable_sound_reported[sound];
    if (!reported) log("Failed to read sound", to_text(sound));
    reported = true;
}

void shuffle(std::vector<std::string>& paths) {
    for (size_t k = paths.size(); k > 1; --k) {
        size_t pick = static_cast<size_t>(random_int(0, static_cast<int64_t>(k) - 1));
        std::swap(paths[k - 1], paths[pick]);
    }
}

// A failed fill is queued as silence, so the stream keeps both buffers and goes on when the music does.
void fill_music_block(std::vector<int16_t>& block) {
    if (state.buffer_music_stream(block.data(), MUSIC_FILL_SAMPLES) == MUSIC_SUCCESS) {
        state.music_fill_failing = false;
        return;
    }
    std::fill(block.begin(), block.end(), int16_t{0});
    if (!state.music_fill_failing) log("OpenAL: failed to update music stream");
    state.music_fill_failing = true;
}

bool refill_music_buffers(ALuint source, ALint count) {
    std::vector<ALuint> buffers(static_cast<size_t>(count));
    if (!call_guard()) return false;
    al().alSourceUnqueueBuffers(source, count, buffers.data());
    std::vector<int16_t> block(MUSIC_FILL_SAMPLES);
    for (ALuint buffer : buffers) {
        fill_music_block(block);
        if (!call_guard()) return false;
        al().alBufferData(buffer, AL_FORMAT_STEREO16, block.data(), MUSIC_FILL_SAMPLES * 2, MUSIC_SAMPLE_RATE);
    }
    if (!call_guard()) return false;
    al().alSourceQueueBuffers(source, count, buffers.data());
    return true;
}

// A source that ran dry, was stopped or is new starts its queue again from the first buffer.
void keep_playing(ALuint source) {
    ALint source_state = 0;
    if (!call_guard()) return;
    al().alGetSourcei(source, AL_SOURCE_STATE, &source_state);
    if (source_state == AL_PLAYING) return;
    if (!call_guard()) return;
    al().alSourceStop(source);
    if (!call_guard()) return;
    al().alSourcePlay(source);
}

}  // namespace

std::string to_text(Sound sound) { return enum_text(SOUND_NAMES, sound); }

double fractional_seconds_since_epoch() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

AudioState& audio_state() { return state; }

bool audio_initialize() {
    OutputOpening opening = open_output();
    if (opening == oo_no_device) log("Failed to open the audio device");
    return opening == oo_opened;
}

void audio_destroy() {
    if (state.device == nullptr) return;
    if (!release_source(MUSIC_SOURCE) || !release_source(SFX_SOURCE)) return;
    if (!call_guard()) return;
    al().alDeleteSources(2, state.sources.data());
    teardown();
}

std::string get_device_string() {
    const ALCchar* names = al().alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER);
    return names != nullptr ? names : "";
}

// The file is read before the source is touched, so a sound that cannot be read neither cuts off the one
// playing nor costs the effects buffer.
void play_sound(Sound sound) {
    if (!device_retry()) return;
    WavData wav = readWav(get_sound_path(to_text(sound)));
    if (wav.format == 0) return report_unreadable(sound);
    ALuint source = state.sources[SFX_SOURCE];
    if (!call_guard()) return;
    al().alSourceStop(source);
    ALint processed = 0;
    if (!call_guard()) return;
    al().alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    if (processed <= 0) {
        log("OpenAL: no sound buffers available");
        return;
    }
    ALuint buffer = 0;
    if (!call_guard()) return;
    al().alSourceUnqueueBuffers(source, 1, &buffer);
    if (!call_guard()) return;
    al().alBufferData(buffer, wav.format, wav.data.data(), static_cast<ALsizei>(2 * wav.data.size()), wav.frequency);
    if (!call_guard()) return;
    al().alSourceQueueBuffers(source, 1, &buffer);
    if (!call_guard()) return;
    al().alSourcePlay(source);
}

void set_music_volume(double volume) { set_volume(state.music_volume, MUSIC_SOURCE, volume); }

void set_sfx_volume(double volume) { set_volume(state.sfx_volume, SFX_SOURCE, volume); }

void audio_load_music() {
    std::vector<std::string> playlist = list_music_files(get_music_path());
    shuffle(playlist);
    for (const std::string& path : playlist) state.load_music(path.c_str());
    if (!device_retry()) return;
    if (!call_guard()) return;
    al().alSourceStop(state.sources[MUSIC_SOURCE]);
    update_music_stream();
}

void update_music_stream() {
    if (!device_retry()) return;
    ALuint source = state.sources[MUSIC_SOURCE];
    ALint processed = 0;
    if (!call_guard()) return;
    al().alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    if (processed > 0 && !refill_music_buffers(source, processed)) return;
    keep_playing(source);
}

std::vector<std::string> list_music_files(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        std::string name = entry->path().filename().string();
        std::error_code status_error;
        bool plain_file = entry->symlink_status(status_error).type() == fs::file_type::regular;
        if (plain_file && name.ends_with(".ogg")) files.push_back(folder + name);
    }
    return files;
}

}  // namespace korvella
