// common: the frame every mesh type shares. A type is a record over one engine mesh plus a constant
// MeshBlueprint (its attribute lists, its buffers in creation order, its summary text); the frame gives it
// the creation and growth sequence with their log lines, instance counting, and the rule for writing one
// attribute of one instance. The frame finds a record's parts by their field names: `mesh`, `shader`,
// `texture` (bound as "u_texture") or `textures` ("u_texture_0", "u_texture_1", …), `vbo_static`,
// `vbo_stream`, `tbo_static`, `tbo_dynamic`, `tbo_stream`, `tbo_streams` (two), `instance_count`, and where a
// type has them `static_instance_count` (a static prefix) and `instances_per_item`. Main thread only.
//
// Failures: each failing step logs one line ("Failed to create mesh", "Failed to allocate vbo static", …) and
// the creation gives nothing, or the growth leaves the record as it was; an engine mesh made on the way is
// destroyed. Summaries ("Created ComponentMesh with vbo_static(3) ") go to log_silent.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "presenter/drawing/meshes/multi_mesh.hpp"
#include "presenter/drawing/textures/texture.hpp"

namespace korvella {

// A mesh type draws one quad per instance: a triangle strip of four vertices; or, where its shader cuts the
// shape out of a larger triangle, one triangle of three.
inline constexpr uint32_t TRIANGLE_STRIP = 5;
inline constexpr uint32_t QUAD_VERTICES = 4;
inline constexpr uint32_t TRIANGLES = 4;
inline constexpr uint32_t TRIANGLE_VERTICES = 3;

// A type's attribute lists; a list the type lacks is empty.
struct MeshLayout {
    std::span<const VertexAttribute> scalar_attributes{};
    std::span<const VertexAttribute> vertex_attributes{};
    std::span<const VertexAttribute> instance_attributes{};
    std::span<const VertexAttribute> stream_attributes{};
};

// vbo_static holds the scalar record (S bytes), the quad's four vertex records (V bytes each) and, from
// I = S + 4 V, one instance record of T bytes per instance. vbo_stream holds one stream record per instance.
uint32_t scalar_size(const MeshLayout& layout);
uint32_t vertex_size(const MeshLayout& layout);
uint32_t instance_stride(const MeshLayout& layout);
uint32_t instance_block_offset(const MeshLayout& layout);
uint32_t stream_stride(const MeshLayout& layout);

// The buffer fields a type may have; they fix the summary's names and the failure lines.
enum MeshBufferSlot : uint8_t {
    mbs_vbo_static,
    mbs_vbo_stream,
    mbs_tbo_static,
    mbs_tbo_dynamic,
    mbs_tbo_stream,
    mbs_tbo_stream_0,  // tbo_streams[0]
    mbs_tbo_stream_1,  // tbo_streams[1]
};

struct MeshBufferSlotTexts {
    const char* field = "";
    const char* creation_failure = "";    // texture buffers made for the mesh
    const char* allocation_failure = "";  // tbo_stream adds the buffer's text form
};

inline constexpr std::array<MeshBufferSlotTexts, 7> MESH_BUFFER_SLOTS = {{
    {"vbo_static", "", "Failed to allocate vbo static"},
    {"vbo_stream", "", "Failed to allocate vbo stream"},
    {"tbo_static", "Failed to create tbo static", "Failed to allocate tbo static"},
    {"tbo_dynamic", "Failed to create tbo dynamic", "Failed to allocate tbo dynamic"},
    {"tbo_stream", "Failed to create tbo stream", "Failed to allocate tbo stream"},
    {"tbo_streams[0]", "Failed to create tbo stream 0", "Failed to allocate tbo stream 0"},
    {"tbo_streams[1]", "Failed to create tbo stream 1", "Failed to allocate tbo stream 1"},
}};

// One buffer of a type. Vertex buffers are sized by the layout: vbo_static C x T + I bytes, vbo_stream C x
// the stream stride. A texture buffer is either one of the renderer's named buffers, found by name and
// attached as it is (its writers fill it), or one made for the mesh with `element_bytes` per instance.
struct MeshBuffer {
    MeshBufferSlot slot = mbs_vbo_static;
    BufferUsage usage = BufferUsage::StaticDraw;
    const char* uniform_name = "";                   // texture buffers
    InternalFormat format = InternalFormat::R_8_Ui;  // texture buffers
    bool shared = false;                             // texture buffers: a named buffer of the renderer
    uint32_t element_bytes = 0;                      // texture buffers made for the mesh
};

struct MeshBlueprint {
    const char* summary = "";  // "Created ComponentMesh with "
    MeshLayout layout{};
    std::span<const uint8_t> scalar_data{};  // the scalar record's first content; empty: not written
    std::span<const MeshBuffer> buffers{};   // in creation order
    float min_view_scale = 0.0f;             // not drawn below this view scale (multi_mesh.hpp); 0: always
    std::optional<MeshCulling> culling{};    // instances out of view left out of the draws (multi_mesh.hpp)
    // One triangle per instance, which the shaders make cover the quad: a software renderer's cost is mostly
    // per triangle, and half as many cost less than the pixels they add. Only for types without vertex data.
    bool one_triangle = false;
};

// Drones, wire-end marks and the width numbers with their plates are left out while a cell spans less than a
// two-hundredth of the view's width: they would be a pixel or two, digits no one reads.
inline constexpr float SMALL_MARK_VIEW_SCALE = 0.01f;
// Pins, about half a cell across, are left out while that is under two pixels on a 1280-pixel-wide view (a cell
// under 4 pixels, as a 10,000-component board across the window shows it; the camera's farthest zoom shows
// 1.68): dots too small to tell apart cost the software renderer most of such a frame.
inline constexpr float PIN_VIEW_SCALE = 0.00625f;

// The vertex records of a quad centred on its instance: (-h.x, -h.y), (h.x, -h.y), (-h.x, h.y), (h.x, h.y), in
// triangle-strip order, each two half floats.
std::array<uint8_t, 16> quad_corners(Vector2 half_size);

// Creation steps before the engine mesh, each logging its failure line.
std::optional<Shader> create_mesh_shader(std::string_view vertex_file, std::string_view fragment_file);
std::optional<Texture> create_mesh_texture(std::string_view path, FilterMode filter, WrapMode wrap);

// The parts of a record that creation and growth work on, found by field name (mesh_parts).
struct MeshParts {
    MultiMesh* mesh = nullptr;
    Shader shader{};
    std::span<const Texture> textures{};
    bool texture_list = false;        // bound as "u_texture_<i>", else the one texture as "u_texture"
    std::array<uint32_t*, 2> vbos{};  // by slot
    std::array<Tbo*, 5> tbos{};       // by slot, from mbs_tbo_static
    uint32_t instance_count = 0;
};

// Engine mesh, textures, primitive mode, buffers, summary, blocks; the vertex block gets `vertex_data` (four
// records) when given. False when a step failed (logged): the parts are then not to be used.
bool create_engine_mesh(const MeshParts& parts, const MeshBlueprint& blueprint, int32_t draw_layer, uint32_t capacity,
                        bool snapshot_mode, std::span<const uint8_t> vertex_data);
// A new engine mesh of `capacity` that carries over the first instance_count instances of every buffer; the
// old one is destroyed. False when a step failed (logged): nothing changed. A record without an engine mesh
// never grows.
bool expand_engine_mesh(const MeshParts& parts, const MeshBlueprint& blueprint, uint32_t capacity);

template <typename Mesh>
concept InstancedMeshRecord = requires(Mesh& record) {
    { record.mesh } -> std::same_as<MultiMesh&>;
    { record.instance_count } -> std::same_as<uint32_t&>;
};

template <typename Mesh>
concept StaticPrefixMeshRecord = InstancedMeshRecord<Mesh> && requires(Mesh& record) {
    { record.static_instance_count } -> std::same_as<uint32_t&>;
};

template <InstancedMeshRecord Mesh>
MeshParts mesh_parts(Mesh& record) {
    MeshParts parts;
    parts.mesh = &record.mesh;
    parts.shader = record.shader;
    if constexpr (requires { record.texture; }) parts.textures = {&record.texture, 1};
    if constexpr (requires { record.textures; }) {
        parts.textures = record.textures;
        parts.texture_list = true;
    }
    if constexpr (requires { record.vbo_static; }) parts.vbos[mbs_vbo_static] = &record.vbo_static;
    if constexpr (requires { record.vbo_stream; }) parts.vbos[mbs_vbo_stream] = &record.vbo_stream;
    if constexpr (requires { record.tbo_static; }) parts.tbos[mbs_tbo_static - mbs_tbo_static] = &record.tbo_static;
    if constexpr (requires { record.tbo_dynamic; }) parts.tbos[mbs_tbo_dynamic - mbs_tbo_static] = &record.tbo_dynamic;
    if constexpr (requires { record.tbo_stream; }) parts.tbos[mbs_tbo_stream - mbs_tbo_static] = &record.tbo_stream;
    if constexpr (requires { record.tbo_streams; }) {
        parts.tbos[mbs_tbo_stream_0 - mbs_tbo_static] = &record.tbo_streams[0];
        parts.tbos[mbs_tbo_stream_1 - mbs_tbo_static] = &record.tbo_streams[1];
    }
    parts.instance_count = record.instance_count;
    return parts;
}

// A type's `create` fills shader and textures (and instances_per_item) into a fresh record, then calls this.
template <InstancedMeshRecord Mesh>
bool create_mesh(Mesh& record, const MeshBlueprint& blueprint, int32_t draw_layer, uint32_t capacity,
                 bool snapshot_mode, std::span<const uint8_t> vertex_data = {}) {
    record.instance_count = 0;
    if constexpr (StaticPrefixMeshRecord<Mesh>) record.static_instance_count = 0;
    return create_engine_mesh(mesh_parts(record), blueprint, draw_layer, capacity, snapshot_mode, vertex_data);
}

// What a type's `expand` calls; the counts, the static prefix, textures and shader stay as they were.
template <InstancedMeshRecord Mesh>
bool expand_mesh(Mesh& record, const MeshBlueprint& blueprint, uint32_t capacity) {
    return expand_engine_mesh(mesh_parts(record), blueprint, capacity);
}

// Counting.
template <InstancedMeshRecord Mesh>
uint32_t get_instance_count(const Mesh& record) {
    return record.instance_count;
}

// The count after adding n items of `per_item` instances; nothing (logged) when it passes 32 bits.
std::optional<uint32_t> counted_instances(uint32_t instance_count, uint32_t n, uint32_t per_item);
// Capacity C grows to C + max(C, added), at most to the 32-bit limit.
uint32_t grown_capacity(uint32_t capacity, uint32_t added);
// Takes the new count when the engine does; a refusal within the capacity is logged.
bool take_count(const MultiMesh& mesh, uint32_t& instance_count, uint32_t wanted, bool log_refusal);

// Grows the mesh at most once (through the type's `expand`) when the count passes its capacity. A growth that
// fails ends the increment: its line was logged and the count stays, so writes to the instances that would
// have been added fall outside the buffers and change nothing.
template <InstancedMeshRecord Mesh>
void increment_instance_count(Mesh& record, uint32_t n) {
    uint32_t per_item = 1;
    if constexpr (requires { record.instances_per_item; }) per_item = record.instances_per_item;
    std::optional<uint32_t> wanted = counted_instances(record.instance_count, n, per_item);
    if (!wanted || take_count(record.mesh, record.instance_count, *wanted, false)) return;
    if (!expand(record, grown_capacity(record.mesh.max_instance_count, *wanted - record.instance_count))) return;
    take_count(record.mesh, record.instance_count, *wanted, true);
}

// Nothing is drawn until the next increment; the buffers keep their bytes.
template <InstancedMeshRecord Mesh>
void clear_all_instance(Mesh& record) {
    record.instance_count = 0;
    if constexpr (StaticPrefixMeshRecord<Mesh>) record.static_instance_count = 0;
    set_count(record.mesh, 0);
}

template <StaticPrefixMeshRecord Mesh>
void mark_static_instance_count(Mesh& record) {
    record.static_instance_count = record.instance_count;
}

// The static prefix is drawn again as it was written.
template <StaticPrefixMeshRecord Mesh>
void clear_non_static_instance(Mesh& record) {
    record.instance_count = record.static_instance_count;
    set_count(record.mesh, record.instance_count);
}

// Exactly `count` instances: fewer drop the last ones (their bytes stay), more are added as an increment adds
// them.
template <InstancedMeshRecord Mesh>
void set_instance_count(Mesh& record, uint32_t count) {
    if (count > record.instance_count) {
        uint32_t per_item = 1;
        if constexpr (requires { record.instances_per_item; }) per_item = record.instances_per_item;
        increment_instance_count(record, (count - record.instance_count) / per_item);
        return;
    }
    take_count(record.mesh, record.instance_count, count, true);
}

// Moves `count` instances from index `from` to index `to` in every buffer that holds one record per instance
// (the static and stream records and the texture buffers made for the mesh), as memmove moves bytes: the
// ranges may overlap. The instance count stays; both ranges must lie within the buffers.
void move_engine_instances(const MeshParts& parts, const MeshBlueprint& blueprint, uint32_t to, uint32_t from,
                           uint32_t count);
template <InstancedMeshRecord Mesh>
void move_mesh_instances(Mesh& record, const MeshBlueprint& blueprint, uint32_t to, uint32_t from, uint32_t count) {
    move_engine_instances(mesh_parts(record), blueprint, to, from, count);
}

// Writing one attribute of one instance: one set_buffer of the value's bytes at the attribute's place. A
// place beyond what 32-bit offsets reach writes nothing, like any write outside a buffer.
std::optional<uint32_t> instance_attribute_offset(const MeshLayout& layout, size_t attribute, uint32_t index);
std::optional<uint32_t> stream_attribute_offset(const MeshLayout& layout, size_t attribute, uint32_t index);
uint32_t scalar_attribute_offset(const MeshLayout& layout, size_t attribute);
void write_mesh_bytes(uint32_t buffer_id, std::optional<uint32_t> offset, std::span<const uint8_t> bytes);

// A value's bytes as the GPU reads them (the host is little-endian, like the attribute data).
template <typename Value>
requires std::is_trivially_copyable_v<Value> std::span<const uint8_t> value_bytes(const Value& value) {
    return {reinterpret_cast<const uint8_t*>(&value), sizeof(Value)};
}

// A value may cover several consecutive attributes of the record (a packed transform), from `attribute`.
template <typename Value>
void set_instance_attribute(uint32_t vbo_static, const MeshLayout& layout, size_t attribute, uint32_t index,
                            const Value& value) {
    write_mesh_bytes(vbo_static, instance_attribute_offset(layout, attribute, index), value_bytes(value));
}

template <typename Value>
void set_stream_attribute(uint32_t vbo_stream, const MeshLayout& layout, size_t attribute, uint32_t index,
                          const Value& value) {
    write_mesh_bytes(vbo_stream, stream_attribute_offset(layout, attribute, index), value_bytes(value));
}

template <typename Value>
void set_scalar_attribute(uint32_t vbo_static, const MeshLayout& layout, size_t attribute, const Value& value) {
    write_mesh_bytes(vbo_static, scalar_attribute_offset(layout, attribute), value_bytes(value));
}

// A texture buffer of one fixed-size element per instance: element `index` at index x element_bytes.
void set_element(const Tbo& tbo, uint32_t element_bytes, uint32_t index, std::span<const uint8_t> bytes);

// The buffer lists most types share: the static buffer alone, or with a stream buffer for per-frame values.
inline constexpr std::array<MeshBuffer, 1> STATIC_BUFFER = {{{mbs_vbo_static}}};
inline constexpr std::array<MeshBuffer, 2> STATIC_AND_STREAM_BUFFERS = {
    {{mbs_vbo_static}, {mbs_vbo_stream, BufferUsage::StreamDraw}}};

// The files a type draws with: its shader pair and, for a type with a `texture`, its picture and sampling.
struct MeshFiles {
    const char* vertex = "";
    const char* fragment = "";
    const char* picture = "";
    FilterMode filter = FILTER_LINEAR;
    WrapMode wrap = WRAP_CLAMP_TO_BORDER;
    bool quad_at_picture_size = false;  // the quad's corners centred on the instance at the picture's size
};

// The whole `create` of a type whose record needs nothing but its shader and picture: the shader, the
// picture, then the frame's creation, each failure logged by its step.
template <InstancedMeshRecord Mesh>
std::optional<Mesh> create_mesh_from_files(const MeshFiles& files, const MeshBlueprint& blueprint, int32_t draw_layer,
                                           uint32_t capacity, bool snapshot_mode) {
    Mesh record;
    std::optional<Shader> shader = create_mesh_shader(files.vertex, files.fragment);
    if (!shader) return std::nullopt;
    record.shader = *shader;
    std::array<uint8_t, 16> corners{};
    std::span<const uint8_t> vertex_data{};
    if constexpr (requires { record.texture; }) {
        std::optional<Texture> texture = create_mesh_texture(files.picture, files.filter, files.wrap);
        if (!texture) return std::nullopt;
        record.texture = *texture;
        if (files.quad_at_picture_size) {
            corners = quad_corners(texture->size * 0.5);
            vertex_data = corners;
        }
    }
    if (!create_mesh(record, blueprint, draw_layer, capacity, snapshot_mode, vertex_data)) return std::nullopt;
    return record;
}

}  // namespace korvella
