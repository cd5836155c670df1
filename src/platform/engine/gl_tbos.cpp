// Named texture buffers: a buffer seen through a buffer texture. The handle is the texture's; names may
// repeat, and a lookup by name finds the first created. The storage is a buffer of the buffer table, so
// meshes write it by its id (gl_meshes gives it new storage).
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>

#include "platform/engine/engine_internal.hpp"
#include "platform/engine/game_engine.hpp"

namespace korvella::engine {

namespace {

struct TexelSize {
    GLenum format;
    uint32_t bytes;
};

// Components times bytes per component of every sized format a buffer texture may take.
constexpr TexelSize TEXEL_SIZES[] = {
    {GL_R8, 1},        {GL_R16, 2},        {GL_RG8, 2},         {GL_RG16, 4},         {GL_R16F, 2},
    {GL_R32F, 4},      {GL_RG16F, 4},      {GL_RG32F, 8},       {GL_R8I, 1},          {GL_R8UI, 1},
    {GL_R16I, 2},      {GL_R16UI, 2},      {GL_R32I, 4},        {GL_R32UI, 4},        {GL_RG8I, 2},
    {GL_RG8UI, 2},     {GL_RG16I, 4},      {GL_RG16UI, 4},      {GL_RG32I, 8},        {GL_RG32UI, 8},
    {GL_RGBA32F, 16},  {GL_RGB32F, 12},    {GL_RGBA16F, 8},     {GL_RGB16F, 6},       {GL_RGBA32UI, 16},
    {GL_RGB32UI, 12},  {GL_RGBA16UI, 8},   {GL_RGB16UI, 6},     {GL_RGBA8UI, 4},      {GL_RGB8UI, 3},
    {GL_RGBA32I, 16},  {GL_RGB32I, 12},    {GL_RGBA16I, 8},     {GL_RGB16I, 6},       {GL_RGBA8I, 4},
    {GL_RGB8I, 3},     {GL_R8_SNORM, 1},   {GL_RG8_SNORM, 2},   {GL_RGB8_SNORM, 3},   {GL_RGBA8_SNORM, 4},
    {GL_R16_SNORM, 2}, {GL_RG16_SNORM, 4}, {GL_RGB16_SNORM, 6}, {GL_RGBA16_SNORM, 8},
};
static_assert(std::size(TEXEL_SIZES) == 44);

// The first and one past the last byte where `now` differs from `before` (of the same size); none when equal.
std::optional<std::pair<uint32_t, uint32_t>> changed_stretch(const std::vector<uint8_t>& before, const uint8_t* now) {
    const auto size = static_cast<uint32_t>(before.size());
    constexpr uint32_t BLOCK = 4096;
    uint32_t first = 0;
    while (first < size && std::memcmp(before.data() + first, now + first, std::min(BLOCK, size - first)) == 0) {
        first += BLOCK;
    }
    if (first >= size) return std::nullopt;
    uint32_t end = size;
    while (end - first > BLOCK) {
        const uint32_t start = std::max(first, end - BLOCK);
        if (std::memcmp(before.data() + start, now + start, end - start) != 0) break;
        end = start;
    }
    return std::pair{first, end};
}

}  // namespace

EngineTbo* find_tbo(uint32_t handle) {
    std::vector<EngineTbo>& tbos = engine_state().tbos;
    auto found = std::find_if(tbos.begin(), tbos.end(), [&](const EngineTbo& tbo) { return tbo.texture == handle; });
    return found != tbos.end() ? &*found : nullptr;
}

uint32_t texel_bytes(int32_t internal_format) {
    for (const TexelSize& size : TEXEL_SIZES) {
        if (static_cast<int32_t>(size.format) == internal_format) return size.bytes;
    }
    return 0;
}

uint32_t tbo_create(const char* name, int32_t internal_format) {
    if (name == nullptr || engine_state().window == nullptr) return 0;
    GLuint buffer = 0;
    GLuint texture = 0;
    clear_gl_errors();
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
    engine_state().tbos.push_back({name, add_buffer(buffer, 0), texture, internal_format});
    return texture;
}

uint32_t tbo_find(const char* name) {
    if (name == nullptr) return 0;
    for (const EngineTbo& tbo : engine_state().tbos) {
        if (tbo.name == name) return tbo.texture;
    }
    return 0;
}

// The state area goes up every frame, 10 MB that mostly stay the same: the same bytes again are left out, and
// at the same size only the changed stretch is sent, into the storage the buffer has (new storage every frame
// costs the driver an allocation and its page faults).
int32_t tbo_clear_and_set_data(uint32_t handle, const void* bytes, uint32_t count, int32_t usage) {
    EngineTbo* tbo = find_tbo(handle);
    if (tbo == nullptr || (bytes == nullptr && count > 0)) return FAIL;
    EngineBuffer* buffer = find_buffer(tbo->buffer_id);
    const auto* data = static_cast<const uint8_t*>(bytes);
    if (count > 0 && buffer->size == count && buffer->uploaded.size() == count) {
        const std::optional<std::pair<uint32_t, uint32_t>> changed = changed_stretch(buffer->uploaded, data);
        if (!changed) return SUCCESS;
        const auto [first, end] = *changed;
        clear_gl_errors();
        glBindBuffer(GL_TEXTURE_BUFFER, buffer->gl_buffer);
        glBufferSubData(GL_TEXTURE_BUFFER, first, end - first, data + first);
        glBindBuffer(GL_TEXTURE_BUFFER, 0);
        if (glGetError() != GL_NO_ERROR) {
            buffer->uploaded.clear();
            return FAIL;
        }
        std::copy(data + first, data + end, buffer->uploaded.begin() + first);
        return SUCCESS;
    }
    clear_gl_errors();
    glBindBuffer(GL_TEXTURE_BUFFER, buffer->gl_buffer);
    glBufferData(GL_TEXTURE_BUFFER, count, bytes, static_cast<GLenum>(usage));
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
    buffer->uploaded.clear();
    if (glGetError() != GL_NO_ERROR) return FAIL;
    buffer->size = count;
    buffer->uploaded.assign(data, data + count);
    return SUCCESS;
}

uint32_t tbo_get_max_texel_count() {
    return static_cast<uint32_t>(std::max(engine_state().max_texture_buffer_size, 0));
}

// The new storage is a new GL buffer that takes over the id, so no copy goes through a temporary; the old
// GL buffer is released once the texture views the new one.
uint32_t renew_tbo_storage(uint32_t handle, uint32_t texels, int32_t usage, uint32_t keep) {
    EngineTbo* tbo = find_tbo(handle);
    if (tbo == nullptr || texels > tbo_get_max_texel_count()) return 0;
    uint64_t size = static_cast<uint64_t>(texels) * texel_bytes(tbo->internal_format);
    if (size == 0 || size > UINT32_MAX) return 0;
    EngineBuffer* buffer = find_buffer(tbo->buffer_id);
    uint32_t kept = std::min(keep, buffer->size);
    GLuint renewed = new_gl_buffer(static_cast<uint32_t>(size), usage, buffer->gl_buffer, kept);
    if (renewed == 0) return 0;
    glBindTexture(GL_TEXTURE_BUFFER, tbo->texture);
    glTexBuffer(GL_TEXTURE_BUFFER, static_cast<GLenum>(tbo->internal_format), renewed);
    glBindTexture(GL_TEXTURE_BUFFER, 0);
    glDeleteBuffers(1, &buffer->gl_buffer);
    *buffer = {renewed, static_cast<uint32_t>(size)};
    return tbo->buffer_id;
}

void destroy_tbos() {
    for (const EngineTbo& tbo : engine_state().tbos) {
        glDeleteTextures(1, &tbo.texture);
        forget_buffer(tbo.buffer_id);
    }
    engine_state().tbos.clear();
}

}  // namespace korvella::engine
