// openal: the OpenAL entry points the game's sound uses, resolved by name from OpenAL Soft's library when
// the program starts and called only through this table, so that tests can put a fake in its place.
#pragma once

#ifndef AL_NO_PROTOTYPES
#define AL_NO_PROTOTYPES
#endif
#ifndef ALC_NO_PROTOTYPES
#define ALC_NO_PROTOTYPES
#endif
#include <AL/al.h>
#include <AL/alc.h>

#include <string>

namespace korvella {

inline constexpr const char* OPENAL_LIBRARY_NAME = "libopenal.so.1";

// The entry points in the order they are resolved.
struct OpenAl {
    LPALCOPENDEVICE alcOpenDevice = nullptr;
    LPALCISEXTENSIONPRESENT alcIsExtensionPresent = nullptr;
    LPALCGETSTRING alcGetString = nullptr;
    LPALCCREATECONTEXT alcCreateContext = nullptr;
    LPALCCLOSEDEVICE alcCloseDevice = nullptr;
    LPALCMAKECONTEXTCURRENT alcMakeContextCurrent = nullptr;
    LPALCDESTROYCONTEXT alcDestroyContext = nullptr;
    LPALGETERROR alGetError = nullptr;
    LPALCGETERROR alcGetError = nullptr;
    LPALGENSOURCES alGenSources = nullptr;
    LPALSOURCEF alSourcef = nullptr;
    LPALGENBUFFERS alGenBuffers = nullptr;
    LPALBUFFERDATA alBufferData = nullptr;
    LPALSOURCEQUEUEBUFFERS alSourceQueueBuffers = nullptr;
    LPALSOURCEPLAY alSourcePlay = nullptr;
    LPALSOURCESTOP alSourceStop = nullptr;
    LPALGETSOURCEI alGetSourcei = nullptr;
    LPALSOURCEUNQUEUEBUFFERS alSourceUnqueueBuffers = nullptr;
    LPALDELETEBUFFERS alDeleteBuffers = nullptr;
    LPALDELETESOURCES alDeleteSources = nullptr;
};

// An opened table, or the lines that say why not ("could not load: ...\n", "could not import: ...\n").
struct OpenAlLoad {
    OpenAl table{};
    std::string failure{};
};

OpenAlLoad open_openal_library(const std::string& path);

// Program start: loads OPENAL_LIBRARY_NAME into the process's table; on failure writes the lines to standard
// error and ends the process with status 1. OpenAL Soft's own log is off (ALSOFT_LOGLEVEL 0) unless the
// environment sets a level: it reads the level once, at its first call, and would otherwise write a line at
// every retry of a missing device.
void load_openal();

// Silences the error lines of ALSA, which OpenAL Soft drives, when it is loaded: each failed opening of a
// missing device writes about ten. Nothing when ALSA is not in the process.
void silence_alsa_errors();

// The process's table; tests assign their fake to it.
OpenAl& openal();

}  // namespace korvella
