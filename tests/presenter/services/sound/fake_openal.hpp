// fake_openal: an OpenAL table over a small model of one output device: sources with their buffer queues,
// buffers with their data, pending errors, the list of device names, and the calls made, in order. Buffers
// left empty are processed as soon as their source plays, as OpenAL does.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "presenter/services/sound/openal/openal.hpp"

namespace korvella {

struct FakeSource {
    std::deque<ALuint> queue{};
    size_t processed = 0;  // the first `processed` buffers of the queue have been played
    ALint state = AL_INITIAL;
    float gain = 1;
};

struct FakeBuffer {
    ALenum format = 0;
    std::vector<uint8_t> data{};
    ALsizei frequency = 0;
};

struct FakeOpenAl {
    // What the fake machine offers.
    bool has_device = true;
    bool can_create_context = true;
    bool can_make_current = true;
    bool can_list_devices = true;
    std::string device_names = std::string("Speakers\0Headphones\0", 20);
    // Pending errors, cleared when read.
    ALenum al_error = AL_NO_ERROR;
    ALCenum alc_error = ALC_NO_ERROR;
    // What the program did.
    bool device_open = false;
    bool context_alive = false;
    int device_opens = 0;
    std::map<ALuint, FakeSource> sources{};
    std::map<ALuint, FakeBuffer> buffers{};
    ALuint next_name = 1;
    std::vector<std::string> calls{};  // every call but the guard's queries
};

FakeOpenAl& fake_openal();

// Resets the fake, puts its table in the process's place and resets the audio module's state.
void install_fake_openal();

// OpenAL's side of playing: a source plays its next buffer through, or all of them and runs dry.
void finish_buffer(ALuint source);
void run_dry(ALuint source);

// The calls made since the given count of calls.
std::vector<std::string> calls_since(size_t first);

}  // namespace korvella
