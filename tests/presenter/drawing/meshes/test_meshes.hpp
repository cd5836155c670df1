// Two small mesh types built on the frame, as the game's mesh types are: a sprite mesh with scalar, vertex and
// instance blocks in vbo_static (the layout of the component sprites), and a buffer mesh with a texture
// buffer of its own, a shared named one, a stream vertex buffer and two instances per item.
#pragma once

#include <array>

#include "presenter/drawing/meshes/common.hpp"
#include "presenter/values/mesh_layouts.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

struct SpriteTestMesh {
    MultiMesh mesh{};
    uint32_t vbo_static = 0;
    Shader shader{};
    Texture texture{};
    uint32_t instance_count = 0;
    uint32_t static_instance_count = 0;
};

// Starting content of the scalar block, a single byte, which set_color_shared later overwrites.
inline constexpr std::array<uint8_t, 1> SPRITE_TEST_SCALAR_DATA = {0};
inline constexpr std::array<MeshBuffer, 1> SPRITE_TEST_BUFFERS = {{{mbs_vbo_static}}};
// Creation, growth and the setters below all read this one blueprint, so the offsets they write to
// follow the layout the buffers were made with.
inline constexpr MeshBlueprint SPRITE_TEST_MESH = {
    "Created SpriteTestMesh with ",
    {COMPONENT_MESH_SCALAR_ATTRIBUTES, COMPONENT_MESH_VERTEX_ATTRIBUTES, COMPONENT_MESH_INSTANCE_ATTRIBUTES, {}},
    SPRITE_TEST_SCALAR_DATA,
    SPRITE_TEST_BUFFERS,
};

namespace sprite_test_mesh {
// Any failed step returns nullopt, so a caller never gets a half-built record. The texture has to
// load before create_mesh, because the quad's corners come from its size: a 64 by 32 picture
// passes (32, 16).
inline std::optional<SpriteTestMesh> create(int32_t draw_layer, bool snapshot_mode, uint32_t capacity) {
    SpriteTestMesh record;
    std::optional<Shader> shader = create_mesh_shader("shader/sprite_test.vert", "shader/sprite_test.frag");
    if (!shader) return std::nullopt;
    record.shader = *shader;
    std::optional<Texture> texture = create_mesh_texture("test/sprite.png", FILTER_LINEAR, WRAP_CLAMP_TO_BORDER);
    if (!texture) return std::nullopt;
    record.texture = *texture;
    std::array<uint8_t, 16> corners = quad_corners(texture->size * 0.5f);
    if (!create_mesh(record, SPRITE_TEST_MESH, draw_layer, capacity, snapshot_mode, corners)) return std::nullopt;
    return record;
}
}  // namespace sprite_test_mesh

inline bool expand(SpriteTestMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, SPRITE_TEST_MESH, capacity); }

// The 0 is the attribute's place within the instance block, not a byte offset; reordering
// COMPONENT_MESH_INSTANCE_ATTRIBUTES would redirect this write and the one in set_color_override.
// The mesh can be const because only the buffer behind its id changes.
inline void set_translation(const SpriteTestMesh& mesh, PackedVector2 translation, uint32_t index) {
    set_instance_attribute(mesh.vbo_static, SPRITE_TEST_MESH.layout, 0, index, translation);
}

inline void set_color_override(const SpriteTestMesh& mesh, uint8_t code, uint32_t index) {
    set_instance_attribute(mesh.vbo_static, SPRITE_TEST_MESH.layout, 3, index, code);
}

// Takes no index: the scalar block exists once per mesh, so the code applies to every instance.
inline void set_color_shared(const SpriteTestMesh& mesh, uint8_t code) {
    set_scalar_attribute(mesh.vbo_static, SPRITE_TEST_MESH.layout, 0, code);
}

struct BufferTestMesh {
    MultiMesh mesh{};
    Tbo tbo_static{};
    Tbo tbo_stream{};
    uint32_t vbo_stream = 0;
    Shader shader{};
    uint32_t instance_count = 0;
    uint32_t instances_per_item = 2;
};

// Bytes per element, one per R_8_Ui texel. The buffer entry, the array type in set_element_values
// and its set_element call all use this constant, so they cannot drift apart.
inline constexpr uint32_t BUFFER_TEST_ELEMENT = 16;
// Only the first entry gives an element size, the one set_element_values writes with. The second
// sets the flag for a shared named buffer, and the third is a plain vertex buffer with no sampler
// name.
inline constexpr std::array<MeshBuffer, 3> BUFFER_TEST_BUFFERS = {{
    {mbs_tbo_static, BufferUsage::StaticDraw, "u_test_elements", InternalFormat::R_8_Ui, false, BUFFER_TEST_ELEMENT},
    {mbs_tbo_stream, BufferUsage::StreamDraw, "u_sim_state", InternalFormat::R_8_Ui, true},
    {mbs_vbo_stream, BufferUsage::StreamDraw},
}};
// The scalar, vertex and instance blocks are empty, so the record has no vbo_static and create
// passes no corner data. The stream block alone describes vbo_stream.
inline constexpr MeshBlueprint BUFFER_TEST_MESH = {
    "Created BufferTestMesh with ",
    {{}, {}, {}, SCREEN_MESH_STREAM_ATTRIBUTES},
    {},
    BUFFER_TEST_BUFFERS,
};

namespace buffer_test_mesh {
inline std::optional<BufferTestMesh> create(int32_t draw_layer, bool snapshot_mode, uint32_t capacity) {
    BufferTestMesh record;
    std::optional<Shader> shader = create_mesh_shader("shader/buffer_test.vert", "shader/buffer_test.frag");
    if (!shader) return std::nullopt;
    record.shader = *shader;
    if (!create_mesh(record, BUFFER_TEST_MESH, draw_layer, capacity, snapshot_mode)) return std::nullopt;
    return record;
}
}  // namespace buffer_test_mesh

inline bool expand(BufferTestMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, BUFFER_TEST_MESH, capacity); }

// Writes stream attribute 0 as two 32-bit words, 8 bytes for the given index.
inline void set_setting(const BufferTestMesh& mesh, std::array<uint32_t, 2> words, uint32_t index) {
    set_stream_attribute(mesh.vbo_stream, BUFFER_TEST_MESH.layout, 0, index, words);
}

inline void set_element_values(const BufferTestMesh& mesh, const std::array<uint8_t, BUFFER_TEST_ELEMENT>& values,
                               uint32_t index) {
    set_element(mesh.tbo_static, BUFFER_TEST_ELEMENT, index, values);
}

}  // namespace korvella
