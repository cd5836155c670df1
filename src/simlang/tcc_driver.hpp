// tcc_driver: the only user of libtcc. Compiles C text to an ELF object kept in an anonymous
// in-memory file, and links such an object at an address of our choosing. libtcc keeps global
// state, so every call takes one process-wide lock; compiles side by side run in child processes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace simlang {

// An object file in memory; `fd` is -1 when compiling failed.
struct TccObject {
    int fd = -1;
    std::string error{};  // libtcc's messages, one per line
};

// Code laid out at `at` (an anonymous mapping owned by the caller after the call).
struct LinkedImage {
    uint8_t* at = nullptr;
    size_t size = 0;
    size_t mapped = 0;
    uint64_t entry = 0;   // offset of the entry symbol
    std::string error{};  // empty on success
};

TccObject compile_c_to_object(const std::string& c_text);
void close_object(TccObject& object);

// The compiler process, beside this library: compiles the C text of its standard input (a file that ends
// with a NUL, mapped rather than read) into the object file open as its standard output with compile_c_into,
// writes libtcc's messages to its standard error, and ends with status 0, or 1 when the text has errors.
constexpr const char* C_COMPILER_PROCESS_NAME = "korvella_c_compiler";
bool c_compiler_process_exists();

// Compiles the NUL-terminated `c_text` into the object file `fd` with no lock taken; false with libtcc's
// messages in `errors`.
bool compile_c_into(const char* c_text, int fd, std::string& errors);

// Compiles each text to an object, up to `at_once` side by side: one in this process, the others each in a
// compiler process of its own (in this one when none can be started), started from threads so that they
// start side by side while this process compiles. A child that fails, crashes or outlives
// CHILD_COMPILE_SECONDS gives an object with fd -1 and an error; no child and no file is left behind.
constexpr int CHILD_COMPILE_SECONDS = 300;
std::vector<TccObject> compile_c_to_objects(const std::vector<std::string>& c_texts, unsigned at_once);

// Joins relocatable objects into one, as a linker's relocatable output does: sections of one name laid end
// to end, the symbols of all kept. Closes nothing.
TccObject join_objects(const std::vector<TccObject>& objects);

// Links the object, with nothing else, at a fresh mapping and finds `entry_name` in it.
LinkedImage link_object(const TccObject& object, const char* entry_name);
void unmap_image(LinkedImage& image);

}  // namespace simlang
