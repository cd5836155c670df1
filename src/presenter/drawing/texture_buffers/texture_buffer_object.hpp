// texture_buffer_object: the large arrays shaders read as texture buffers, each known to the platform
// library by the name of the shader variable that samples it. Creating a named buffer, finding one made
// elsewhere, replacing a buffer's whole content. Nothing here releases a buffer. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "presenter/values/c_ffi.hpp"

namespace korvella {

struct Tbo {
    uint32_t id = 0;        // the library's handle; never 0
    int32_t buffer_id = 0;  // a mesh's storage for it: 0 after tbo_create, -1 after tbo_find
    std::string name{};
    InternalFormat internal_format = InternalFormat::R_8_Ui;
    BufferUsage usage = BufferUsage::StreamDraw;
    bool operator==(const Tbo&) const = default;
};

std::optional<Tbo> tbo_create(const std::string& name, InternalFormat internal_format, BufferUsage usage);
// The format and usage are the caller's word, not looked up.
std::optional<Tbo> tbo_find(const std::string& name, InternalFormat internal_format, BufferUsage usage);
int32_t tbo_clear_and_set_data(const Tbo& tbo, const void* bytes, uint32_t count);

// For failure lines: (texture_id: 5, buffer_id: -1, uniform_name: "u_sim_state", format: R_8_Ui,
// usage_hint: StreamDraw).
std::string to_text(const Tbo& tbo);

}  // namespace korvella
