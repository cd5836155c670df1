/*
 * Wraps the platform library's named texture buffers in plain Tbo values. Handle 0 from the
 * library becomes an empty result, so callers test the optional and not the id. Copies of a Tbo
 * refer to the same buffer.
 */
#include "texture_buffer_object.hpp"

#include "platform/engine/game_engine.hpp"

namespace korvella {

std::optional<Tbo> tbo_create(const std::string& name, InternalFormat internal_format, BufferUsage usage) {
    uint32_t handle = game_engine().tbo_create(name.c_str(), static_cast<int32_t>(internal_format));
    if (handle == 0) return std::nullopt;
    return Tbo{handle, 0, name, internal_format, usage};
}

std::optional<Tbo> tbo_find(const std::string& name, InternalFormat internal_format, BufferUsage usage) {
    uint32_t handle = game_engine().tbo_find(name.c_str());
    if (handle == 0) return std::nullopt;
    // The -1 makes this record unequal to the one tbo_create gave for the same buffer.
    return Tbo{handle, -1, name, internal_format, usage};
}

std::string to_text(const Tbo& tbo) {
    return "(texture_id: " + std::to_string(tbo.id) + ", buffer_id: " + std::to_string(tbo.buffer_id) +
           ", uniform_name: \"" + tbo.name + "\", format: " + to_text(tbo.internal_format) +
           ", usage_hint: " + to_text(tbo.usage) + ")";
}

int32_t tbo_clear_and_set_data(const Tbo& tbo, const void* bytes, uint32_t count) {
    // The usage kept in the record goes along with each replacement.
    return game_engine().tbo_clear_and_set_data(tbo.id, bytes, count, static_cast<int32_t>(tbo.usage));
}

}  // namespace korvella
