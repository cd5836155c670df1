// game_engine: the platform library's calls that the renderer's wrappers make (window and frame, shaders and
// uniform blocks, textures and framebuffers, texture buffers, instanced meshes, store platform, file pickers),
// as one record of function fields. The record in use is the real library's unless a test installs its own.
// Conventions: a call that reports an outcome returns a status (SUCCESS or another value); a call that
// creates an object returns a handle, 0 for nothing; strings are NUL-terminated and copied when kept.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace korvella {

inline constexpr int32_t SUCCESS = 0;
inline constexpr int32_t FAIL = 1;
inline constexpr int32_t SUCCESS_WITH_CACHED_ACCOUNT_TOKEN = 2;
inline constexpr int32_t WINDOW_MINIMIZED = 3;

// Culling works on runs of this many consecutive quads (multi_mesh_2d_set_culling): fewer, longer draws against
// more quads drawn outside the view.
inline constexpr uint32_t CULL_RUN_QUADS = 128;

struct GameEngine {
    // Platform, window and frame.
    int32_t (*game_engine_initialize_platform)() = nullptr;
    // Opens the window and the GL context; checks the icon and the font files; keeps the endpoint (null: none).
    int32_t (*game_engine_initialize)(const char* icon_path, uint8_t fullscreen, int32_t x, int32_t y, int32_t width,
                                      int32_t height, float font_size, int32_t font_count, const char* const* fonts,
                                      const char* api_endpoint) = nullptr;
    int32_t (*game_engine_destroy)() = nullptr;
    int32_t (*game_engine_destroy_platform)() = nullptr;
    int32_t (*game_engine_pre_render)() = nullptr;
    int32_t (*game_engine_post_render)(const float* clear_rgba, uint8_t draw_scene) = nullptr;
    int32_t (*game_engine_change_window_mode)(uint8_t fullscreen, int32_t x, int32_t y, int32_t width,
                                              int32_t height) = nullptr;
    int32_t (*game_engine_get_window_position)(int32_t* x, int32_t* y) = nullptr;
    // Values above 255 are presses of the key position in the low byte, others releases.
    int32_t (*game_engine_get_key_coordinates_recorded)(const uint16_t** keys, uint32_t* count) = nullptr;
    int32_t (*game_engine_clear_key_coordinates_recorded)() = nullptr;
    // Window mouse cursors: a picture file with its hot spot (pixels from the top-left) becomes a cursor of the
    // window, 0 when the picture cannot be read or no window is open. Setting cursor 0 gives the pointer back
    // to the GUI's own cursors; another is shown until set again. Cursors end with the window.
    uint32_t (*window_cursor_create)(const char* path, int32_t hot_x, int32_t hot_y) = nullptr;
    int32_t (*window_cursor_set)(uint32_t cursor) = nullptr;

    // Shaders and uniform blocks.
    uint32_t (*shader_create)(const char* vertex_path, const char* fragment_path) = nullptr;
    int32_t (*shader_bind_uniform_block)(uint32_t program, const char* block_name, uint32_t binding) = nullptr;
    int32_t (*shader_destroy)(uint32_t program) = nullptr;
    uint32_t (*shader_allocate_ubo)(uint32_t binding, uint32_t size, int32_t usage) = nullptr;
    int32_t (*shader_define_ubo)(uint32_t block, uint32_t offset, uint32_t count, const void* bytes) = nullptr;

    // Textures, the font atlas and framebuffers. Filter and wrap modes are pairs of GL enumerants.
    uint32_t (*texture_2d_create)(const char* path, const uint32_t* filter, const uint32_t* wrap,
                                  uint32_t* size) = nullptr;
    uint32_t (*texture_2d_clone)(uint32_t texture) = nullptr;
    int32_t (*texture_2d_destroy)(uint32_t texture) = nullptr;
    int32_t (*texture_2d_write_png)(uint32_t texture, uint8_t* buffer, uint32_t* size) = nullptr;
    uint32_t (*texture_2d_get_font_atlas_texture)() = nullptr;
    int32_t (*texture_2d_get_glyph_coordinates)(const char* text, float* out, const void* options) = nullptr;
    uint32_t (*texture_2d_framebuffer_create)(uint32_t* texture, int32_t width, int32_t height) = nullptr;
    int32_t (*texture_2d_framebuffer_render)(int32_t width, int32_t height) = nullptr;
    int32_t (*texture_2d_framebuffer_destroy)(uint32_t framebuffer) = nullptr;

    // Texture buffers, known by the name of the shader variable that samples them.
    uint32_t (*tbo_create)(const char* name, int32_t internal_format) = nullptr;
    uint32_t (*tbo_find)(const char* name) = nullptr;
    int32_t (*tbo_clear_and_set_data)(uint32_t tbo, const void* bytes, uint32_t count, int32_t usage) = nullptr;
    // The most texels a texture buffer can show to a shader.
    uint32_t (*tbo_get_max_texel_count)() = nullptr;

    // Instanced 2-D meshes, drawn by the frame's end (snapshot meshes only by a framebuffer render) in
    // ascending draw layer, then creation order. Buffers are named by their id alone; a write that does not
    // fit inside its buffer changes nothing. Attribute lists are records of three 32-bit words: attribute
    // type (a GL type, or 37888 to 37893 for the normalised integers), location, end offset in the record.
    uint32_t (*multi_mesh_2d_create)(int32_t draw_layer, uint32_t shader, uint8_t snapshot) = nullptr;
    int32_t (*multi_mesh_2d_set_primitive_mode)(uint32_t mesh, uint32_t mode, uint32_t vertices) = nullptr;
    // New bytes are zero; the first `copy` bytes of `source` (when not 0) are copied to the start.
    uint32_t (*multi_mesh_2d_allocate_vbo)(uint32_t mesh, uint32_t size, int32_t usage, uint32_t source,
                                           uint32_t copy) = nullptr;
    // Texels above 0 give the texture buffer new storage that keeps its first `keep` bytes; 0 texels only
    // attach it. Either way the mesh's shader sees it under the buffer's name. Answers its buffer id.
    uint32_t (*multi_mesh_2d_allocate_tbo)(uint32_t mesh, uint32_t tbo, uint32_t texels, int32_t usage,
                                           uint32_t keep) = nullptr;
    // One record for the whole mesh: every vertex of every instance reads it. Initial bytes may be null.
    int32_t (*multi_mesh_2d_define_vbo_scalar)(uint32_t mesh, uint32_t buffer, uint32_t offset, const void* initial,
                                               const void* attributes, uint32_t count) = nullptr;
    // One record per vertex of the primitive, the same for every instance.
    int32_t (*multi_mesh_2d_define_vbo)(uint32_t mesh, uint32_t buffer, uint32_t offset, const void* initial,
                                        const void* attributes, uint32_t count) = nullptr;
    // One record per instance.
    int32_t (*multi_mesh_2d_define_vbo_instanced)(uint32_t mesh, uint32_t buffer, uint32_t offset,
                                                  const void* attributes, uint32_t count) = nullptr;
    int32_t (*multi_mesh_2d_set_instance_count)(uint32_t mesh, uint32_t count) = nullptr;
    int32_t (*multi_mesh_2d_set_buffer)(uint32_t buffer, uint32_t offset, const void* bytes, uint32_t count) = nullptr;
    int32_t (*multi_mesh_2d_fill_buffer)(uint32_t buffer, uint32_t offset, const void* value, uint32_t size,
                                         uint32_t repeat) = nullptr;
    // Moves `count` bytes from `from` to `to` inside one buffer, as memmove does (the ranges may overlap);
    // both ranges must fit.
    int32_t (*multi_mesh_2d_move_buffer)(uint32_t buffer, uint32_t to, uint32_t from, uint32_t count) = nullptr;
    int32_t (*multi_mesh_2d_orphan_buffer)(uint32_t buffer, int32_t usage) = nullptr;
    int32_t (*multi_mesh_2d_clear_buffer)(uint32_t buffer) = nullptr;
    // A sampler name the program does not use is accepted and takes no texture unit.
    int32_t (*multi_mesh_2d_bind_texture)(uint32_t mesh, uint32_t texture, const char* sampler) = nullptr;
    int32_t (*multi_mesh_2d_destroy)(uint32_t mesh) = nullptr;
    // A mesh of marks too small to see on a far view: left out of the draws while the view's scale (clip units
    // per board unit across, as the renderer last handed it over) is below `scale`; 0 draws it at any scale.
    int32_t (*multi_mesh_2d_set_min_view_scale)(uint32_t mesh, float scale) = nullptr;
    int32_t (*multi_mesh_2d_set_view_scale)(float scale) = nullptr;
    // Culling of a quad list by its instances' places: the instanced attribute at `position_location` is each
    // quad's centre on the board and the vertex attribute at `corner_location` its corners about it (both two
    // half floats; turned by any angle). The engine then draws only the runs of instances that may reach the
    // view last handed over (`multi_mesh_2d_set_view`: clip = board x scale + translation). Instances written
    // close together on the board cull best.
    int32_t (*multi_mesh_2d_set_culling)(uint32_t mesh, uint32_t position_location, uint32_t corner_location) = nullptr;
    int32_t (*multi_mesh_2d_set_view)(float translation_x, float translation_y, float scale_x, float scale_y) = nullptr;
    // The same for a quad list without vertex data, whose shader places its quads from records the engine does
    // not read: the caller hands over the board box (x0, y0, x1, y1) of every run of CULL_RUN_QUADS instances
    // from the first, four floats each, and hands them over again whenever it moves the instances; a growth
    // starts without. While the runs do not match the instance count, every instance is drawn.
    int32_t (*multi_mesh_2d_set_cull_boxes)(uint32_t mesh, const float* boxes, uint32_t runs) = nullptr;

    // Store platform.
    const char* (*steam_get_language)() = nullptr;
    int32_t (*steam_take_account_token)(char* buffer, uint32_t* length) = nullptr;
    int32_t (*steam_unlock_achievement)(const char* id) = nullptr;

    // File pickers: 0 when a path was chosen (and written to the buffer), whatever SUCCESS is.
    int32_t (*file_explorer_pick_file)(char* buffer, uint32_t capacity, const char* const* filters,
                                       uint32_t filter_pairs, const char* extra) = nullptr;
    int32_t (*file_explorer_pick_folder)(char* buffer, uint32_t capacity, const char* extra) = nullptr;
    int32_t (*file_explorer_enable_long_path)() = nullptr;
    int32_t (*file_explorer_is_long_path_enabled)(bool* enabled) = nullptr;
};

// The next frame's end also writes the window's picture to a PNG file (for tests and bug reports).
void request_window_screenshot(const std::string& png_path);

GameEngine real_game_engine();
const GameEngine& game_engine();
// Tests install their fake (null: the real library again); the record must outlive its use.
void set_game_engine(const GameEngine* engine);

}  // namespace korvella
