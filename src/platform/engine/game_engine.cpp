#include "game_engine.hpp"

#include "platform/engine/engine_internal.hpp"

namespace korvella {

namespace {

const GameEngine*& installed() {
    static const GameEngine* engine = nullptr;
    return engine;
}

}  // namespace

EngineState& engine_state() {
    static EngineState state;
    return state;
}

GameEngine real_game_engine() {
    GameEngine e;
    e.game_engine_initialize_platform = game_engine_initialize_platform;
    e.game_engine_initialize = game_engine_initialize;
    e.game_engine_destroy = game_engine_destroy;
    e.game_engine_destroy_platform = game_engine_destroy_platform;
    e.game_engine_pre_render = game_engine_pre_render;
    e.game_engine_post_render = game_engine_post_render;
    e.game_engine_change_window_mode = game_engine_change_window_mode;
    e.game_engine_get_window_position = game_engine_get_window_position;
    e.game_engine_get_key_coordinates_recorded = game_engine_get_key_coordinates_recorded;
    e.game_engine_clear_key_coordinates_recorded = game_engine_clear_key_coordinates_recorded;
    e.shader_create = shader_create;
    e.shader_bind_uniform_block = shader_bind_uniform_block;
    e.shader_destroy = shader_destroy;
    e.shader_allocate_ubo = shader_allocate_ubo;
    e.shader_define_ubo = shader_define_ubo;
    e.texture_2d_create = texture_2d_create;
    e.texture_2d_clone = texture_2d_clone;
    e.texture_2d_destroy = texture_2d_destroy;
    e.texture_2d_write_png = texture_2d_write_png;
    e.texture_2d_get_font_atlas_texture = texture_2d_get_font_atlas_texture;
    e.texture_2d_get_glyph_coordinates = texture_2d_get_glyph_coordinates_call;
    e.texture_2d_framebuffer_create = texture_2d_framebuffer_create;
    e.texture_2d_framebuffer_render = texture_2d_framebuffer_render;
    e.texture_2d_framebuffer_destroy = texture_2d_framebuffer_destroy;
    e.tbo_create = tbo_create;
    e.tbo_find = tbo_find;
    e.tbo_clear_and_set_data = tbo_clear_and_set_data;
    e.steam_get_language = steam_get_language;
    e.steam_take_account_token = steam_take_account_token;
    e.steam_unlock_achievement = steam_unlock_achievement;
    e.file_explorer_pick_file = file_explorer_pick_file;
    e.file_explorer_pick_folder = file_explorer_pick_folder;
    e.file_explorer_enable_long_path = file_explorer_enable_long_path;
    e.file_explorer_is_long_path_enabled = file_explorer_is_long_path_enabled;
    return e;
}

const GameEngine& game_engine() {
    static const GameEngine real = real_game_engine();
    return installed() != nullptr ? *installed() : real;
}

void set_game_engine(const GameEngine* engine) { installed() = engine; }

}  // namespace korvella
