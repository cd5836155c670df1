// texture_buffer_mesh: what the mesh types without vertex data share (the wire meshes, the wire drones and
// the memory views). Their instances hold no bytes of their own: the shaders find everything from the
// instance and vertex numbers in the renderer's named texture buffers and in the type's textures. The named
// buffers are attached with 0 texels, so creation and growth never copy instance data and leave the buffers
// exactly as their writers (the view update passes) uploaded them. A type is its record and a constant
// TextureBufferMeshType; the byte layouts the shaders read are in docs/texture-buffer-layouts.md.
#pragma once

#include <optional>

#include "model/core/errors.hpp"
#include "presenter/renderer/multi_mesh/common.hpp"

namespace korvella {

struct MeshTexture {
    const char* path = "";
    FilterMode filter{};
    WrapMode wrap{};
};

// The digit and letter sheet of the value meshes.
inline constexpr MeshTexture STATE_TEXT_TEXTURE{"state_text.png", FILTER_NEAREST_LINEAR, WRAP_REPEAT_HORIZONTAL};

struct TextureBufferMeshType {
    const char* vertex_file = "";
    const char* fragment_file = "";
    int32_t draw_layer = 0;
    const MeshTexture* texture = nullptr;  // for the record's `texture`
    MeshBlueprint blueprint{};
};

// The renderer's named buffers, each with the field, format and usage its readers declare (the usage is
// their word, not the one the renderer made the buffer with).
inline constexpr MeshBuffer SIM_STATE_STREAM{mbs_tbo_stream_1, BufferUsage::StreamDraw, "u_sim_state",
                                             InternalFormat::R_8_Ui, true};
inline constexpr MeshBuffer WIRE_HEADS_STATIC{mbs_tbo_static, BufferUsage::StaticDraw, "u_wire_heads",
                                              InternalFormat::R_8_Ui, true};
inline constexpr MeshBuffer WIRE_SEGMENTS_DYNAMIC{mbs_tbo_dynamic, BufferUsage::DynamicDraw, "u_wire_segments",
                                                  InternalFormat::R_8_Ui, true};
inline constexpr MeshBuffer WIRE_FLOWS_STATIC{mbs_tbo_static, BufferUsage::StaticDraw, "u_wire_flows",
                                              InternalFormat::R_32_Ui, true};
inline constexpr MeshBuffer WIRE_SHORT_CIRCUITS_STREAM{mbs_tbo_stream_0, BufferUsage::StreamDraw,
                                                       "u_wire_short_circuits", InternalFormat::R_8_Ui, true};
inline constexpr MeshBuffer BYTE_BUFFERS_DYNAMIC{mbs_tbo_dynamic, BufferUsage::DynamicDraw, "u_byte_buffers",
                                                 InternalFormat::R_8_Ui, true};
inline constexpr MeshBuffer BYTE_BUFFER_VALUES_STREAM{mbs_tbo_stream, BufferUsage::StreamDraw,
                                                      "u_byte_buffer_values", InternalFormat::R_8_Ui, true};
inline constexpr MeshBuffer BYTE_ADDRESS_VALUES_STREAM{mbs_tbo_stream, BufferUsage::StreamDraw,
                                                       "u_byte_address_values", InternalFormat::R_32_Ui, true};
inline constexpr MeshBuffer BYTE_CURSORS_STREAM{mbs_tbo_stream, BufferUsage::StreamDraw, "u_byte_cursors",
                                                InternalFormat::R_8_Ui, true};

// The record's `texture` when the type names one; "Failed to create texture" when it cannot be loaded.
template <InstancedMeshRecord Mesh>
bool load_mesh_texture(Mesh& record, const MeshTexture* texture) {
    if constexpr (requires { record.texture; }) {
        KV_CHECK(texture != nullptr, "a mesh type with a texture field names its texture");
        std::optional<Texture> loaded = create_mesh_texture(texture->path, texture->filter, texture->wrap);
        if (!loaded) return false;
        record.texture = *loaded;
    }
    return true;
}

// Shader, textures, then the frame's creation: the named buffers found, the engine mesh, the textures
// bound, the primitive, the buffers attached.
template <InstancedMeshRecord Mesh>
std::optional<Mesh> create_texture_buffer_mesh(const TextureBufferMeshType& type, bool snapshot_mode,
                                               uint32_t capacity) {
    Mesh record;
    std::optional<Shader> shader = create_mesh_shader(type.vertex_file, type.fragment_file);
    if (!shader) return std::nullopt;
    record.shader = *shader;
    if (!load_mesh_texture(record, type.texture)) return std::nullopt;
    if (!create_mesh(record, type.blueprint, type.draw_layer, capacity, snapshot_mode)) return std::nullopt;
    return record;
}

}  // namespace korvella
