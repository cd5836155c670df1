/*
 * Runs one frame from begin to end: run_frame asks the library to begin, lets the hooks build the
 * scene, ends the frame and turns the status codes into drawn, minimised or quit. The remaining
 * functions adapt bools, colours and out-parameters to the library's calls. Recorded keys stay
 * with the library, so a caller that wants them reads them during the frame, before run_frame's
 * closing clear.
 */
#include "frame.hpp"

#include <algorithm>

#include "platform/engine/game_engine.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/services/steam.hpp"

namespace korvella {

namespace {

void call(const std::function<void()>& hook) {
    if (hook) hook();
}

// Each side is raised to at least 1 before the cast, so a zero or negative size comes out as 1.
std::array<uint32_t, 2> display_size() {
    ImVec2 size = igGetIO().DisplaySize;
    return {static_cast<uint32_t>(std::max(size.x, 1.0f)), static_cast<uint32_t>(std::max(size.y, 1.0f))};
}

}  // namespace

int32_t pre_render() { return game_engine().game_engine_pre_render(); }

int32_t post_render(const Color& clear_color, bool draw_scene) {
    const float rgba[4] = {clear_color.r, clear_color.g, clear_color.b, clear_color.a};
    return game_engine().game_engine_post_render(rgba, draw_scene ? 1 : 0);
}

int32_t change_window_mode(bool fullscreen, int32_t x, int32_t y, int32_t width, int32_t height) {
    return game_engine().game_engine_change_window_mode(fullscreen ? 1 : 0, x, y, width, height);
}

std::array<int32_t, 2> get_window_position() {
    std::array<int32_t, 2> position{};
    game_engine().game_engine_get_window_position(&position[0], &position[1]);
    return position;
}

std::vector<KeyCoordinate> get_key_coordinates_recorded() {
    const uint16_t* values = nullptr;
    uint32_t count = 0;
    game_engine().game_engine_get_key_coordinates_recorded(&values, &count);
    std::vector<KeyCoordinate> keys;
    // One value packs both parts: 274 is above 255, so a press, and its low byte 18 is row 1,
    // column 2.
    for (uint32_t k = 0; values != nullptr && k < count; ++k) {
        keys.push_back({values[k] > 255, static_cast<uint8_t>(values[k] & 0xFF)});
    }
    clear_key_coordinates_recorded();
    return keys;
}

void clear_key_coordinates_recorded() { game_engine().game_engine_clear_key_coordinates_recorded(); }

FrameOutcome run_frame(const FrameHooks& hooks) {
    int32_t status = pre_render();
    if (status == WINDOW_MINIMIZED) {
        call(hooks.feed_music);
        return fo_minimised;
    }
    if (status == SUCCESS_WITH_CACHED_ACCOUNT_TOKEN) {
        // This status also counts as a good begin: once the token is handed over, even an empty
        // one, the frame is drawn as usual.
        std::string token = steam_take_account_token();
        if (hooks.store_account_token) hooks.store_account_token(token);
    } else if (status != SUCCESS) {
        return fo_quit;
    }
    bool game_scene = hooks.build_scene ? hooks.build_scene() : false;
    bool quit = post_render(VIEWPORT_COLOR, game_scene) != SUCCESS;
    // The place is stored only after a good end and in window mode, so fullscreen dimensions don't
    // replace the windowed ones.
    if (!quit && hooks.is_window_mode && hooks.is_window_mode() && hooks.store_window) {
        hooks.store_window(get_window_position(), display_size());
    }
    clear_key_coordinates_recorded();
    call(hooks.feed_music);
    return quit ? fo_quit : fo_drawn;
}

}  // namespace korvella
