/*
 * Binds OpenAL at run time: the library is opened, each entry point is looked up by name into a
 * local table, and only a complete table is copied into the one that openal() hands out. Until
 * load_openal has run, that table holds null pointers, so it must come before any sound call.
 * Silencing ALSA is a separate step that uses the table not at all.
 */
#include "presenter/services/sound/openal/openal.hpp"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "model/core/load_failure.hpp"

namespace korvella {

namespace {

// A field added to OpenAl stops the build here, as a reminder that resolve_all needs a matching
// line; without one the pointer would stay null until its first call crashed.
static_assert(sizeof(OpenAl) == 20 * sizeof(void*), "the twenty entry points");

OpenAl process_table{};

// Resolves one entry unless an earlier one is already missing; the first missing one is reported.
template <typename Entry>
void resolve(void* library, const char* name, Entry& entry, std::string& failure) {
    if (!failure.empty()) return;
    // Entry is deduced from the table's field, so the untyped address takes that field's
    // signature; name and field must therefore agree on each line of resolve_all.
    entry = reinterpret_cast<Entry>(::dlsym(library, name));
    if (entry == nullptr) failure = library_import_failure(name);
}

std::string resolve_all(void* library, OpenAl& table) {
    std::string failure;
    resolve(library, "alcOpenDevice", table.alcOpenDevice, failure);
    resolve(library, "alcIsExtensionPresent", table.alcIsExtensionPresent, failure);
    resolve(library, "alcGetString", table.alcGetString, failure);
    resolve(library, "alcCreateContext", table.alcCreateContext, failure);
    resolve(library, "alcCloseDevice", table.alcCloseDevice, failure);
    resolve(library, "alcMakeContextCurrent", table.alcMakeContextCurrent, failure);
    resolve(library, "alcDestroyContext", table.alcDestroyContext, failure);
    resolve(library, "alGetError", table.alGetError, failure);
    resolve(library, "alcGetError", table.alcGetError, failure);
    resolve(library, "alGenSources", table.alGenSources, failure);
    resolve(library, "alSourcef", table.alSourcef, failure);
    resolve(library, "alGenBuffers", table.alGenBuffers, failure);
    resolve(library, "alBufferData", table.alBufferData, failure);
    resolve(library, "alSourceQueueBuffers", table.alSourceQueueBuffers, failure);
    resolve(library, "alSourcePlay", table.alSourcePlay, failure);
    resolve(library, "alSourceStop", table.alSourceStop, failure);
    resolve(library, "alGetSourcei", table.alGetSourcei, failure);
    resolve(library, "alSourceUnqueueBuffers", table.alSourceUnqueueBuffers, failure);
    resolve(library, "alDeleteBuffers", table.alDeleteBuffers, failure);
    resolve(library, "alDeleteSources", table.alDeleteSources, failure);
    return failure;
}

constexpr const char* ALSA_LIBRARY_NAME = "libasound.so.2";

// ALSA's error handler type: file, line, function, error number, then a printf format and its arguments.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

OpenAlLoad open_openal_library(const std::string& path) {
    // RTLD_NOW binds the library's own undefined functions here, so an unmet dependency fails at
    // start-up and not in the middle of a sound call. RTLD_LOCAL keeps its symbols out of later
    // libraries' lookups.
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return {{}, library_load_failure(path, ::dlerror())};
    OpenAlLoad load;
    load.failure = resolve_all(library, load.table);
    // On success the handle is deliberately left open, since the table points into the library's
    // code.
    if (load.failure.empty()) return load;
    ::dlclose(library);
    // The table goes back empty: entries found before the missing one would point into the library
    // just closed.
    return {{}, load.failure};
}

void load_openal() {
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);  // a level the player set stays
    OpenAlLoad load = open_openal_library(OPENAL_LIBRARY_NAME);
    if (!load.failure.empty()) {
        std::fputs(load.failure.c_str(), stderr);
        std::exit(1);
    }
    process_table = load.table;
}

OpenAl& openal() { return process_table; }

// The handle is kept: ALSA stays loaded, so its handler cannot fall back to the default with a reload.
void silence_alsa_errors() {
    // RTLD_NOLOAD yields a handle only if ALSA is already in the process, so a call made before
    // anything has loaded it changes nothing.
    void* library = ::dlopen(ALSA_LIBRARY_NAME, RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) return;
    auto set_handler = reinterpret_cast<SetAlsaErrorHandler>(::dlsym(library, "snd_lib_error_set_handler"));
    if (set_handler != nullptr) set_handler(&ignore_alsa_error);
}

}  // namespace korvella
