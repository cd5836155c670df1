/*
 * Forwards operations on a mesh handle to the engine, turning spans into pointer and length pairs
 * and enums into integers. Creation yields a handle whose id goes into the later mesh calls, while
 * buffer writes need only the id that an allocation stored. Little is decided here: initial bytes
 * are checked for size, texture buffer sizes become texel counts, and instance counts are held to
 * the capacity.
 */
#include "multi_mesh.hpp"

#include "model/core/errors.hpp"
#include "platform/engine/game_engine.hpp"

namespace korvella {

namespace {

// The engine reads a list as records of three 32-bit words: type, location, end offset.
static_assert(sizeof(VertexAttribute) == 3 * sizeof(uint32_t));

uint32_t list_length(std::span<const VertexAttribute> attributes) { return static_cast<uint32_t>(attributes.size()); }

// The engine gets a bare pointer without a length, so the size has to be checked here or it could
// read past the span. With a stride of 8 bytes, four records need at least 32 bytes; extra bytes
// are accepted.
const void* initial_bytes(std::span<const uint8_t> initial, std::span<const VertexAttribute> attributes,
                          uint32_t records) {
    // Empty means the block starts without data. This has to come before the check, which an empty
    // span would fail for any layout with a non-zero stride.
    if (initial.empty()) return nullptr;
    KV_CHECK(initial.size() >= static_cast<size_t>(layout_stride(attributes)) * records,
             "the initial bytes of a block hold all its records");
    return initial.data();
}

}  // namespace

std::optional<MultiMesh> multi_mesh::create(int32_t draw_layer, Shader shader, uint32_t capacity, bool snapshot_mode) {
    uint32_t id = game_engine().multi_mesh_2d_create(draw_layer, shader.id, snapshot_mode ? 1 : 0);
    if (id == 0) return std::nullopt;
    // The capacity is only remembered in the handle, not told to the engine; storage for that many
    // instances comes from the separate allocation calls.
    return MultiMesh{id, shader, capacity, snapshot_mode, draw_layer};
}

int32_t set_primitive_mode(const MultiMesh& mesh, uint32_t mode, uint32_t vertices) {
    return game_engine().multi_mesh_2d_set_primitive_mode(mesh.id, mode, vertices);
}

int32_t bind_texture(const MultiMesh& mesh, uint32_t texture_id, const std::string& sampler) {
    return game_engine().multi_mesh_2d_bind_texture(mesh.id, texture_id, sampler.c_str());
}

void destroy(const MultiMesh& mesh) { game_engine().multi_mesh_2d_destroy(mesh.id); }

void allocate_vbo(const MultiMesh& mesh, uint32_t& buffer_id, uint32_t size, BufferUsage usage, uint32_t source,
                  uint32_t copy) {
    // The answer replaces `buffer_id` even when it is 0. `source` is taken by value, so a caller
    // may pass the id held in the same variable, but it needs its own copy of the old id if it
    // wants to fall back on it.
    buffer_id = game_engine().multi_mesh_2d_allocate_vbo(mesh.id, size, static_cast<int32_t>(usage), source, copy);
}

uint32_t texel_count(InternalFormat format, uint32_t size) {
    uint32_t bytes = texel_bytes(format);
    KV_CHECK(bytes > 0, "every texture buffer format has a texel size");
    // Rounds up, so a partly used last texel still gets storage: 10 bytes at 4 bytes a texel give
    // (10 + 3) / 4 = 3. The sum is taken in 64 bits because a size near the 32-bit maximum would
    // wrap to a tiny count.
    return static_cast<uint32_t>((static_cast<uint64_t>(size) + bytes - 1) / bytes);
}

void allocate_tbo(const MultiMesh& mesh, Tbo& tbo, uint32_t size, BufferUsage usage, uint32_t keep) {
    // The size is converted to texels while `keep` stays in bytes, so the two must not be mixed
    // up. A size of 0 gives 0 texels.
    uint32_t answer = game_engine().multi_mesh_2d_allocate_tbo(mesh.id, tbo.id, texel_count(tbo.internal_format, size),
                                                               static_cast<int32_t>(usage), keep);
    if (answer != 0) tbo.buffer_id = static_cast<int32_t>(answer);
}

int32_t define_vbo_scalar(const MultiMesh& mesh, uint32_t buffer_id, uint32_t offset, std::span<const uint8_t> initial,
                          std::span<const VertexAttribute> attributes) {
    // Scalar values are shared by the whole mesh, hence one record.
    return game_engine().multi_mesh_2d_define_vbo_scalar(
        mesh.id, buffer_id, offset, initial_bytes(initial, attributes, 1), attributes.data(), list_length(attributes));
}

int32_t define_vbo(const MultiMesh& mesh, uint32_t buffer_id, uint32_t offset, std::span<const uint8_t> initial,
                   std::span<const VertexAttribute> attributes) {
    // Four records, one for each corner of a quad; shorter initial data stops at the check in
    // initial_bytes.
    return game_engine().multi_mesh_2d_define_vbo(mesh.id, buffer_id, offset, initial_bytes(initial, attributes, 4),
                                                  attributes.data(), list_length(attributes));
}

int32_t define_vbo_instanced(const MultiMesh& mesh, uint32_t buffer_id, uint32_t offset,
                             std::span<const VertexAttribute> attributes) {
    return game_engine().multi_mesh_2d_define_vbo_instanced(mesh.id, buffer_id, offset, attributes.data(),
                                                            list_length(attributes));
}

int32_t set_min_view_scale(const MultiMesh& mesh, float scale) {
    return game_engine().multi_mesh_2d_set_min_view_scale(mesh.id, scale);
}

int32_t set_cull_boxes(const MultiMesh& mesh, std::span<const float> boxes) {
    // Four floats make one box, so 12 floats are sent as 3 boxes and an incomplete box at the end
    // is dropped. An empty span sends a count of 0.
    return game_engine().multi_mesh_2d_set_cull_boxes(mesh.id, boxes.data(), static_cast<uint32_t>(boxes.size() / 4));
}

int32_t set_culling(const MultiMesh& mesh, const MeshCulling& culling) {
    return game_engine().multi_mesh_2d_set_culling(mesh.id, culling.position_location, culling.corner_location);
}

int32_t set_count(const MultiMesh& mesh, uint32_t count) {
    // With a capacity of 16, a count of 16 reaches the engine and 17 does not. On FAIL the engine
    // keeps the count it had.
    if (count > mesh.max_instance_count) return FAIL;
    return game_engine().multi_mesh_2d_set_instance_count(mesh.id, count);
}

void set_buffer(uint32_t buffer_id, uint32_t offset, std::span<const uint8_t> bytes) {
    game_engine().multi_mesh_2d_set_buffer(buffer_id, offset, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void move_buffer(uint32_t buffer_id, uint32_t to, uint32_t from, uint32_t count) {
    // All three values are in bytes, with the destination before the source; callers that think in
    // instances must multiply by their stride first.
    game_engine().multi_mesh_2d_move_buffer(buffer_id, to, from, count);
}

void fill_buffer(uint32_t buffer_id, uint32_t offset, std::span<const uint8_t> value, uint32_t repeat) {
    game_engine().multi_mesh_2d_fill_buffer(buffer_id, offset, value.data(), static_cast<uint32_t>(value.size()),
                                            repeat);
}

void orphan_buffer(uint32_t buffer_id, BufferUsage usage) {
    game_engine().multi_mesh_2d_orphan_buffer(buffer_id, static_cast<int32_t>(usage));
}

void clear_buffer(uint32_t buffer_id) { game_engine().multi_mesh_2d_clear_buffer(buffer_id); }

}  // namespace korvella
