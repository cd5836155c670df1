// Instanced 2-D meshes: a vertex array, a program, textures and texture buffers sampled by name, and an
// instance count. Each mesh is one draw call; meshes draw in ascending draw layer, then in creation order.
// A mesh of 4-vertex strips is drawn as one indexed list of quads, whose vertex 4 i + c is corner c of instance
// i, with gl_InstanceID 0 (its vertex and instance records copied per vertex); a mesh of single triangles
// without vertex data likewise as a list of triangles, vertex 3 i + c; other primitives are drawn instanced.
// Mesa's software rasterizer runs its vertex stage once per instance, so a long instanced draw costs several
// times the same quads in one list, the more so where most are culled; and it sets up indexed triangles for
// less than the same triangles drawn as arrays.
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/engine/engine_internal.hpp"
#include "platform/engine/game_engine.hpp"

namespace korvella::engine {

namespace {

// Every instance reads element 0 of a scalar block: no instance index reaches this divisor.
constexpr GLuint SCALAR_DIVISOR = UINT32_MAX;

// A list's primitives: the vertices of one instance and the indices that make its triangles, in the strip's
// winding for quads.
struct ListShape {
    uint32_t vertices = 4;
    std::array<uint32_t, 6> corners{};
    uint32_t indices = 6;
};
constexpr ListShape QUAD_LIST = {4, {0, 1, 2, 2, 1, 3}, 6};
constexpr ListShape TRIANGLE_LIST = {3, {0, 1, 2}, 3};

// A list's indices stay countable in a GLsizei.
constexpr uint32_t max_primitives(const ListShape& shape) { return INT32_MAX / shape.indices; }

struct AttributeFormat {
    GLenum type = GL_FLOAT;
    uint32_t bytes = 4;
    bool normalized = false;
    bool integer = false;  // read as an integer by the shader
};

// The engine's attribute codes: GL's own types, and 37888 to 37893 for the same integers read as fractions.
std::optional<AttributeFormat> attribute_format(uint32_t code) {
    switch (code) {
    case GL_BYTE: return AttributeFormat{GL_BYTE, 1, false, true};
    case GL_UNSIGNED_BYTE: return AttributeFormat{GL_UNSIGNED_BYTE, 1, false, true};
    case GL_SHORT: return AttributeFormat{GL_SHORT, 2, false, true};
    case GL_UNSIGNED_SHORT: return AttributeFormat{GL_UNSIGNED_SHORT, 2, false, true};
    case GL_INT: return AttributeFormat{GL_INT, 4, false, true};
    case GL_UNSIGNED_INT: return AttributeFormat{GL_UNSIGNED_INT, 4, false, true};
    case GL_FLOAT: return AttributeFormat{GL_FLOAT, 4, false, false};
    case GL_HALF_FLOAT: return AttributeFormat{GL_HALF_FLOAT, 2, false, false};
    case 37888: return AttributeFormat{GL_BYTE, 1, true, false};
    case 37889: return AttributeFormat{GL_UNSIGNED_BYTE, 1, true, false};
    case 37890: return AttributeFormat{GL_SHORT, 2, true, false};
    case 37891: return AttributeFormat{GL_UNSIGNED_SHORT, 2, true, false};
    case 37892: return AttributeFormat{GL_INT, 4, true, false};
    case 37893: return AttributeFormat{GL_UNSIGNED_INT, 4, true, false};
    default: return std::nullopt;
    }
}

// A list as the caller lays it out, and the record's size; nothing when an entry is not a whole number of 1 to 4
// components.
std::optional<std::vector<EngineAttribute>> read_attributes(const void* list, uint32_t count, uint32_t& stride) {
    if (list == nullptr && count > 0) return std::nullopt;
    std::vector<EngineAttribute> attributes;
    uint32_t start = 0;
    GLint max_attributes = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &max_attributes);
    for (uint32_t k = 0; k < count; ++k) {
        uint32_t entry[3];
        std::memcpy(entry, static_cast<const unsigned char*>(list) + static_cast<size_t>(k) * sizeof(entry),
                    sizeof(entry));
        std::optional<AttributeFormat> format = attribute_format(entry[0]);
        uint32_t end = entry[2];
        if (!format || end <= start || (end - start) % format->bytes != 0) return std::nullopt;
        uint32_t components = (end - start) / format->bytes;
        if (components > 4 || entry[1] >= static_cast<uint32_t>(max_attributes)) return std::nullopt;
        attributes.push_back(
            {entry[1], static_cast<int32_t>(components), format->type, format->normalized, format->integer, start});
        start = end;
    }
    stride = start;
    return attributes;
}

EngineMesh* find_mesh(uint32_t id) {
    std::vector<EngineMesh>& meshes = engine_state().meshes;
    auto found = std::find_if(meshes.begin(), meshes.end(), [&](const EngineMesh& mesh) { return mesh.id == id; });
    return found != meshes.end() ? &*found : nullptr;
}

// Points the bound vertex array's attributes of a block at records of `stride` bytes from `offset` of a GL buffer.
void point_attributes(const std::vector<EngineAttribute>& attributes, GLuint gl_buffer, uintptr_t offset,
                      uint32_t stride, GLuint divisor) {
    glBindBuffer(GL_ARRAY_BUFFER, gl_buffer);
    for (const EngineAttribute& attribute : attributes) {
        const void* pointer = reinterpret_cast<const void*>(offset + attribute.start);
        glEnableVertexAttribArray(attribute.location);
        if (attribute.integer) {
            glVertexAttribIPointer(attribute.location, attribute.components, attribute.type,
                                   static_cast<GLsizei>(stride), pointer);
        } else {
            glVertexAttribPointer(attribute.location, attribute.components, attribute.type,
                                  attribute.normalized ? GL_TRUE : GL_FALSE, static_cast<GLsizei>(stride), pointer);
        }
        glVertexAttribDivisor(attribute.location, divisor);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void release_quad_list(EngineMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.list_array);
    glDeleteBuffers(1, &mesh.list_buffer);
    mesh.list_array = 0;
    mesh.list_buffer = 0;
    mesh.listed_versions.clear();
}

// Declares one block of a mesh's attributes, first writing its initial records when given.
int32_t define_block(BlockKind kind, uint32_t mesh_id, uint32_t buffer_id, uint32_t offset, const void* initial,
                     const void* list, uint32_t count) {
    EngineMesh* mesh = find_mesh(mesh_id);
    const EngineBuffer* buffer = find_buffer(buffer_id);
    uint32_t stride = 0;
    std::optional<std::vector<EngineAttribute>> attributes = read_attributes(list, count, stride);
    if (mesh == nullptr || buffer == nullptr || !attributes) return FAIL;
    if (attributes->empty()) return SUCCESS;
    uint64_t records = kind == bk_scalar ? 1 : kind == bk_vertex ? mesh->vertices : 0;
    if (static_cast<uint64_t>(offset) + records * stride > buffer->size) return FAIL;
    if (initial != nullptr &&
        multi_mesh_2d_set_buffer(buffer_id, offset, initial, static_cast<uint32_t>(records * stride)) != SUCCESS) {
        return FAIL;
    }
    if (kind == bk_instanced) {
        uint64_t held = buffer->size >= offset ? (buffer->size - offset) / stride : 0;
        mesh->drawable_instances = static_cast<uint32_t>(std::min<uint64_t>(mesh->drawable_instances, held));
    }
    GLuint divisor = kind == bk_scalar ? SCALAR_DIVISOR : kind == bk_vertex ? 0 : 1;
    glBindVertexArray(mesh->vertex_array);
    point_attributes(*attributes, buffer->gl_buffer, offset, stride, divisor);
    glBindVertexArray(0);
    mesh->blocks.push_back({kind, buffer_id, offset, stride, std::move(*attributes)});
    release_quad_list(*mesh);  // laid out again for the new block
    return SUCCESS;
}

// A name bound again replaces the earlier texture of that name.
void set_sampler(std::vector<EngineSampler>& samplers, EngineSampler sampler) {
    auto same =
        std::find_if(samplers.begin(), samplers.end(), [&](const EngineSampler& s) { return s.name == sampler.name; });
    if (same != samplers.end()) {
        *same = std::move(sampler);
    } else {
        samplers.push_back(std::move(sampler));
    }
}

// Units are handed out per draw, only to the names the program uses: GL 3.3 promises 16 per stage, and a
// mesh may carry many more names than its program reads.
void bind_samplers(const std::vector<EngineSampler>& samplers, GLenum target, GLint& unit) {
    for (const EngineSampler& sampler : samplers) {
        if (sampler.location < 0 || unit >= engine_state().max_texture_units) continue;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(target, sampler.texture);
        glUniform1i(sampler.location, unit);
        ++unit;
    }
}

bool has_vertex_data(const EngineMesh& mesh) {
    return std::any_of(mesh.blocks.begin(), mesh.blocks.end(),
                       [](const EngineBlock& b) { return b.kind != bk_scalar; });
}

bool drawn_as_quad_list(const EngineMesh& mesh) { return mesh.mode == GL_TRIANGLE_STRIP && mesh.vertices == 4; }

// Its shader finds the instance from the vertex index, so it has no records to copy per vertex.
bool drawn_as_triangle_list(const EngineMesh& mesh) {
    return mesh.mode == GL_TRIANGLES && mesh.vertices == 3 && !has_vertex_data(mesh);
}

// Copies one block's records into every vertex record of a quad list: the instance record of quad q, or the
// vertex record of corner c, at the block's place in each vertex. The record size is fixed per instantiation,
// so each copy is a few moves rather than a library call: a board's static fill relays 400,000 vertices.
using BlockSpread = void (*)(uint8_t* place, uint32_t vertex_stride, const uint8_t* records, uint32_t block_stride,
                             uint32_t quads, bool instanced);

template <uint32_t Bytes>
void spread_block(uint8_t* place, uint32_t vertex_stride, const uint8_t* records, uint32_t /*block_stride*/,
                  uint32_t quads, bool instanced) {
    for (uint32_t quad = 0; quad < quads; ++quad) {
        for (uint32_t corner = 0; corner < 4; ++corner, place += vertex_stride) {
            std::memcpy(place, records + static_cast<size_t>(instanced ? quad : corner) * Bytes, Bytes);
        }
    }
}

void spread_any_block(uint8_t* place, uint32_t vertex_stride, const uint8_t* records, uint32_t block_stride,
                      uint32_t quads, bool instanced) {
    for (uint32_t quad = 0; quad < quads; ++quad) {
        for (uint32_t corner = 0; corner < 4; ++corner, place += vertex_stride) {
            std::memcpy(place, records + static_cast<size_t>(instanced ? quad : corner) * block_stride, block_stride);
        }
    }
}

template <uint32_t... Bytes>
constexpr std::array<BlockSpread, sizeof...(Bytes)> block_spreads(std::integer_sequence<uint32_t, Bytes...>) {
    return {&spread_block<Bytes>...};
}

// By record size, up to 32 bytes (every mesh type's records); larger records take the general copy.
constexpr auto BLOCK_SPREADS = block_spreads(std::make_integer_sequence<uint32_t, 33>());

BlockSpread block_spread(uint32_t block_stride) {
    return block_stride < BLOCK_SPREADS.size() ? BLOCK_SPREADS[block_stride] : &spread_any_block;
}

// Clip units beyond the view's edge still counted in, for the shaders' rounding.
constexpr float CULL_MARGIN = 0.01f;
// A software renderer shades a frame's triangles only once they are flushed; flushing after this many primitives,
// also within one long mesh, lets its raster threads shade the first while the main thread still sets up the
// rest. A GPU takes the flush as a plain submission.
constexpr uint32_t FLUSH_PRIMITIVES = 10'000;

float half_to_float(uint16_t half) {
    const uint32_t sign = (half & 0x8000u) << 16;
    const uint32_t exponent = (half >> 10) & 0x1Fu;
    const uint32_t mantissa = half & 0x3FFu;
    if (exponent == 0) {  // zero and subnormals
        const float magnitude = std::ldexp(static_cast<float>(mantissa), -24);
        return sign != 0 ? -magnitude : magnitude;
    }
    const uint32_t bits = exponent == 0x1F ? sign | 0x7F800000u | (mantissa << 13)
                                           : sign | ((exponent + 112) << 23) | (mantissa << 13);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// A block's attribute of two half floats at `location`, if it has one.
const EngineAttribute* half_pair_attribute(const EngineBlock& block, int32_t location) {
    for (const EngineAttribute& attribute : block.attributes) {
        if (static_cast<int32_t>(attribute.location) == location && attribute.type == GL_HALF_FLOAT &&
            attribute.components == 2) {
            return &attribute;
        }
    }
    return nullptr;
}

std::array<float, 2> half_pair(const uint8_t* record, const EngineAttribute& attribute) {
    uint16_t halves[2];
    std::memcpy(halves, record + attribute.start, sizeof(halves));
    return {half_to_float(halves[0]), half_to_float(halves[1])};
}

// The board box of every run of CULL_RUN_QUADS quads: their positions, grown by the largest corner distance.
// Empty (no culling) when the mesh names no culling attributes or its blocks lack them.
std::vector<float> cull_boxes(const EngineMesh& mesh, uint32_t quads) {
    if (mesh.cull_position < 0) return {};
    const EngineBlock* instances = nullptr;
    const EngineAttribute* position = nullptr;
    float reach = -1.0f;
    for (const EngineBlock& block : mesh.blocks) {
        if (block.kind == bk_instanced && half_pair_attribute(block, mesh.cull_position) != nullptr) {
            instances = &block;
            position = half_pair_attribute(block, mesh.cull_position);
        } else if (const EngineAttribute* corner = half_pair_attribute(block, mesh.cull_corner);
                   block.kind == bk_vertex && corner != nullptr) {
            const uint8_t* records = find_buffer(block.buffer)->bytes.data() + block.offset;
            for (uint32_t k = 0; k < 4; ++k) {
                const std::array<float, 2> c = half_pair(records + static_cast<size_t>(k) * block.stride, *corner);
                reach = std::max(reach, std::hypot(c[0], c[1]));
            }
        }
    }
    if (instances == nullptr || !(reach >= 0.0f) || std::isinf(reach)) return {};
    const uint8_t* records = find_buffer(instances->buffer)->bytes.data() + instances->offset;
    std::vector<float> boxes;
    boxes.reserve((quads + CULL_RUN_QUADS - 1) / CULL_RUN_QUADS * 4);
    for (uint32_t first = 0; first < quads; first += CULL_RUN_QUADS) {
        std::array<float, 4> box = {INFINITY, INFINITY, -INFINITY, -INFINITY};
        const uint32_t end = std::min(quads, first + CULL_RUN_QUADS);
        for (uint32_t quad = first; quad < end; ++quad) {
            const std::array<float, 2> p = half_pair(records + static_cast<size_t>(quad) * instances->stride, *position);
            box = {std::min(box[0], p[0]), std::min(box[1], p[1]), std::max(box[2], p[0]), std::max(box[3], p[1])};
        }
        // A run without a finite place (positions that are no number, or infinite) is always drawn.
        if (!std::isfinite(box[0] + box[1] + box[2] + box[3])) box = {-INFINITY, -INFINITY, INFINITY, INFINITY};
        boxes.insert(boxes.end(), {box[0] - reach, box[1] - reach, box[2] + reach, box[3] + reach});
    }
    return boxes;
}

// Whether a board box may reach the view's clip square.
bool box_in_view(const float* box, const std::array<float, 4>& view) {
    for (int axis = 0; axis < 2; ++axis) {
        const float a = box[axis] * view[2 + axis] + view[axis];
        const float b = box[2 + axis] * view[2 + axis] + view[axis];
        if (std::min(a, b) > 1.0f + CULL_MARGIN || std::max(a, b) < -1.0f - CULL_MARGIN) return false;
    }
    return true;
}

// Counts `drawn` primitives into `unflushed` (those drawn since the last flush), flushing at FLUSH_PRIMITIVES.
void count_drawn(uint32_t& unflushed, uint32_t drawn) {
    unflushed += drawn;
    if (unflushed < FLUSH_PRIMITIVES) return;
    glFlush();
    unflushed = 0;
}

// Draws a list's first `primitives` primitives, only the runs that may reach the view when the mesh has boxes,
// split where a flush is due.
void draw_list(const EngineMesh& mesh, const ListShape& shape, uint32_t primitives, uint32_t& unflushed) {
    const auto draw = [&shape, &unflushed](uint32_t first, uint32_t count) {
        while (count > 0) {
            const uint32_t part = std::min(count, FLUSH_PRIMITIVES - unflushed);
            const auto offset = static_cast<uintptr_t>(first) * shape.indices * sizeof(uint32_t);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(shape.indices * part), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(offset));
            first += part;
            count -= part;
            count_drawn(unflushed, part);
        }
    };
    const std::optional<std::array<float, 4>>& view = engine_state().view;
    if (!view || mesh.cull_boxes.size() / 4 != (primitives + CULL_RUN_QUADS - 1) / CULL_RUN_QUADS) {
        draw(0, primitives);
        return;
    }
    uint32_t run_first = 0;
    uint32_t run_count = 0;
    for (uint32_t first = 0; first < primitives; first += CULL_RUN_QUADS) {
        const uint32_t count = std::min(CULL_RUN_QUADS, primitives - first);
        if (box_in_view(&mesh.cull_boxes[first / CULL_RUN_QUADS * 4], *view)) {
            if (run_count == 0) run_first = first;
            run_count += count;
            continue;
        }
        draw(run_first, run_count);
        run_count = 0;
    }
    draw(run_first, run_count);
}

// The vertex array of a quad list with vertex or instanced blocks: vertex 4 q + c reads instance record q and
// vertex record c, copied into one record per vertex; the scalar blocks stay where they are. Made again when
// the count or a block's buffer changed; 0 when a block's buffer keeps no copy of its bytes.
GLuint quad_list_array(EngineMesh& mesh, uint32_t quads) {
    std::vector<uint64_t> versions;
    uint32_t stride = 0;
    for (const EngineBlock& block : mesh.blocks) {
        if (block.kind == bk_scalar) continue;
        const EngineBuffer* buffer = find_buffer(block.buffer);
        if (buffer == nullptr || !buffer->vertex) return 0;
        versions.push_back(buffer->version);
        stride += block.stride;
    }
    if (mesh.list_array != 0 && quads == mesh.listed_quads && versions == mesh.listed_versions) return mesh.list_array;
    const bool stored = mesh.list_array != 0;  // the list buffer holds the storage of listed_quads
    if (!stored) {
        glGenVertexArrays(1, &mesh.list_array);
        glGenBuffers(1, &mesh.list_buffer);
        glBindVertexArray(mesh.list_array);
        uint32_t start = 0;
        for (const EngineBlock& block : mesh.blocks) {
            if (block.kind == bk_scalar) {
                point_attributes(block.attributes, find_buffer(block.buffer)->gl_buffer, block.offset, block.stride,
                                 SCALAR_DIVISOR);
                continue;
            }
            point_attributes(block.attributes, mesh.list_buffer, start, stride, 0);
            start += block.stride;
        }
        glBindVertexArray(0);
    }
    std::vector<uint8_t>& bytes = engine_state().list_bytes;
    bytes.resize(static_cast<size_t>(quads) * 4 * stride);
    size_t start = 0;
    for (const EngineBlock& block : mesh.blocks) {
        if (block.kind == bk_scalar) continue;
        const uint8_t* records = find_buffer(block.buffer)->bytes.data() + block.offset;
        block_spread(block.stride)(bytes.data() + start, stride, records, block.stride, quads,
                                   block.kind == bk_instanced);
        start += block.stride;
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, mesh.list_buffer);
    // The same count rewrites the storage in place: new storage of a quarter megabyte per mesh and frame costs
    // the driver its allocation and page faults.
    if (stored && mesh.listed_quads == quads) {
        glBufferSubData(GL_COPY_WRITE_BUFFER, 0, static_cast<GLsizeiptr>(bytes.size()), bytes.data());
    } else {
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STREAM_DRAW);
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    mesh.listed_quads = quads;
    mesh.listed_versions = std::move(versions);
    mesh.cull_boxes = cull_boxes(mesh, quads);
    return mesh.list_array;
}

// The shared index buffer of one list shape, grown to at least `primitives` (doubling); false when GL refuses
// the storage.
bool reserve_list_indices(ListIndices& list, const ListShape& shape, uint32_t primitives) {
    if (primitives <= list.capacity) return true;
    const uint32_t capacity =
        std::max<uint32_t>(primitives, std::min<uint32_t>(2 * list.capacity, max_primitives(shape)));
    std::vector<uint32_t> indices(static_cast<size_t>(capacity) * shape.indices);
    for (uint32_t primitive = 0; primitive < capacity; ++primitive) {
        for (uint32_t k = 0; k < shape.indices; ++k) {
            indices[static_cast<size_t>(primitive) * shape.indices + k] = primitive * shape.vertices + shape.corners[k];
        }
    }
    if (list.buffer == 0) glGenBuffers(1, &list.buffer);
    clear_gl_errors();
    // Not through the element binding, which belongs to whichever vertex array is bound.
    glBindBuffer(GL_COPY_WRITE_BUFFER, list.buffer);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    const bool stored = glGetError() == GL_NO_ERROR;
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    list.capacity = stored ? capacity : 0;
    return stored;
}

void release_list_indices(ListIndices& list) {
    glDeleteBuffers(1, &list.buffer);
    list = {};
}

void release_mesh(EngineMesh& mesh) {
    release_quad_list(mesh);
    for (uint32_t buffer : mesh.buffers) forget_buffer(buffer);
    glDeleteVertexArrays(1, &mesh.vertex_array);
}

}  // namespace

uint32_t multi_mesh_2d_create(int32_t draw_layer, uint32_t shader, uint8_t snapshot) {
    EngineState& state = engine_state();
    if (state.window == nullptr || shader == 0 || glIsProgram(shader) != GL_TRUE) return 0;
    EngineMesh mesh;
    uint32_t id = state.next_mesh_id++;
    mesh.id = id;
    mesh.draw_layer = draw_layer;
    mesh.program = shader;
    mesh.snapshot = snapshot != 0;
    glGenVertexArrays(1, &mesh.vertex_array);
    auto place = std::upper_bound(state.meshes.begin(), state.meshes.end(), draw_layer,
                                  [](int32_t layer, const EngineMesh& other) { return layer < other.draw_layer; });
    state.meshes.insert(place, std::move(mesh));
    return id;
}

int32_t multi_mesh_2d_set_primitive_mode(uint32_t mesh_id, uint32_t mode, uint32_t vertices) {
    EngineMesh* mesh = find_mesh(mesh_id);
    if (mesh == nullptr || mode > GL_TRIANGLE_FAN || vertices == 0) return FAIL;
    mesh->mode = mode;
    mesh->vertices = vertices;
    return SUCCESS;
}

uint32_t multi_mesh_2d_allocate_vbo(uint32_t mesh_id, uint32_t size, int32_t usage, uint32_t source, uint32_t copy) {
    EngineMesh* mesh = find_mesh(mesh_id);
    if (mesh == nullptr) return 0;
    uint32_t id = add_vertex_buffer(size, usage, source != 0 ? find_buffer(source) : nullptr, copy);
    if (id == 0) return 0;
    mesh->buffers.push_back(id);
    return id;
}

uint32_t multi_mesh_2d_allocate_tbo(uint32_t mesh_id, uint32_t tbo_handle, uint32_t texels, int32_t usage,
                                    uint32_t keep) {
    EngineMesh* mesh = find_mesh(mesh_id);
    const EngineTbo* tbo = find_tbo(tbo_handle);
    if (mesh == nullptr || tbo == nullptr) return 0;
    if (texels > 0 && renew_tbo_storage(tbo_handle, texels, usage, keep) == 0) return 0;
    set_sampler(mesh->tbos, {tbo->name, tbo->texture, glGetUniformLocation(mesh->program, tbo->name.c_str())});
    return tbo->buffer_id;
}

int32_t multi_mesh_2d_define_vbo_scalar(uint32_t mesh, uint32_t buffer, uint32_t offset, const void* initial,
                                        const void* attributes, uint32_t count) {
    return define_block(bk_scalar, mesh, buffer, offset, initial, attributes, count);
}

int32_t multi_mesh_2d_define_vbo(uint32_t mesh, uint32_t buffer, uint32_t offset, const void* initial,
                                 const void* attributes, uint32_t count) {
    return define_block(bk_vertex, mesh, buffer, offset, initial, attributes, count);
}

int32_t multi_mesh_2d_define_vbo_instanced(uint32_t mesh, uint32_t buffer, uint32_t offset, const void* attributes,
                                           uint32_t count) {
    return define_block(bk_instanced, mesh, buffer, offset, nullptr, attributes, count);
}

int32_t multi_mesh_2d_set_instance_count(uint32_t mesh_id, uint32_t count) {
    EngineMesh* mesh = find_mesh(mesh_id);
    if (mesh == nullptr) return FAIL;
    mesh->instance_count = count;
    return SUCCESS;
}

int32_t multi_mesh_2d_bind_texture(uint32_t mesh_id, uint32_t texture, const char* sampler) {
    EngineMesh* mesh = find_mesh(mesh_id);
    if (mesh == nullptr || texture == 0 || sampler == nullptr || glIsTexture(texture) != GL_TRUE) return FAIL;
    set_sampler(mesh->textures, {sampler, texture, glGetUniformLocation(mesh->program, sampler)});
    return SUCCESS;
}

int32_t multi_mesh_2d_destroy(uint32_t mesh_id) {
    std::vector<EngineMesh>& meshes = engine_state().meshes;
    auto found = std::find_if(meshes.begin(), meshes.end(), [&](const EngineMesh& mesh) { return mesh.id == mesh_id; });
    if (found == meshes.end()) return FAIL;
    release_mesh(*found);
    meshes.erase(found);
    return SUCCESS;
}

int32_t multi_mesh_2d_set_min_view_scale(uint32_t mesh_id, float scale) {
    EngineMesh* mesh = find_mesh(mesh_id);
    if (mesh == nullptr || !(scale >= 0.0f)) return FAIL;
    mesh->min_view_scale = scale;
    return SUCCESS;
}

int32_t multi_mesh_2d_set_culling(uint32_t mesh_id, uint32_t position_location, uint32_t corner_location) {
    EngineMesh* mesh = find_mesh(mesh_id);
    if (mesh == nullptr || position_location > INT32_MAX || corner_location > INT32_MAX) return FAIL;
    mesh->cull_position = static_cast<int32_t>(position_location);
    mesh->cull_corner = static_cast<int32_t>(corner_location);
    release_quad_list(*mesh);  // laid out again, with its boxes
    return SUCCESS;
}

int32_t multi_mesh_2d_set_cull_boxes(uint32_t mesh_id, const float* boxes, uint32_t runs) {
    EngineMesh* mesh = find_mesh(mesh_id);
    if (mesh == nullptr || has_vertex_data(*mesh) || (boxes == nullptr && runs > 0)) return FAIL;
    mesh->cull_boxes.assign(boxes, boxes + static_cast<size_t>(runs) * 4);
    return SUCCESS;
}

int32_t multi_mesh_2d_set_view(float translation_x, float translation_y, float scale_x, float scale_y) {
    const std::array<float, 4> view = {translation_x, translation_y, scale_x, scale_y};
    // A view that is no place culls nothing, rather than culling by the one before.
    if (!std::all_of(view.begin(), view.end(), [](float v) { return std::isfinite(v); })) {
        engine_state().view.reset();
        return FAIL;
    }
    engine_state().view = view;
    return SUCCESS;
}

int32_t multi_mesh_2d_set_view_scale(float scale) {
    if (!(scale >= 0.0f)) return FAIL;
    engine_state().view_scale = scale;
    return SUCCESS;
}

void draw_meshes(bool snapshot) {
    upload_vertex_buffers();
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha adds up as well, so a preview drawn over transparency keeps the covered parts opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    uint32_t unflushed = 0;  // primitives drawn since the last flush
    for (EngineMesh& mesh : engine_state().meshes) {
        GLsizei count =
            static_cast<GLsizei>(std::min({mesh.instance_count, mesh.drawable_instances, uint32_t{INT32_MAX}}));
        if (mesh.snapshot != snapshot || count == 0 || engine_state().view_scale < mesh.min_view_scale) continue;
        glUseProgram(mesh.program);
        GLint unit = 0;
        bind_samplers(mesh.textures, GL_TEXTURE_2D, unit);
        bind_samplers(mesh.tbos, GL_TEXTURE_BUFFER, unit);
        const bool triangles = drawn_as_triangle_list(mesh);
        const ListShape& shape = triangles ? TRIANGLE_LIST : QUAD_LIST;
        ListIndices& indices = triangles ? engine_state().triangle_indices : engine_state().quad_indices;
        const uint32_t primitives = std::min(static_cast<uint32_t>(count), max_primitives(shape));
        GLuint list = 0;
        if ((triangles || drawn_as_quad_list(mesh)) && reserve_list_indices(indices, shape, primitives)) {
            list = has_vertex_data(mesh) ? quad_list_array(mesh, primitives) : mesh.vertex_array;
        }
        if (list == 0) {
            glBindVertexArray(mesh.vertex_array);
            glDrawArraysInstanced(mesh.mode, 0, static_cast<GLsizei>(mesh.vertices), count);
            count_drawn(unflushed, static_cast<uint32_t>(count));
            continue;
        }
        glBindVertexArray(list);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.buffer);
        draw_list(mesh, shape, primitives, unflushed);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
}

void destroy_meshes() {
    for (EngineMesh& mesh : engine_state().meshes) release_mesh(mesh);
    engine_state().meshes.clear();
    engine_state().dirty_buffers.clear();
    release_list_indices(engine_state().quad_indices);
    release_list_indices(engine_state().triangle_indices);
    engine_state().view_scale = std::numeric_limits<float>::infinity();
    engine_state().view.reset();
}

}  // namespace korvella::engine
