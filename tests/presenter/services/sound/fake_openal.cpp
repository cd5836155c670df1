/*
 * Stands in for the OpenAL library by keeping devices, sources and buffers as plain data in one
 * global `fake`. install_fake_openal resets that data and points the process's table at the
 * functions here, so the audio code's calls land in this model. Most of them log their name first,
 * then change the model or leave a pending error for the next error query. Time does not pass by
 * itself: a playing source advances only when a test calls finish_buffer or run_dry.
 */
#include "presenter/services/sound/fake_openal.hpp"

#include <algorithm>
#include <cstring>

#include "presenter/services/sound/audio.hpp"

namespace korvella {

namespace {

FakeOpenAl fake{};
// Only the addresses of these two ints matter: they serve as distinct non-null handles and are
// never read through.
int device_token = 0;
int context_token = 0;

ALCdevice* device_handle() { return reinterpret_cast<ALCdevice*>(&device_token); }
ALCcontext* context_handle() { return reinterpret_cast<ALCcontext*>(&context_token); }

void call(const char* name) { fake.calls.emplace_back(name); }

// The first error sticks until fake_get_error reads it; later ones are dropped, so a caller sees
// the earliest cause.
void fail(ALenum error) {
    if (fake.al_error == AL_NO_ERROR) fake.al_error = error;
}

FakeSource* find_source(ALuint name) {
    auto found = fake.sources.find(name);
    if (found != fake.sources.end()) return &found->second;
    fail(AL_INVALID_NAME);
    return nullptr;
}

// Counts played buffers too: a buffer stays queued until it is unqueued, its source is deleted or
// the context is destroyed.
bool is_queued(ALuint buffer) {
    for (const auto& [name, source] : fake.sources) {
        if (std::find(source.queue.begin(), source.queue.end(), buffer) != source.queue.end()) return true;
    }
    return false;
}

// Size of one sample for all channels; 0 marks a format the fake does not accept.
size_t frame_bytes(ALenum format) {
    switch (format) {
    case AL_FORMAT_MONO8: return 1;
    case AL_FORMAT_MONO16:
    case AL_FORMAT_STEREO8: return 2;
    case AL_FORMAT_STEREO16: return 4;
    default: return 0;
    }
}

// Empty buffers take no time to play.
void skip_empty_buffers(FakeSource& source) {
    while (source.processed < source.queue.size() && fake.buffers[source.queue[source.processed]].data.empty()) {
        ++source.processed;
    }
    if (source.processed == source.queue.size()) source.state = AL_STOPPED;
}

ALCdevice* fake_open_device(const ALCchar*) {
    call("alcOpenDevice");
    if (!fake.has_device) return nullptr;
    fake.device_open = true;
    ++fake.device_opens;
    return device_handle();
}

ALCboolean fake_is_extension_present(ALCdevice*, const ALCchar* name) {
    return fake.can_list_devices && std::strcmp(name, "ALC_ENUMERATION_EXT") == 0 ? ALC_TRUE : ALC_FALSE;
}

const ALCchar* fake_get_string(ALCdevice*, ALCenum what) {
    // The names are separated by NUL bytes, and c_str() adds one more after the last, which gives
    // the double NUL that ends an ALC device list.
    return what == ALC_ALL_DEVICES_SPECIFIER ? fake.device_names.c_str() : nullptr;
}

ALCcontext* fake_create_context(ALCdevice*, const ALCint*) {
    call("alcCreateContext");
    if (!fake.can_create_context) return nullptr;
    fake.context_alive = true;
    return context_handle();
}

ALCboolean fake_close_device(ALCdevice*) {
    call("alcCloseDevice");
    fake.device_open = false;
    return ALC_TRUE;
}

ALCboolean fake_make_context_current(ALCcontext* context) {
    call("alcMakeContextCurrent");
    // Releasing the current context with null succeeds even when can_make_current is off, so
    // teardown still works in that setup.
    return context == nullptr || fake.can_make_current ? ALC_TRUE : ALC_FALSE;
}

// Sources live in their context and go with it; buffers live on the device.
void fake_destroy_context(ALCcontext*) {
    call("alcDestroyContext");
    fake.context_alive = false;
    fake.sources.clear();
}

ALenum fake_get_error() {
    ALenum error = fake.al_error;
    fake.al_error = AL_NO_ERROR;
    return error;
}

ALCenum fake_alc_get_error(ALCdevice*) {
    ALCenum error = fake.alc_error;
    fake.alc_error = ALC_NO_ERROR;
    return error;
}

void fake_gen_sources(ALsizei count, ALuint* names) {
    call("alGenSources");
    for (ALsizei k = 0; k < count; ++k) {
        // Sources and buffers draw from the same counter, which starts at 1, so a source and a
        // buffer don't share a name and 0 isn't handed out at first.
        names[k] = fake.next_name++;
        fake.sources[names[k]] = {};
    }
}

void fake_source_f(ALuint name, ALenum parameter, ALfloat value) {
    call("alSourcef");
    FakeSource* source = find_source(name);
    if (source != nullptr && parameter == AL_GAIN) source->gain = value;
}

void fake_gen_buffers(ALsizei count, ALuint* names) {
    call("alGenBuffers");
    for (ALsizei k = 0; k < count; ++k) {
        names[k] = fake.next_name++;
        fake.buffers[names[k]] = {};
    }
}

void fake_buffer_data(ALuint name, ALenum format, const ALvoid* data, ALsizei size, ALsizei frequency) {
    call("alBufferData");
    auto found = fake.buffers.find(name);
    if (found == fake.buffers.end()) return fail(AL_INVALID_NAME);
    if (is_queued(name)) return fail(AL_INVALID_OPERATION);
    size_t frame = frame_bytes(format);
    // The zero test must come first, since the remainder would divide by zero. Five bytes of
    // AL_FORMAT_MONO16 leave a remainder of 1 and are refused.
    if (frame == 0 || size < 0 || static_cast<size_t>(size) % frame != 0) return fail(AL_INVALID_VALUE);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    found->second = {format, std::vector<uint8_t>(bytes, bytes + size), frequency};
}

void fake_queue_buffers(ALuint name, ALsizei count, const ALuint* names) {
    call("alSourceQueueBuffers");
    FakeSource* source = find_source(name);
    if (source == nullptr) return;
    for (ALsizei k = 0; k < count; ++k) source->queue.push_back(names[k]);
}

// Playing starts the queue again from its first buffer.
void fake_source_play(ALuint name) {
    call("alSourcePlay");
    FakeSource* source = find_source(name);
    if (source == nullptr) return;
    source->processed = 0;
    source->state = AL_PLAYING;
    skip_empty_buffers(*source);
}

void fake_source_stop(ALuint name) {
    call("alSourceStop");
    FakeSource* source = find_source(name);
    if (source == nullptr) return;
    source->processed = source->queue.size();
    source->state = AL_STOPPED;
}

void fake_get_source_i(ALuint name, ALenum parameter, ALint* value) {
    call(parameter == AL_SOURCE_STATE ? "alGetSourcei(AL_SOURCE_STATE)" : "alGetSourcei(AL_BUFFERS_PROCESSED)");
    // On an unknown name `*value` stays as the caller left it.
    FakeSource* source = find_source(name);
    if (source == nullptr) return;
    *value = parameter == AL_SOURCE_STATE ? source->state : static_cast<ALint>(source->processed);
}

void fake_unqueue_buffers(ALuint name, ALsizei count, ALuint* names) {
    call("alSourceUnqueueBuffers");
    FakeSource* source = find_source(name);
    if (source == nullptr) return;
    // Only played buffers may leave the queue. With three queued and two processed, unqueueing two
    // leaves one queued and `processed` at 0; asking for three fails and changes nothing.
    if (count < 0 || static_cast<size_t>(count) > source->processed) return fail(AL_INVALID_VALUE);
    for (ALsizei k = 0; k < count; ++k) {
        names[k] = source->queue.front();
        source->queue.pop_front();
    }
    source->processed -= static_cast<size_t>(count);
}

void fake_delete_buffers(ALsizei count, const ALuint* names) {
    call("alDeleteBuffers");
    for (ALsizei k = 0; k < count; ++k) {
        if (is_queued(names[k])) return fail(AL_INVALID_OPERATION);
        fake.buffers.erase(names[k]);
    }
}

void fake_delete_sources(ALsizei count, const ALuint* names) {
    call("alDeleteSources");
    for (ALsizei k = 0; k < count; ++k) fake.sources.erase(names[k]);
}

}  // namespace

FakeOpenAl& fake_openal() { return fake; }

void install_fake_openal() {
    // Assigns in place, so references from fake_openal() stay valid but see the reset values.
    fake = {};
    // Filled by position: the order here must match the member order of the table.
    openal() = {fake_open_device,   fake_is_extension_present, fake_get_string,      fake_create_context,
                fake_close_device,  fake_make_context_current, fake_destroy_context, fake_get_error,
                fake_alc_get_error, fake_gen_sources,          fake_source_f,        fake_gen_buffers,
                fake_buffer_data,   fake_queue_buffers,        fake_source_play,     fake_source_stop,
                fake_get_source_i,  fake_unqueue_buffers,      fake_delete_buffers,  fake_delete_sources};
    audio_state() = {};
}

void finish_buffer(ALuint name) {
    // An unknown name throws std::out_of_range here instead of setting an OpenAL error, and
    // nothing is logged.
    FakeSource& source = fake.sources.at(name);
    if (source.processed < source.queue.size()) ++source.processed;
    skip_empty_buffers(source);
}

void run_dry(ALuint name) {
    FakeSource& source = fake.sources.at(name);
    source.processed = source.queue.size();
    source.state = AL_STOPPED;
}

std::vector<std::string> calls_since(size_t first) {
    // A count beyond the log is clamped to its end and gives an empty list.
    return {fake.calls.begin() + static_cast<std::ptrdiff_t>(std::min(first, fake.calls.size())), fake.calls.end()};
}

}  // namespace korvella
