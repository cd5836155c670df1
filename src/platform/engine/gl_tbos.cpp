// Named texture buffers: a buffer object seen through a buffer texture. The handle is the texture's; names
// may repeat, and a lookup by name finds the first created.
#include <epoxy/gl.h>

#include <algorithm>

#include "platform/engine/engine_internal.hpp"
#include "platform/engine/game_engine.hpp"

namespace korvella::engine {

namespace {

EngineTbo* find_by_handle(uint32_t handle) {
    std::vector<EngineTbo>& tbos = engine_state().tbos;
    auto found = std::find_if(tbos.begin(), tbos.end(), [&](const EngineTbo& tbo) { return tbo.texture == handle; });
    return found != tbos.end() ? &*found : nullptr;
}

}  // namespace

uint32_t tbo_create(const char* name, int32_t internal_format) {
    if (name == nullptr || engine_state().window == nullptr) return 0;
    GLuint buffer = 0;
    GLuint texture = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_TEXTURE_BUFFER, buffer);
    glBufferData(GL_TEXTURE_BUFFER, 0, nullptr, GL_DYNAMIC_DRAW);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_BUFFER, texture);
    glTexBuffer(GL_TEXTURE_BUFFER, static_cast<GLenum>(internal_format), buffer);
    glBindTexture(GL_TEXTURE_BUFFER, 0);
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &texture);
        glDeleteBuffers(1, &buffer);
        return 0;
    }
    engine_state().tbos.push_back({name, buffer, texture, internal_format});
    return texture;
}

uint32_t tbo_find(const char* name) {
    if (name == nullptr) return 0;
    for (const EngineTbo& tbo : engine_state().tbos) {
        if (tbo.name == name) return tbo.texture;
    }
    return 0;
}

int32_t tbo_clear_and_set_data(uint32_t handle, const void* bytes, uint32_t count, int32_t usage) {
    EngineTbo* tbo = find_by_handle(handle);
    if (tbo == nullptr || (bytes == nullptr && count > 0)) return FAIL;
    glBindBuffer(GL_TEXTURE_BUFFER, tbo->buffer);
    glBufferData(GL_TEXTURE_BUFFER, count, bytes, static_cast<GLenum>(usage));
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
    return glGetError() == GL_NO_ERROR ? SUCCESS : FAIL;
}

void destroy_tbos() {
    for (const EngineTbo& tbo : engine_state().tbos) {
        glDeleteTextures(1, &tbo.texture);
        glDeleteBuffers(1, &tbo.buffer);
    }
    engine_state().tbos.clear();
}

}  // namespace korvella::engine
