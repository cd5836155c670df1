// The engine's buffers: vertex buffers of meshes and the storage of texture buffers, known by ids of our own.
// Writes are checked against the buffer's size and change nothing when they do not fit entirely. Vertex
// buffers are written in their copy and uploaded before the next draw (one GL call per buffer, where the
// setters make one write per attribute of each instance); a write of the bytes a vertex buffer already holds
// marks nothing to upload.
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/engine/engine_internal.hpp"
#include "platform/engine/game_engine.hpp"

namespace korvella::engine {

namespace {

bool fits(const EngineBuffer& buffer, uint32_t offset, uint64_t count) {
    return static_cast<uint64_t>(offset) + count <= buffer.size;
}

bool is_buffer_usage(int32_t usage) { return usage >= GL_STREAM_DRAW && usage <= GL_DYNAMIC_COPY; }

void mark_dirty(uint32_t id, EngineBuffer& buffer, uint32_t begin, uint32_t end) {
    if (begin >= end) return;
    buffer.version = ++engine_state().buffer_writes;
    if (buffer.dirty_begin == buffer.dirty_end) {
        engine_state().dirty_buffers.push_back(id);
        buffer.dirty_begin = begin;
        buffer.dirty_end = end;
        return;
    }
    buffer.dirty_begin = std::min(buffer.dirty_begin, begin);
    buffer.dirty_end = std::max(buffer.dirty_end, end);
}

// Writes `count` bytes at `offset` of the buffer bound to GL_COPY_WRITE_BUFFER through a mapping.
template <typename Write>
void write_mapped(uint32_t offset, uint32_t count, Write write) {
    if (count == 0) return;
    void* place = glMapBufferRange(GL_COPY_WRITE_BUFFER, offset, count, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (place == nullptr) return;
    write(static_cast<unsigned char*>(place));
    glUnmapBuffer(GL_COPY_WRITE_BUFFER);
}

// Writes into a buffer: a vertex buffer's copy, or texture-buffer storage through a mapping.
template <typename Write>
void write_buffer(uint32_t id, EngineBuffer& buffer, uint32_t offset, uint32_t count, Write write) {
    if (count == 0) return;
    if (buffer.vertex) {
        write(buffer.bytes.data() + offset);
        mark_dirty(id, buffer, offset, offset + count);
        return;
    }
    buffer.uploaded.clear();
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer.gl_buffer);
    write_mapped(offset, count, write);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

}  // namespace

EngineBuffer* find_buffer(uint32_t id) {
    auto found = engine_state().buffers.find(id);
    return found != engine_state().buffers.end() ? &found->second : nullptr;
}

uint32_t add_buffer(uint32_t gl_buffer, uint32_t size) {
    uint32_t id = engine_state().next_buffer_id++;
    engine_state().buffers[id] = {gl_buffer, size};
    return id;
}

uint32_t add_vertex_buffer(uint32_t size, int32_t usage, const EngineBuffer* source, uint32_t copy) {
    if (!is_buffer_usage(usage)) return 0;
    EngineBuffer buffer{0, size, true, std::vector<uint8_t>(size)};
    if (source != nullptr) {
        size_t copied = std::min<size_t>({copy, source->bytes.size(), size});
        std::copy_n(source->bytes.begin(), copied, buffer.bytes.begin());
    }
    clear_gl_errors();
    glGenBuffers(1, &buffer.gl_buffer);
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer.gl_buffer);
    glBufferData(GL_COPY_WRITE_BUFFER, size, buffer.bytes.data(), static_cast<GLenum>(usage));
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteBuffers(1, &buffer.gl_buffer);
        return 0;
    }
    buffer.version = ++engine_state().buffer_writes;
    uint32_t id = engine_state().next_buffer_id++;
    engine_state().buffers[id] = std::move(buffer);
    return id;
}

void forget_buffer(uint32_t id) {
    EngineBuffer* buffer = find_buffer(id);
    if (buffer == nullptr) return;
    glDeleteBuffers(1, &buffer->gl_buffer);
    engine_state().buffers.erase(id);
}

void upload_vertex_buffers() {
    for (uint32_t id : engine_state().dirty_buffers) {
        EngineBuffer* buffer = find_buffer(id);
        if (buffer == nullptr || buffer->dirty_begin == buffer->dirty_end) continue;  // released meanwhile
        glBindBuffer(GL_COPY_WRITE_BUFFER, buffer->gl_buffer);
        glBufferSubData(GL_COPY_WRITE_BUFFER, buffer->dirty_begin, buffer->dirty_end - buffer->dirty_begin,
                        buffer->bytes.data() + buffer->dirty_begin);
        buffer->dirty_begin = buffer->dirty_end = 0;
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    engine_state().dirty_buffers.clear();
}

void clear_gl_errors() {
    while (glGetError() != GL_NO_ERROR) {
    }
}

uint32_t new_gl_buffer(uint32_t size, int32_t usage, uint32_t source, uint32_t copy) {
    if (!is_buffer_usage(usage)) return 0;
    clear_gl_errors();
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
    glBufferData(GL_COPY_WRITE_BUFFER, size, nullptr, static_cast<GLenum>(usage));
    uint32_t copied = source != 0 ? std::min(copy, size) : 0;
    if (copied > 0) {
        glBindBuffer(GL_COPY_READ_BUFFER, source);
        glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, copied);
        glBindBuffer(GL_COPY_READ_BUFFER, 0);
    }
    write_mapped(copied, size - copied, [&](unsigned char* place) { std::memset(place, 0, size - copied); });
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    if (glGetError() == GL_NO_ERROR) return buffer;
    glDeleteBuffers(1, &buffer);
    return 0;
}

int32_t multi_mesh_2d_set_buffer(uint32_t id, uint32_t offset, const void* bytes, uint32_t count) {
    EngineBuffer* buffer = find_buffer(id);
    if (buffer == nullptr || (bytes == nullptr && count > 0) || !fits(*buffer, offset, count)) return FAIL;
    if (buffer->vertex) {
        // Bytes that are already there leave the buffer as it is: a static pass that writes a whole board again
        // after one edit then uploads, and lays out again, only what the edit changed.
        if (count == 0 || std::memcmp(buffer->bytes.data() + offset, bytes, count) == 0) return SUCCESS;
        write_buffer(id, *buffer, offset, count, [&](unsigned char* place) { std::memcpy(place, bytes, count); });
    } else if (count > 0) {
        buffer->uploaded.clear();
        glBindBuffer(GL_COPY_WRITE_BUFFER, buffer->gl_buffer);
        glBufferSubData(GL_COPY_WRITE_BUFFER, offset, count, bytes);
        glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    }
    return SUCCESS;
}

int32_t multi_mesh_2d_fill_buffer(uint32_t id, uint32_t offset, const void* value, uint32_t size, uint32_t repeat) {
    EngineBuffer* buffer = find_buffer(id);
    uint64_t total = static_cast<uint64_t>(size) * repeat;
    if (buffer == nullptr || (value == nullptr && total > 0) || !fits(*buffer, offset, total)) return FAIL;
    write_buffer(id, *buffer, offset, static_cast<uint32_t>(total), [&](unsigned char* place) {
        for (uint32_t k = 0; k < repeat; ++k) std::memcpy(place + static_cast<size_t>(k) * size, value, size);
    });
    return SUCCESS;
}

// Texture-buffer storage has no copy of ours: its bytes are read back for the move (GL refuses a copy within
// one buffer whose ranges overlap).
int32_t multi_mesh_2d_move_buffer(uint32_t id, uint32_t to, uint32_t from, uint32_t count) {
    EngineBuffer* buffer = find_buffer(id);
    if (buffer == nullptr || !fits(*buffer, to, count) || !fits(*buffer, from, count)) return FAIL;
    if (count == 0 || to == from) return SUCCESS;
    if (buffer->vertex) {
        std::memmove(buffer->bytes.data() + to, buffer->bytes.data() + from, count);
        mark_dirty(id, *buffer, to, to + count);
        return SUCCESS;
    }
    std::vector<uint8_t> moved(count);
    buffer->uploaded.clear();
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer->gl_buffer);
    glGetBufferSubData(GL_COPY_WRITE_BUFFER, from, count, moved.data());
    glBufferSubData(GL_COPY_WRITE_BUFFER, to, count, moved.data());
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    return SUCCESS;
}

// A vertex buffer's new storage gets its copy's bytes with the next upload.
int32_t multi_mesh_2d_orphan_buffer(uint32_t id, int32_t usage) {
    EngineBuffer* buffer = find_buffer(id);
    if (buffer == nullptr || !is_buffer_usage(usage)) return FAIL;
    buffer->uploaded.clear();
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer->gl_buffer);
    glBufferData(GL_COPY_WRITE_BUFFER, buffer->size, nullptr, static_cast<GLenum>(usage));
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    if (buffer->vertex) mark_dirty(id, *buffer, 0, buffer->size);
    return SUCCESS;
}

// Core GL 3.3 has no call that clears a buffer: the bytes are written.
int32_t multi_mesh_2d_clear_buffer(uint32_t id) {
    EngineBuffer* buffer = find_buffer(id);
    if (buffer == nullptr) return FAIL;
    write_buffer(id, *buffer, 0, buffer->size, [&](unsigned char* place) { std::memset(place, 0, buffer->size); });
    return SUCCESS;
}

}  // namespace korvella::engine
