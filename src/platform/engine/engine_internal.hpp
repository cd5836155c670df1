// engine_internal: for the engine's own files: the state the engine keeps between calls and the real
// functions behind the GameEngine record.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct GLFWwindow;
struct GLFWcursor;

namespace korvella::engine {

// The named texture buffers: a buffer (an id of the buffer table) and the texture that views it.
struct EngineTbo {
    std::string name{};
    uint32_t buffer_id = 0;
    uint32_t texture = 0;
    int32_t internal_format = 0;
};

// Vertex buffers and texture-buffer storage, by the id the library hands out. A texture buffer keeps its id
// when its storage is renewed, so a mesh that still holds the id writes the new storage.
// A vertex buffer keeps a copy of its bytes: the setters' many small writes land there and reach GL in one
// upload per buffer before the next draw. Texture-buffer storage, written in whole blocks, is written
// through.
struct EngineBuffer {
    uint32_t gl_buffer = 0;
    uint32_t size = 0;
    bool vertex = false;
    std::vector<uint8_t> bytes{};  // vertex buffers
    uint32_t dirty_begin = 0;      // vertex buffers: the bytes not uploaded yet
    uint32_t dirty_end = 0;
    uint64_t version = 0;  // vertex buffers: changes with every write
    // Texture-buffer storage written whole (tbo_clear_and_set_data): the bytes it holds, so that an upload of the
    // same bytes is left out and one that changes a part sends that part; empty after any other write.
    std::vector<uint8_t> uploaded{};
};

// A texture or texture buffer as a mesh's shader samples it; location -1: the program does not use the name.
struct EngineSampler {
    std::string name{};
    uint32_t texture = 0;
    int32_t location = -1;
};

// One attribute of a block as GL reads it.
struct EngineAttribute {
    uint32_t location = 0;
    int32_t components = 0;
    uint32_t type = 0;  // a GL type
    bool normalized = false;
    bool integer = false;  // read as an integer by the shader
    uint32_t start = 0;    // in the record
};

enum BlockKind : uint8_t { bk_scalar, bk_vertex, bk_instanced };

// Records of `stride` bytes from `offset` of a buffer: one for the whole mesh, one per vertex of the
// primitive, or one per instance.
struct EngineBlock {
    BlockKind kind = bk_scalar;
    uint32_t buffer = 0;
    uint32_t offset = 0;
    uint32_t stride = 0;
    std::vector<EngineAttribute> attributes{};
};

struct EngineMesh {
    uint32_t id = 0;
    int32_t draw_layer = 0;
    uint32_t program = 0;
    bool snapshot = false;
    uint32_t vertex_array = 0;
    uint32_t mode = 5;  // GL_TRIANGLE_STRIP
    uint32_t vertices = 4;
    uint32_t instance_count = 0;
    uint32_t drawable_instances = UINT32_MAX;  // what the instanced blocks hold: no draw reads past a buffer
    std::vector<EngineBlock> blocks{};
    // A quad list of a mesh with vertex or instanced blocks reads every vertex's records from a copy laid out
    // per vertex, made again when the count or a block's buffer changes.
    uint32_t list_array = 0;
    uint32_t list_buffer = 0;
    uint32_t listed_quads = 0;
    std::vector<uint64_t> listed_versions{};
    float min_view_scale = 0.0f;  // left out while the view's scale is below it
    // Culling (multi_mesh_2d_set_culling): the attribute locations, -1 for none, and the board box of each run
    // of CULL_RUN_QUADS listed quads (x0, y0, x1, y1), made with the list; or the boxes the caller handed over
    // (multi_mesh_2d_set_cull_boxes) for a mesh without vertex data.
    int32_t cull_position = -1;
    int32_t cull_corner = -1;
    std::vector<float> cull_boxes{};
    std::vector<EngineSampler> textures{};
    std::vector<EngineSampler> tbos{};
    std::vector<uint32_t> buffers{};  // vertex buffers it owns
};

// An index buffer that meshes drawn as lists of one shape share; capacity in primitives.
struct ListIndices {
    uint32_t buffer = 0;
    uint32_t capacity = 0;
};

struct EngineState {
    bool platform_started = false;
    GLFWwindow* window = nullptr;
    bool gui_started = false;
    int32_t max_texture_size = 0;
    int32_t max_texture_buffer_size = 0;
    int32_t max_texture_units = 0;
    uint32_t font_texture = 0;
    std::vector<uint16_t> recorded_keys{};
    std::vector<uint16_t> handed_out_keys{};  // the record last handed out, valid until cleared
    std::string api_endpoint{};
    std::string text_font_path{};  // the first font file start-up named, for the in-game path entry
    bool token_offered = false;
    std::vector<EngineTbo> tbos{};
    std::unordered_map<uint32_t, EngineBuffer> buffers{};
    uint32_t next_buffer_id = 1;
    std::vector<uint32_t> dirty_buffers{};                      // vertex buffers with bytes to upload
    std::vector<EngineMesh> meshes{};                           // in drawing order: draw layer, then creation
    ListIndices quad_indices{};                                 // of the meshes drawn as quad lists
    ListIndices triangle_indices{};                             // of the meshes drawn as triangle lists
    float view_scale = std::numeric_limits<float>::infinity();  // clip units per board unit, across
    std::optional<std::array<float, 4>> view{};                 // translation x, y, scale x, y; none: no culling
    uint64_t buffer_writes = 0;                                 // the last vertex-buffer version handed out
    std::vector<uint8_t> list_bytes{};                          // scratch for the quad lists' copies
    uint32_t next_mesh_id = 1;
    uint32_t framebuffer = 0;  // the target of the next framebuffer render
    std::string screenshot_path{};
    std::vector<GLFWcursor*> cursors{};  // cursor n is cursors[n - 1]
    uint32_t shown_cursor = 0;           // 0: the GUI's own
};

EngineState& engine_state();

// Uploads the GUI font atlas when fonts were added since the last upload.
void refresh_font_atlas();
void destroy_font_atlas();
void destroy_tbos();
EngineTbo* find_tbo(uint32_t handle);
// New storage of `texels` texels (zero but for the first `keep` bytes of the old, as far as it had them),
// under the same buffer id, which it answers; 0 when refused (more texels than a texture buffer can show).
uint32_t renew_tbo_storage(uint32_t handle, uint32_t texels, int32_t usage, uint32_t keep);
// GL state of the engine's buffers.
EngineBuffer* find_buffer(uint32_t id);
// Texture-buffer storage: the id of an existing GL buffer.
uint32_t add_buffer(uint32_t gl_buffer, uint32_t size);
// A vertex buffer of `size` zero bytes but for the first `copy` bytes of `source` (when given; as many as both
// hold); 0 when GL refuses it.
uint32_t add_vertex_buffer(uint32_t size, int32_t usage, const EngineBuffer* source, uint32_t copy);
void forget_buffer(uint32_t id);
void upload_vertex_buffers();
void clear_gl_errors();
// A new GL buffer of `size` zero bytes but for the first `copy` bytes of GL buffer `source` (when not 0;
// `copy` at most both sizes), copied inside GL; 0 when GL refuses it.
uint32_t new_gl_buffer(uint32_t size, int32_t usage, uint32_t source, uint32_t copy);
// Bytes of one texel of a texture buffer's format; 0 for a format the engine does not know.
uint32_t texel_bytes(int32_t internal_format);
// The meshes of one pass (the frame's or a framebuffer's), into what is bound now.
void draw_meshes(bool snapshot);
void destroy_meshes();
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
uint32_t window_cursor_create(const char* path, int32_t hot_x, int32_t hot_y);
int32_t window_cursor_set(uint32_t cursor);
// Before the window goes.
void destroy_window_cursors();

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
uint32_t tbo_get_max_texel_count();

// Instanced meshes.
uint32_t multi_mesh_2d_create(int32_t draw_layer, uint32_t shader, uint8_t snapshot);
int32_t multi_mesh_2d_set_primitive_mode(uint32_t mesh, uint32_t mode, uint32_t vertices);
uint32_t multi_mesh_2d_allocate_vbo(uint32_t mesh, uint32_t size, int32_t usage, uint32_t source, uint32_t copy);
uint32_t multi_mesh_2d_allocate_tbo(uint32_t mesh, uint32_t tbo, uint32_t texels, int32_t usage, uint32_t keep);
int32_t multi_mesh_2d_define_vbo_scalar(uint32_t mesh, uint32_t buffer, uint32_t offset, const void* initial,
                                        const void* attributes, uint32_t count);
int32_t multi_mesh_2d_define_vbo(uint32_t mesh, uint32_t buffer, uint32_t offset, const void* initial,
                                 const void* attributes, uint32_t count);
int32_t multi_mesh_2d_define_vbo_instanced(uint32_t mesh, uint32_t buffer, uint32_t offset, const void* attributes,
                                           uint32_t count);
int32_t multi_mesh_2d_set_instance_count(uint32_t mesh, uint32_t count);
int32_t multi_mesh_2d_set_buffer(uint32_t buffer, uint32_t offset, const void* bytes, uint32_t count);
int32_t multi_mesh_2d_fill_buffer(uint32_t buffer, uint32_t offset, const void* value, uint32_t size, uint32_t repeat);
int32_t multi_mesh_2d_move_buffer(uint32_t buffer, uint32_t to, uint32_t from, uint32_t count);
int32_t multi_mesh_2d_orphan_buffer(uint32_t buffer, int32_t usage);
int32_t multi_mesh_2d_clear_buffer(uint32_t buffer);
int32_t multi_mesh_2d_bind_texture(uint32_t mesh, uint32_t texture, const char* sampler);
int32_t multi_mesh_2d_destroy(uint32_t mesh);
int32_t multi_mesh_2d_set_min_view_scale(uint32_t mesh, float scale);
int32_t multi_mesh_2d_set_view_scale(float scale);
int32_t multi_mesh_2d_set_culling(uint32_t mesh, uint32_t position_location, uint32_t corner_location);
int32_t multi_mesh_2d_set_view(float translation_x, float translation_y, float scale_x, float scale_y);
int32_t multi_mesh_2d_set_cull_boxes(uint32_t mesh, const float* boxes, uint32_t runs);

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
