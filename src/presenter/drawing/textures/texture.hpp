// texture: every image the meshes and the GUI draw, loaded once per path and kept in one cache; the
// colour-blind variant of an image when the player asked for it and it exists; preview renders stored under
// their preview paths; copies under new paths; dropped textures queued for destruction at shutdown; PNG bytes
// of a texture; the GUI font atlas and the glyph layout of text; the window's mouse cursors made from pictures.
// 20 pixels make one board unit.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "presenter/values/vector2.hpp"

namespace korvella {

inline constexpr double PIXELS_PER_BOARD_UNIT = 20.0;
inline constexpr uint32_t PNG_BUFFER_BYTES = 10000000;

// GL enumerants: magnification then minification filter; horizontal then vertical wrap.
struct FilterMode {
    uint32_t magnification = 9729;
    uint32_t minification = 9729;
    bool operator==(const FilterMode&) const = default;
};

struct WrapMode {
    uint32_t horizontal = 33069;
    uint32_t vertical = 33069;
    bool operator==(const WrapMode&) const = default;
};

inline constexpr FilterMode FILTER_LINEAR{9729, 9729};
inline constexpr FilterMode IMAGE_FILTER_MODE{9729, 9987};  // mipmapped, for images drawn at many sizes
inline constexpr FilterMode FILTER_NEAREST_LINEAR{9728, 9729};
inline constexpr FilterMode FILTER_NEAREST{9728, 9728};
inline constexpr WrapMode WRAP_CLAMP_TO_BORDER{33069, 33069};
inline constexpr WrapMode WRAP_REPEAT_HORIZONTAL{10497, 33069};
inline constexpr WrapMode WRAP_REPEAT{10497, 10497};
inline constexpr WrapMode WRAP_CLAMP_TO_EDGE{33071, 33071};

struct Texture {
    uint32_t id = 0;                     // the library's handle; never 0
    Vector2 size{};                      // in board units: pixels / 20
    std::array<uint32_t, 2> raw_size{};  // width, height in pixels
    bool operator==(const Texture&) const = default;
};

struct TextureStore {
    std::unordered_map<std::string, Texture> cache{};
    std::vector<uint32_t> buffer_deallocate_texture{};       // in queue order
    std::unordered_map<std::string, bool> variant_exists{};  // colour-blind files looked up so far
    std::unordered_map<std::string, uint32_t> cursors{};     // window cursors by file; 0: it could not be loaded
};

TextureStore& texture_store();

// The colour-blind variant's path: name + ".cvd" before the extension, in the same folder.
std::string color_blind_variant_path(std::string_view path);

// Loading: nothing when the image cannot be loaded (nothing cached; the next request tries again).
std::optional<Texture> create_texture(std::string_view asset_path, FilterMode filter, WrapMode wrap);
std::optional<Texture> create_texture_unsafe(const std::string& path, FilterMode filter, WrapMode wrap);
std::optional<Texture> clone_texture(const std::string& source_path, const std::string& new_path);
void destroy_texture(const std::string& path);
void deallocate_textures();

// PNG bytes of a texture; empty on failure (a PNG over 10,000,000 bytes cannot be made).
std::string encode_texture_as_png(uint32_t texture);

// The GUI font atlas (sizes zero), not cached; and text laid out on it in its first font, 8 floats per glyph
// (`out` holds 8 per byte of the text): the atlas rectangle, then the quad's corners in units of the text
// height, y downward, with the fractions of `alignment` of the block's size placed at the origin.
std::optional<Texture> get_font_atlas();
int32_t get_glyph_coordinates(const std::string& text, float* out, const Vector2& alignment);

// A window mouse cursor: a picture of the asset folder and its hot spot, in pixels from its top-left corner.
struct CursorPicture {
    std::string_view asset_path{};
    std::array<int32_t, 2> hot_spot{};
};

// Shows the picture as the window's mouse cursor (made on first use), or, for nothing, gives the pointer back
// to the GUI's own cursors. A picture that cannot be loaded leaves the system cursor, is logged once and
// answers false.
bool set_window_cursor(const std::optional<CursorPicture>& cursor);

// Preview framebuffers: a render target whose texture is cached under the preview path (replacing, and
// queueing, an earlier one). 0 on failure.
uint32_t create_framebuffer(const std::string& preview_path, uint32_t& texture, int32_t width, int32_t height);
int32_t render_framebuffer(int32_t width, int32_t height);
int32_t destroy_framebuffer(uint32_t framebuffer);

}  // namespace korvella
