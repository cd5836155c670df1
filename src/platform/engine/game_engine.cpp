/*
 * Joins the engine's free functions into one record of function pointers and decides which record
 * callers get. game_engine() hands out an installed record when there is one, and otherwise the
 * real one, which it builds once and keeps. The installed pointer and the engine's state are both
 * function-local statics, created on first use, so neither depends on the start-up order of other
 * source files. Nothing here locks: installing a record and calling through it belong on the same
 * thread.
 */
#include "game_engine.hpp"

#include "platform/engine/engine_internal.hpp"

namespace korvella {

namespace {

// Answers a reference to the pointer itself, so set_game_engine() assigns through it and
// game_engine() reads the same variable. Null, the starting value, stands for the real library.
const GameEngine*& installed() {
    static const GameEngine* engine = nullptr;
    return engine;
}

}  // namespace

// One state for the whole process: every caller gets the same object, with the header's initial
// values at the first call.
engine::EngineState& engine::engine_state() {
    static engine::EngineState state;
    return state;
}

// Only stores the path; a second request before the picture is written replaces the first.
void request_window_screenshot(const std::string& png_path) { engine::engine_state().screenshot_path = png_path; }

// The fields start as null, so a call added to GameEngine needs its line here too: without one it
// compiles, but calling through the field is undefined. The record is returned by value, so a
// caller can replace fields in its copy without touching the one game_engine() keeps.
GameEngine real_game_engine() {
    GameEngine e;
    e.game_engine_initialize_platform = engine::game_engine_initialize_platform;
    e.game_engine_initialize = engine::game_engine_initialize;
    e.game_engine_destroy = engine::game_engine_destroy;
    e.game_engine_destroy_platform = engine::game_engine_destroy_platform;
    e.game_engine_pre_render = engine::game_engine_pre_render;
    e.game_engine_post_render = engine::game_engine_post_render;
    e.game_engine_change_window_mode = engine::game_engine_change_window_mode;
    e.game_engine_get_window_position = engine::game_engine_get_window_position;
    e.game_engine_get_key_coordinates_recorded = engine::game_engine_get_key_coordinates_recorded;
    e.game_engine_clear_key_coordinates_recorded = engine::game_engine_clear_key_coordinates_recorded;
    e.window_cursor_create = engine::window_cursor_create;
    e.window_cursor_set = engine::window_cursor_set;
    e.shader_create = engine::shader_create;
    e.shader_bind_uniform_block = engine::shader_bind_uniform_block;
    e.shader_destroy = engine::shader_destroy;
    e.shader_allocate_ubo = engine::shader_allocate_ubo;
    e.shader_define_ubo = engine::shader_define_ubo;
    e.texture_2d_create = engine::texture_2d_create;
    e.texture_2d_clone = engine::texture_2d_clone;
    e.texture_2d_destroy = engine::texture_2d_destroy;
    e.texture_2d_write_png = engine::texture_2d_write_png;
    e.texture_2d_get_font_atlas_texture = engine::texture_2d_get_font_atlas_texture;
    // The one entry whose engine function has a different name from its field.
    e.texture_2d_get_glyph_coordinates = engine::texture_2d_get_glyph_coordinates_call;
    e.texture_2d_framebuffer_create = engine::texture_2d_framebuffer_create;
    e.texture_2d_framebuffer_render = engine::texture_2d_framebuffer_render;
    e.texture_2d_framebuffer_destroy = engine::texture_2d_framebuffer_destroy;
    e.tbo_create = engine::tbo_create;
    e.tbo_find = engine::tbo_find;
    e.tbo_clear_and_set_data = engine::tbo_clear_and_set_data;
    e.tbo_get_max_texel_count = engine::tbo_get_max_texel_count;
    e.multi_mesh_2d_create = engine::multi_mesh_2d_create;
    e.multi_mesh_2d_set_primitive_mode = engine::multi_mesh_2d_set_primitive_mode;
    e.multi_mesh_2d_allocate_vbo = engine::multi_mesh_2d_allocate_vbo;
    e.multi_mesh_2d_allocate_tbo = engine::multi_mesh_2d_allocate_tbo;
    e.multi_mesh_2d_define_vbo_scalar = engine::multi_mesh_2d_define_vbo_scalar;
    e.multi_mesh_2d_define_vbo = engine::multi_mesh_2d_define_vbo;
    e.multi_mesh_2d_define_vbo_instanced = engine::multi_mesh_2d_define_vbo_instanced;
    e.multi_mesh_2d_set_instance_count = engine::multi_mesh_2d_set_instance_count;
    e.multi_mesh_2d_set_buffer = engine::multi_mesh_2d_set_buffer;
    e.multi_mesh_2d_fill_buffer = engine::multi_mesh_2d_fill_buffer;
    e.multi_mesh_2d_move_buffer = engine::multi_mesh_2d_move_buffer;
    e.multi_mesh_2d_orphan_buffer = engine::multi_mesh_2d_orphan_buffer;
    e.multi_mesh_2d_clear_buffer = engine::multi_mesh_2d_clear_buffer;
    e.multi_mesh_2d_bind_texture = engine::multi_mesh_2d_bind_texture;
    e.multi_mesh_2d_destroy = engine::multi_mesh_2d_destroy;
    e.multi_mesh_2d_set_min_view_scale = engine::multi_mesh_2d_set_min_view_scale;
    e.multi_mesh_2d_set_view_scale = engine::multi_mesh_2d_set_view_scale;
    e.multi_mesh_2d_set_culling = engine::multi_mesh_2d_set_culling;
    e.multi_mesh_2d_set_view = engine::multi_mesh_2d_set_view;
    e.multi_mesh_2d_set_cull_boxes = engine::multi_mesh_2d_set_cull_boxes;
    e.steam_get_language = engine::steam_get_language;
    e.steam_take_account_token = engine::steam_take_account_token;
    e.steam_unlock_achievement = engine::steam_unlock_achievement;
    e.file_explorer_pick_file = engine::file_explorer_pick_file;
    e.file_explorer_pick_folder = engine::file_explorer_pick_folder;
    e.file_explorer_enable_long_path = engine::file_explorer_enable_long_path;
    e.file_explorer_is_long_path_enabled = engine::file_explorer_is_long_path_enabled;
    return e;
}

// The choice is made anew at each call, so a newly installed record counts from the next call on,
// while a reference taken earlier still names the old one.
const GameEngine& game_engine() {
    static const GameEngine real = real_game_engine();
    return installed() != nullptr ? *installed() : real;
}

// Keeps the address, not a copy, so later changes to that record's fields take effect without
// installing it again.
void set_game_engine(const GameEngine* engine) { installed() = engine; }

}  // namespace korvella
