/*
 * Builds, grows and addresses the engine meshes behind the mesh records, driven by a blueprint
 * that lists buffers and attribute layouts. Creation and growth share start_build and
 * allocate_buffer, then define_blocks describes the finished buffers to the new mesh. MeshParts
 * points into the caller's record, which is how new ids reach it. Sizes and offsets are computed
 * in 64 bits and given up when they pass 32, so a wrapped number never reaches a buffer call.
 */
#include "common.hpp"

#include <algorithm>
#include <string>

#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "platform/engine/game_engine.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

namespace {

bool is_vertex_buffer(MeshBufferSlot slot) { return slot == mbs_vbo_static || slot == mbs_vbo_stream; }

uint32_t* vbo_of(const MeshParts& parts, MeshBufferSlot slot) {
    // The slot itself is the index, so the two vertex slots must keep the values 0 and 1.
    uint32_t* vbo = parts.vbos[slot];
    KV_CHECK(vbo != nullptr, "a mesh type's blueprint names only buffers its record has");
    return vbo;
}

Tbo* tbo_of(const MeshParts& parts, MeshBufferSlot slot) {
    // Texture slots are numbered on from mbs_tbo_static, so the difference runs from 0 to 4 over
    // the five of them.
    Tbo* tbo = parts.tbos[slot - mbs_tbo_static];
    KV_CHECK(tbo != nullptr, "a mesh type's blueprint names only buffers its record has");
    return tbo;
}

// Sizes of C instances and of a fixed part; nothing when they pass what a 32-bit size holds.
std::optional<uint32_t> buffer_bytes(uint32_t instances, uint32_t per_instance, uint32_t fixed) {
    // The widening must come before the product: 70000 instances of 70000 bytes are 4900000000,
    // which 32 bits would wrap to 605032704 and pass off as a valid size.
    uint64_t total = static_cast<uint64_t>(instances) * per_instance + fixed;
    if (total > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(total);
}

// A buffer for C instances takes fixed + C * per_instance bytes; the fixed part is what lies
// before the first instance.
struct BufferSize {
    uint32_t per_instance = 0;
    uint32_t fixed = 0;
};

BufferSize size_of(const MeshBlueprint& blueprint, const MeshBuffer& buffer) {
    switch (buffer.slot) {
    // The static buffer holds scalars, then vertices, then instances, so the first two make up its
    // fixed part.
    case mbs_vbo_static: return {instance_stride(blueprint.layout), instance_block_offset(blueprint.layout)};
    case mbs_vbo_stream: return {stream_stride(blueprint.layout), 0};
    case mbs_tbo_static:
    case mbs_tbo_dynamic:
    case mbs_tbo_stream:
    case mbs_tbo_stream_0:
    // A shared buffer counts as 0 bytes per instance: allocate_buffer then asks for no storage of
    // its own, and move_engine_instances passes it by.
    case mbs_tbo_stream_1: return {buffer.shared ? 0 : buffer.element_bytes, 0};
    }
    internal_fault("unknown mesh buffer slot");
}

// Steps of one creation or growth: the new engine mesh and the summary so far. A failed step logs its line
// and destroys the new mesh: nothing made on the way draws stray quads.
struct MeshBuild {
    std::optional<MultiMesh> mesh{};
    std::string summary{};
};

// The result is always false, so a step can log, clean up and leave in one return. The mesh may
// still be empty here, when its own creation was the step that failed.
bool fail_build(MeshBuild& build, const std::string& line) {
    log(line);
    if (build.mesh) destroy(*build.mesh);
    build.mesh.reset();
    return false;
}

bool start_build(MeshBuild& build, const MeshParts& parts, const MeshBlueprint& blueprint, int32_t draw_layer,
                 uint32_t capacity, bool snapshot_mode) {
    build.mesh = multi_mesh::create(draw_layer, parts.shader, capacity, snapshot_mode);
    if (!build.mesh) return fail_build(build, "Failed to create mesh");
    // A scale of 0 means the blueprint asks for none, and the engine's setting is left alone; an
    // empty culling below works the same way.
    if (blueprint.min_view_scale > 0.0f && set_min_view_scale(*build.mesh, blueprint.min_view_scale) != SUCCESS) {
        return fail_build(build, "Failed to set minimum view scale");
    }
    if (blueprint.culling && set_culling(*build.mesh, *blueprint.culling) != SUCCESS) {
        return fail_build(build, "Failed to set culling");
    }
    for (size_t k = 0; k < parts.textures.size(); ++k) {
        // The flag decides the name, not the number of textures: a list with a single texture
        // still binds "u_texture_0", a lone texture outside a list "u_texture".
        std::string sampler = parts.texture_list ? "u_texture_" + std::to_string(k) : "u_texture";
        if (bind_texture(*build.mesh, parts.textures[k].id, sampler) == SUCCESS) continue;
        return fail_build(build, parts.texture_list ? "Failed to bind texture " + std::to_string(k)
                                                    : std::string("Failed to bind texture"));
    }
    // A quad is drawn as a strip over its corners in the order quad_corners gives them; a
    // one_triangle blueprint needs plain triangles and its own vertex count.
    const bool strip = !blueprint.one_triangle;
    if (set_primitive_mode(*build.mesh, strip ? TRIANGLE_STRIP : TRIANGLES,
                           strip ? QUAD_VERTICES : TRIANGLE_VERTICES) != SUCCESS) {
        return fail_build(build, "Failed to set primitive mode");
    }
    return true;
}

// One buffer of the new mesh: made for `capacity` instances and carrying over the first `kept` (growth)
// from the buffer that `vbo` or `tbo` holds now. The new id goes to `vbo` or `tbo`.
bool allocate_buffer(MeshBuild& build, const MeshBlueprint& blueprint, const MeshBuffer& buffer, uint32_t capacity,
                     uint32_t kept, uint32_t& vbo, Tbo& tbo) {
    const MeshBufferSlotTexts& texts = MESH_BUFFER_SLOTS[buffer.slot];
    BufferSize size = size_of(blueprint, buffer);
    std::optional<uint32_t> bytes = buffer_bytes(capacity, size.per_instance, size.fixed);
    std::optional<uint32_t> copy = buffer_bytes(kept, size.per_instance, size.fixed);
    if (is_vertex_buffer(buffer.slot)) {
        // The old id is kept as the copy source before the field is cleared. A 0 left in the field
        // afterwards means failure, which also covers a size that did not fit and was never
        // requested.
        uint32_t source = vbo;
        vbo = 0;
        // At creation the source is 0 and nothing is copied, although `copy` already includes the
        // fixed part. On growth the fixed part travels along: 16 fixed bytes and 5 kept instances
        // of 12 bytes make 76.
        if (bytes) allocate_vbo(*build.mesh, vbo, *bytes, buffer.usage, source, source != 0 ? copy.value_or(0) : 0);
        if (vbo == 0) return fail_build(build, texts.allocation_failure);
        build.summary += std::string(texts.field) + "(" + std::to_string(vbo) + ") ";
        return true;
    }
    // An answer of 0 is a failure, also where the Tbo holds an earlier buffer id (a found buffer's -1, or the
    // id of the storage before growth): the buffer id of a zeroed copy shows the answer itself.
    uint32_t answer = 0;
    if (bytes && copy) {
        Tbo attached = tbo;
        attached.buffer_id = 0;
        allocate_tbo(*build.mesh, attached, *bytes, buffer.usage, *copy);
        answer = static_cast<uint32_t>(attached.buffer_id);
    }
    if (answer == 0) {
        std::string line = texts.allocation_failure;
        if (buffer.slot == mbs_tbo_stream) line += " " + to_text(tbo);
        return fail_build(build, line);
    }
    // Only the id changes; the other fields of the Tbo stay as tbo_create or tbo_find gave them.
    tbo.buffer_id = static_cast<int32_t>(answer);
    build.summary += std::string(texts.field) + "(" + std::to_string(tbo.buffer_id) + ") ";
    return true;
}

// Describes each non-empty attribute block to the mesh at its place in the buffer. Growth passes
// with_data as false, since allocate_buffer has already copied the scalar and vertex bytes. The
// ids are read through `parts`, so they must be stored in the record before this call.
void define_blocks(const MultiMesh& mesh, const MeshParts& parts, const MeshBlueprint& blueprint, bool with_data,
                   std::span<const uint8_t> vertex_data) {
    const MeshLayout& layout = blueprint.layout;
    if (!layout.scalar_attributes.empty()) {
        define_vbo_scalar(mesh, *vbo_of(parts, mbs_vbo_static), 0,
                          with_data ? blueprint.scalar_data : std::span<const uint8_t>{}, layout.scalar_attributes);
    }
    if (!layout.vertex_attributes.empty()) {
        define_vbo(mesh, *vbo_of(parts, mbs_vbo_static), scalar_size(layout),
                   with_data ? vertex_data : std::span<const uint8_t>{}, layout.vertex_attributes);
    }
    if (!layout.instance_attributes.empty()) {
        define_vbo_instanced(mesh, *vbo_of(parts, mbs_vbo_static), instance_block_offset(layout),
                             layout.instance_attributes);
    }
    if (!layout.stream_attributes.empty()) {
        define_vbo_instanced(mesh, *vbo_of(parts, mbs_vbo_stream), 0, layout.stream_attributes);
    }
}

// The renderer made its named buffers before any mesh: a missing one is our own mistake.
void find_shared_buffers(const MeshParts& parts, const MeshBlueprint& blueprint) {
    for (const MeshBuffer& buffer : blueprint.buffers) {
        // Buffers that are not shared are left to create_engine_mesh, which makes them itself.
        if (is_vertex_buffer(buffer.slot) || !buffer.shared) continue;
        std::optional<Tbo> found = tbo_find(buffer.uniform_name, buffer.format, buffer.usage);
        KV_CHECK(found.has_value(), "the renderer makes its named texture buffers before any mesh");
        *tbo_of(parts, buffer.slot) = *found;
    }
}

}  // namespace

uint32_t scalar_size(const MeshLayout& layout) {
    return static_cast<uint32_t>(layout_stride(layout.scalar_attributes));
}

uint32_t vertex_size(const MeshLayout& layout) {
    return static_cast<uint32_t>(layout_stride(layout.vertex_attributes));
}

uint32_t instance_stride(const MeshLayout& layout) {
    return static_cast<uint32_t>(layout_stride(layout.instance_attributes));
}

uint32_t instance_block_offset(const MeshLayout& layout) {
    // Room for four vertices is counted whenever there are vertex attributes: without scalars and
    // with 4 bytes a vertex, instances start at byte 16. A layout with neither starts them at 0.
    return scalar_size(layout) + QUAD_VERTICES * vertex_size(layout);
}

uint32_t stream_stride(const MeshLayout& layout) {
    return static_cast<uint32_t>(layout_stride(layout.stream_attributes));
}

std::array<uint8_t, 16> quad_corners(Vector2 half_size) {
    const Vector2 h = half_size;
    // The order suits a triangle strip, whose triangles are points 0, 1, 2 and 1, 2, 3; going
    // round the rectangle instead would leave part of it uncovered. A half size of (3, 2) gives
    // (-3, -2), (3, -2), (-3, 2), (3, 2), packed at bytes 0, 4, 8 and 12.
    const Vector2 points[4] = {{-h.x, -h.y}, {h.x, -h.y}, {-h.x, h.y}, {h.x, h.y}};
    std::array<uint8_t, 16> corners{};
    for (size_t k = 0; k < 4; ++k) {
        PackedVector2 packed = toPackedVector2(points[k]);
        std::copy(packed.bytes.begin(), packed.bytes.end(), corners.begin() + static_cast<ptrdiff_t>(4 * k));
    }
    return corners;
}

std::optional<Shader> create_mesh_shader(std::string_view vertex_file, std::string_view fragment_file) {
    std::optional<Shader> shader = create_shader(vertex_file, fragment_file);
    if (!shader) log("Failed to create shader");
    return shader;
}

std::optional<Texture> create_mesh_texture(std::string_view path, FilterMode filter, WrapMode wrap) {
    std::optional<Texture> texture = create_texture(path, filter, wrap);
    if (!texture) log("Failed to create texture");
    return texture;
}

// Ids go straight into the record as they are made, so after a false result its buffer fields may
// be partly filled. The mesh field is written only once all buffers exist.
bool create_engine_mesh(const MeshParts& parts, const MeshBlueprint& blueprint, int32_t draw_layer, uint32_t capacity,
                        bool snapshot_mode, std::span<const uint8_t> vertex_data) {
    // This comes first because the loop below takes the Tbo of a shared buffer as already filled
    // in.
    find_shared_buffers(parts, blueprint);
    MeshBuild build{{}, blueprint.summary};
    if (!start_build(build, parts, blueprint, draw_layer, capacity, snapshot_mode)) return false;
    for (const MeshBuffer& buffer : blueprint.buffers) {
        uint32_t unused_vbo = 0;
        Tbo unused_tbo;
        bool vertex = is_vertex_buffer(buffer.slot);
        uint32_t& vbo = vertex ? *vbo_of(parts, buffer.slot) : unused_vbo;
        Tbo& tbo = vertex ? unused_tbo : *tbo_of(parts, buffer.slot);
        if (vertex) {
            // Clearing the field tells allocate_buffer that there is no earlier buffer to copy
            // from.
            vbo = 0;
        } else if (!buffer.shared) {
            std::optional<Tbo> made = tbo_create(buffer.uniform_name, buffer.format, buffer.usage);
            if (!made) return fail_build(build, MESH_BUFFER_SLOTS[buffer.slot].creation_failure);
            tbo = *made;
        }
        if (!allocate_buffer(build, blueprint, buffer, capacity, 0, vbo, tbo)) return false;
    }
    log_silent(build.summary);
    *parts.mesh = *build.mesh;
    define_blocks(*parts.mesh, parts, blueprint, true, vertex_data);
    return true;
}

// Growth builds a second engine mesh, copies the live instances into its buffers and then swaps it
// into the record. The capacity must be no less than the instance count, or the copied part would
// be larger than the new storage.
bool expand_engine_mesh(const MeshParts& parts, const MeshBlueprint& blueprint, uint32_t capacity) {
    // A copy is needed, as the record's mesh is overwritten before the old one is destroyed.
    const MultiMesh old = *parts.mesh;
    // A record that was never created (a factory's stand-in for a mesh it could not make) stays empty.
    if (old.id == 0) return false;
    MeshBuild build{{}, blueprint.summary};
    if (!start_build(build, parts, blueprint, old.draw_layer, capacity, old.snapshot_mode)) return false;
    // The new mesh takes over the old count, so that the same instances are drawn after the swap.
    set_count(*build.mesh, parts.instance_count);
    // New ids go to copies first, so that a failed step leaves the record as it was.
    std::array<uint32_t, 2> vbos{};
    std::array<Tbo, 5> tbos{};
    // Slots the record lacks get a 0 here and are skipped again when the ids are written back.
    for (size_t k = 0; k < vbos.size(); ++k) vbos[k] = parts.vbos[k] != nullptr ? *parts.vbos[k] : 0;
    for (size_t k = 0; k < tbos.size(); ++k) tbos[k] = parts.tbos[k] != nullptr ? *parts.tbos[k] : Tbo{};
    for (const MeshBuffer& buffer : blueprint.buffers) {
        uint32_t unused_vbo = 0;
        Tbo unused_tbo;
        bool vertex = is_vertex_buffer(buffer.slot);
        uint32_t& vbo = vertex ? vbos[buffer.slot] : unused_vbo;
        Tbo& tbo = vertex ? unused_tbo : tbos[buffer.slot - mbs_tbo_static];
        // The copies still hold the old ids at this point, which makes them the source for the
        // kept instances; each call replaces one with its new id.
        if (!allocate_buffer(build, blueprint, buffer, capacity, parts.instance_count, vbo, tbo)) return false;
    }
    log_silent(build.summary);
    for (size_t k = 0; k < vbos.size(); ++k) {
        if (parts.vbos[k] != nullptr) *parts.vbos[k] = vbos[k];
    }
    for (size_t k = 0; k < tbos.size(); ++k) {
        if (parts.tbos[k] != nullptr) *parts.tbos[k] = tbos[k];
    }
    *parts.mesh = *build.mesh;
    // The write-back above has to come first, or the blocks would be defined on the old buffers.
    define_blocks(*parts.mesh, parts, blueprint, false, {});
    // The old mesh goes last: up to here its buffers were copied from, and the record depended on
    // them if a step failed.
    destroy(old);
    return true;
}

std::optional<uint32_t> counted_instances(uint32_t instance_count, uint32_t n, uint32_t per_item) {
    // One more item of 16 on 4294967290 instances makes 4294967306, which is refused instead of
    // wrapping to 10.
    uint64_t wanted = instance_count + static_cast<uint64_t>(n) * per_item;
    if (wanted <= UINT32_MAX) return static_cast<uint32_t>(wanted);
    log("Failed to count", wanted, "instances");
    return std::nullopt;
}

// At least doubles the capacity, so that repeated small additions seldom reallocate, and still
// fits one large addition: 100 with 10 added gives 200, 100 with 300 gives 400, 0 with 16 gives
// 16. Past the 32-bit limit the result stops at 4294967295.
uint32_t grown_capacity(uint32_t capacity, uint32_t added) {
    return static_cast<uint32_t>(
        std::min<uint64_t>(static_cast<uint64_t>(capacity) + std::max(capacity, added), UINT32_MAX));
}

// The record's count changes only after the engine has accepted it, so a refusal leaves both as
// they were. With log_refusal false, the caller learns of it from the result alone.
bool take_count(const MultiMesh& mesh, uint32_t& instance_count, uint32_t wanted, bool log_refusal) {
    if (set_count(mesh, wanted) == SUCCESS) {
        instance_count = wanted;
        return true;
    }
    if (log_refusal) log("Failed to set instance count", wanted);
    return false;
}

std::optional<uint32_t> instance_attribute_offset(const MeshLayout& layout, size_t attribute, uint32_t index) {
    // Start of the instance block, plus the attribute's place within an instance, plus the
    // instances before it: a block at 16, an attribute at 8 and index 5 with a stride of 12 give
    // 16 + 8 + 60 = 84.
    uint64_t offset = static_cast<uint64_t>(instance_block_offset(layout)) +
                      static_cast<uint64_t>(attribute_start(layout.instance_attributes, attribute)) +
                      static_cast<uint64_t>(index) * instance_stride(layout);
    if (offset > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(offset);
}

std::optional<uint32_t> stream_attribute_offset(const MeshLayout& layout, size_t attribute, uint32_t index) {
    // The stream buffer has no scalars or vertices in front, so its instance 0 starts at byte 0.
    uint64_t offset = static_cast<uint64_t>(attribute_start(layout.stream_attributes, attribute)) +
                      static_cast<uint64_t>(index) * stream_stride(layout);
    if (offset > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(offset);
}

uint32_t scalar_attribute_offset(const MeshLayout& layout, size_t attribute) {
    // Scalars open the static buffer and exist once per mesh, so neither a block offset nor an
    // index is added.
    return static_cast<uint32_t>(attribute_start(layout.scalar_attributes, attribute));
}

void write_mesh_bytes(uint32_t buffer_id, std::optional<uint32_t> offset, std::span<const uint8_t> bytes) {
    // An empty offset, the sign of one past 32 bits, drops the write without a log line.
    if (offset) set_buffer(buffer_id, *offset, bytes);
}

// Moves the same range of instances in each buffer that has bytes per instance, so that the
// attributes of one instance stay together across buffers. The instance count is not touched.
void move_engine_instances(const MeshParts& parts, const MeshBlueprint& blueprint, uint32_t to, uint32_t from,
                           uint32_t count) {
    if (count == 0 || to == from) return;
    for (const MeshBuffer& buffer : blueprint.buffers) {
        const BufferSize size = size_of(blueprint, buffer);
        if (size.per_instance == 0) continue;  // a shared texture buffer: its writers place its bytes
        const uint32_t id = is_vertex_buffer(buffer.slot)
                                ? *vbo_of(parts, buffer.slot)
                                : static_cast<uint32_t>(tbo_of(parts, buffer.slot)->buffer_id);
        // Both positions include the fixed part but the length does not: with 16 fixed bytes and a
        // stride of 12, moving 3 instances from 7 to 2 takes 36 bytes from 100 to 40.
        const std::optional<uint32_t> target = buffer_bytes(to, size.per_instance, size.fixed);
        const std::optional<uint32_t> source = buffer_bytes(from, size.per_instance, size.fixed);
        const std::optional<uint32_t> bytes = buffer_bytes(count, size.per_instance, 0);
        if (id == 0 || !target || !source || !bytes) continue;
        move_buffer(id, *target, *source, *bytes);
    }
}

void set_element(const Tbo& tbo, uint32_t element_bytes, uint32_t index, std::span<const uint8_t> bytes) {
    // Elements are packed from byte 0: index 3 with 16-byte elements writes at 48. The length
    // written is that of `bytes`, so a span longer than one element runs on into the next.
    uint64_t offset = static_cast<uint64_t>(index) * element_bytes;
    write_mesh_bytes(static_cast<uint32_t>(tbo.buffer_id),
                     offset <= UINT32_MAX ? std::optional<uint32_t>(static_cast<uint32_t>(offset)) : std::nullopt,
                     bytes);
}

}  // namespace korvella
