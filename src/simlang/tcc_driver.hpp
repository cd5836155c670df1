// tcc_driver: the only user of libtcc. Compiles C text to an ELF object kept in an anonymous
// in-memory file, and links such an object at an address of our choosing. libtcc keeps global
// state, so every call takes one process-wide lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

// Links the object, with nothing else, at a fresh mapping and finds `entry_name` in it.
LinkedImage link_object(const TccObject& object, const char* entry_name);
void unmap_image(LinkedImage& image);

}  // namespace simlang
