// screen_mesh: the screen components of one plane, one quad per screen over its display area. A screen has
// its placement in vbo_static, an 8-byte setting record in vbo_stream (mode, resolution and the setting
// words the shader reads, rewritten every frame) and a fixed region of each of two pixel texture buffers of
// the mesh's own: 1 MiB of "u_pixel_8" and 4 MiB of "u_pixel_32", into which the stream pass copies the
// picture from the linked memory. The console font is bound as the texture. What each mode shows is in
// docs/screens.md. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "presenter/drawing/meshes/common.hpp"
#include "presenter/values/mesh_layouts.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

struct ScreenMesh {
    MultiMesh mesh{};
    std::array<Tbo, 2> tbo_streams{};  // "u_pixel_8", "u_pixel_32"
    uint32_t vbo_static = 0;
    uint32_t vbo_stream = 0;
    Shader shader{};
    Texture texture{};  // the console font
    uint32_t instance_count = 0;
    bool streamed = false;  // settings or pixels written since the buffers were last zeroed
};

// Each screen's region of the two pixel buffers.
inline constexpr uint32_t SCREEN_PIXEL_8_BYTES = 1u << 20;
inline constexpr uint32_t SCREEN_PIXEL_32_BYTES = 4u << 20;

inline constexpr std::array<uint8_t, 1> SCREEN_SCALAR_DATA = {0};
inline constexpr std::array<MeshBuffer, 4> SCREEN_MESH_BUFFERS = {{
    {mbs_tbo_stream_0, BufferUsage::StreamDraw, "u_pixel_8", InternalFormat::R_8_Ui, false, SCREEN_PIXEL_8_BYTES},
    {mbs_tbo_stream_1, BufferUsage::StreamDraw, "u_pixel_32", InternalFormat::R_8_Ui, false, SCREEN_PIXEL_32_BYTES},
    {mbs_vbo_static},
    {mbs_vbo_stream, BufferUsage::StreamDraw},
}};
inline constexpr MeshBlueprint SCREEN_MESH = {
    "Created ScreenMesh with ",
    {SCREEN_MESH_SCALAR_ATTRIBUTES, {}, SCREEN_MESH_INSTANCE_ATTRIBUTES, SCREEN_MESH_STREAM_ATTRIBUTES},
    SCREEN_SCALAR_DATA,
    SCREEN_MESH_BUFFERS,
};

inline constexpr FilterMode CONSOLE_FONT_FILTER_MODE = FILTER_NEAREST;
inline constexpr WrapMode CONSOLE_FONT_WRAP_MODE = WRAP_REPEAT;

// What the setting record is packed from: the screen's setting words 0 (mode), 2 (resolution code in its
// low byte, and 24 bits), 3 (24 bits) and 4 (2 bits), the byte order of the linked memory and whether a
// memory is linked. Only the bits each field holds are taken.
struct ScreenSetting {
    uint64_t mode = 0;
    uint64_t resolution = 0;
    uint64_t word_4 = 0;
    uint64_t word_3 = 0;
    uint64_t word_2 = 0;
    bool little_endian = false;
    bool linked = false;
};

namespace screen_mesh {
std::optional<ScreenMesh> create(int32_t draw_layer, bool snapshot_mode, uint32_t capacity);
}  // namespace screen_mesh

// The mesh grows no further than the GPU's texture buffers hold 4 MiB regions; past that it refuses with a
// line and the screens it has keep drawing.
bool expand(ScreenMesh& mesh, uint32_t capacity);
// Moves instances inside the mesh, their pixel buffers with them, as move_mesh_instances does.
void move_instances(ScreenMesh& mesh, uint32_t to, uint32_t from, uint32_t count);
uint32_t screen_capacity_limit();

void set_transform2d(const ScreenMesh& mesh, const PackedTransform2DNoScale& transform, uint32_t index);

// Word 0: mode (bits 0-2), word 4 (3-4), unlinked (6), little endian and linked (7), word 3 (8-31).
// Word 1: resolution code (0-7), word 2 (8-31).
std::array<uint32_t, 2> screen_setting_words(const ScreenSetting& setting);
void set_screen_setting(const ScreenMesh& mesh, const ScreenSetting& setting, uint32_t index);

// Bytes into the screen's region from `offset`; a write that would pass the region's end changes nothing.
void set_8_bit_pixels(const ScreenMesh& mesh, std::span<const uint8_t> bytes, uint32_t offset, uint32_t index);
void set_32_bit_pixels(const ScreenMesh& mesh, std::span<const uint8_t> bytes, uint32_t offset, uint32_t index);

// Once a frame before the screens are written: fresh storage for the three stream buffers, then zeros in
// both pixel buffers, so a screen that is not written shows zeros.
void orphan_vbo_streams(const ScreenMesh& mesh);
void clear_pixels(const ScreenMesh& mesh);

}  // namespace korvella
