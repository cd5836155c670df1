// engine_internal: for the engine's own files: the state the engine keeps between calls and the real
// functions behind the GameEngine record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GLFWwindow;

namespace korvella::engine {

// The named texture buffers: a buffer object and the texture that views it.
struct EngineTbo {
    std::string name{};
    uint32_t buffer = 0;
    uint32_t texture = 0;
    int32_t internal_format = 0;
};

struct EngineState {
    bool platform_started = false;
    GLFWwindow* window = nullptr;
    bool gui_started = false;
    int32_t max_texture_size = 0;
    uint32_t font_texture = 0;
    std::vector<uint16_t> recorded_keys{};
    std::vector<uint16_t> handed_out_keys{};  // the record last handed out, valid until cleared
    std::string api_endpoint{};
    std::string text_font_path{};  // the first font file start-up named, for the in-game path entry
    bool token_offered = false;
    std::vector<EngineTbo> tbos{};
    uint32_t framebuffer = 0;  // the target of the next framebuffer render
    std::string screenshot_path{};
};

EngineState& engine_state();

// Uploads the GUI font atlas when fonts were added since the last upload.
void refresh_font_atlas();
void destroy_font_atlas();
void destroy_tbos();
// Key events from the window.
void record_key(int glfw_key, bool down);

// Platform, window and frame.
int32_t game_engine_initialize_platform();
int32_t game_engine_initialize(const char* icon_path, uint8_t fullscreen, int32_t x, int32_t y, int32_t width,
                               int32_t height, float font_size, int32_t font_count, const char* const* fonts,
                               const char* api_endpoint);
int32_t game_engine_destroy();
int32_t game_engine_destroy_platform();
int32_t game_engine_pre_render();
int32_t game_engine_post_render(const float* clear_rgba, uint8_t draw_scene);
int32_t game_engine_change_window_mode(uint8_t fullscreen, int32_t x, int32_t y, int32_t width, int32_t height);
int32_t game_engine_get_window_position(int32_t* x, int32_t* y);
int32_t game_engine_get_key_coordinates_recorded(const uint16_t** keys, uint32_t* count);
int32_t game_engine_clear_key_coordinates_recorded();

// Shaders and uniform blocks.
uint32_t shader_create(const char* vertex_path, const char* fragment_path);
int32_t shader_bind_uniform_block(uint32_t program, const char* block_name, uint32_t binding);
int32_t shader_destroy(uint32_t program);
uint32_t shader_allocate_ubo(uint32_t binding, uint32_t size, int32_t usage);
int32_t shader_define_ubo(uint32_t block, uint32_t offset, uint32_t count, const void* bytes);

// Textures and framebuffers.
uint32_t texture_2d_create(const char* path, const uint32_t* filter, const uint32_t* wrap, uint32_t* size);
uint32_t texture_2d_clone(uint32_t texture);
int32_t texture_2d_destroy(uint32_t texture);
int32_t texture_2d_write_png(uint32_t texture, uint8_t* buffer, uint32_t* size);
uint32_t texture_2d_get_font_atlas_texture();
int32_t texture_2d_get_glyph_coordinates_call(const char* text, float* out, const void* options);
uint32_t texture_2d_framebuffer_create(uint32_t* texture, int32_t width, int32_t height);
int32_t texture_2d_framebuffer_render(int32_t width, int32_t height);
int32_t texture_2d_framebuffer_destroy(uint32_t framebuffer);

// Texture buffers.
uint32_t tbo_create(const char* name, int32_t internal_format);
uint32_t tbo_find(const char* name);
int32_t tbo_clear_and_set_data(uint32_t tbo, const void* bytes, uint32_t count, int32_t usage);

// Store platform and pickers.
const char* steam_get_language();
int32_t steam_take_account_token(char* buffer, uint32_t* length);
int32_t steam_unlock_achievement(const char* id);
bool store_has_account_token();
int32_t file_explorer_pick_file(char* buffer, uint32_t capacity, const char* const* filters, uint32_t filter_pairs,
                                const char* extra);
int32_t file_explorer_pick_folder(char* buffer, uint32_t capacity, const char* extra);
int32_t file_explorer_enable_long_path();
int32_t file_explorer_is_long_path_enabled(bool* enabled);

}  // namespace korvella::engine
