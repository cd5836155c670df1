/*
 * Keeps the screens' placements, setting records and pixel regions in the mesh's buffers, all
 * addressed by the same screen index. Growth is capped by what a texture buffer can hold, since
 * each screen owns a fixed region in both pixel buffers. In a frame, the stream buffers are
 * orphaned, the pixel buffers cleared, and then settings and pixels written; writing earlier would
 * lose the data.
 */
#include "screen_mesh.hpp"

#include "model/core/globals.hpp"
#include "platform/engine/game_engine.hpp"

namespace korvella {

namespace {

constexpr uint32_t BITS_24 = 0xFFFFFF;

void write_region(const Tbo& tbo, uint32_t region_bytes, std::span<const uint8_t> bytes, uint32_t offset,
                  uint32_t index) {
    // The write must end inside its own region, or it would spill into the next screen's picture.
    // The sum is 64-bit so that a large offset cannot wrap past the test.
    if (bytes.empty() || static_cast<uint64_t>(offset) + bytes.size() > region_bytes) return;
    uint64_t place = static_cast<uint64_t>(index) * region_bytes + offset;
    // Buffer offsets are 32-bit. Index 1024 with 4 MiB regions lies at exactly 4 GiB, which would
    // be cut to 0 and overwrite the first screen.
    if (place > UINT32_MAX) return;
    set_buffer(static_cast<uint32_t>(tbo.buffer_id), static_cast<uint32_t>(place), bytes);
}

}  // namespace

std::optional<ScreenMesh> screen_mesh::create(int32_t draw_layer, bool snapshot_mode, uint32_t capacity) {
    const MeshFiles files = {"shader/screen.vert", "shader/screen.frag", "component_addon/console_font.png",
                             CONSOLE_FONT_FILTER_MODE, CONSOLE_FONT_WRAP_MODE};
    return create_mesh_from_files<ScreenMesh>(files, SCREEN_MESH, draw_layer, capacity, snapshot_mode);
}

// The larger of the two regions sets the limit, as the 8-bit buffer needs only a quarter as much
// per screen. A maximum of 134217728 texels allows 32 screens.
uint32_t screen_capacity_limit() { return game_engine().tbo_get_max_texel_count() / SCREEN_PIXEL_32_BYTES; }

bool expand(ScreenMesh& mesh, uint32_t capacity) {
    const uint32_t limit = screen_capacity_limit();
    // With a limit of 32, a mesh of 20 asked for 40 grows to 32, while one already at 32 refuses.
    // Success therefore does not promise the requested capacity; callers have to read
    // max_instance_count.
    if (capacity > limit) {
        if (limit <= mesh.mesh.max_instance_count) {
            log("Failed to grow the screen mesh to", capacity, "screens: the GPU's texture buffers hold", limit);
            return false;
        }
        capacity = limit;
    }
    return expand_mesh(mesh, SCREEN_MESH, capacity);
}

void move_instances(ScreenMesh& mesh, uint32_t to, uint32_t from, uint32_t count) {
    move_mesh_instances(mesh, SCREEN_MESH, to, from, count);
}

void set_transform2d(const ScreenMesh& mesh, const PackedTransform2DNoScale& transform, uint32_t index) {
    set_instance_attribute(mesh.vbo_static, SCREEN_MESH.layout, 0, index, transform);
}

std::array<uint32_t, 2> screen_setting_words(const ScreenSetting& setting) {
    // Each value is masked before its shift so that stray high bits cannot reach a neighbouring
    // field. Mode 2, word_4 1, word_3 5, linked and little endian give 2 + 8 + 128 + 1280 = 1418.
    // Without a linked memory bit 6 is set and bit 7 stays 0, whatever the byte order says.
    uint32_t word_0 = static_cast<uint32_t>(setting.mode & 7) | static_cast<uint32_t>(setting.word_4 & 3) << 3 |
                      (setting.linked ? 0u : 1u) << 6 | (setting.linked && setting.little_endian ? 1u : 0u) << 7 |
                      static_cast<uint32_t>(setting.word_3 & BITS_24) << 8;
    uint32_t word_1 = static_cast<uint32_t>(setting.resolution & 0xFF) | static_cast<uint32_t>(setting.word_2 & BITS_24)
                                                                             << 8;
    return {word_0, word_1};
}

void set_screen_setting(const ScreenMesh& mesh, const ScreenSetting& setting, uint32_t index) {
    set_stream_attribute(mesh.vbo_stream, SCREEN_MESH.layout, 0, index, screen_setting_words(setting));
}

void set_8_bit_pixels(const ScreenMesh& mesh, std::span<const uint8_t> bytes, uint32_t offset, uint32_t index) {
    write_region(mesh.tbo_streams[0], SCREEN_PIXEL_8_BYTES, bytes, offset, index);
}

void set_32_bit_pixels(const ScreenMesh& mesh, std::span<const uint8_t> bytes, uint32_t offset, uint32_t index) {
    write_region(mesh.tbo_streams[1], SCREEN_PIXEL_32_BYTES, bytes, offset, index);
}

void orphan_vbo_streams(const ScreenMesh& mesh) {
    orphan_buffer(static_cast<uint32_t>(mesh.tbo_streams[0].buffer_id), BufferUsage::StreamDraw);
    orphan_buffer(static_cast<uint32_t>(mesh.tbo_streams[1].buffer_id), BufferUsage::StreamDraw);
    orphan_buffer(mesh.vbo_stream, BufferUsage::StreamDraw);
}

void clear_pixels(const ScreenMesh& mesh) {
    // Orphaned storage has undefined contents, so the zeros must come after orphan_vbo_streams.
    // The setting buffer is not zeroed here and needs its records written again.
    clear_buffer(static_cast<uint32_t>(mesh.tbo_streams[0].buffer_id));
    clear_buffer(static_cast<uint32_t>(mesh.tbo_streams[1].buffer_id));
}

}  // namespace korvella
