// board_screen_shot: frames of the board screen in the real window (label gui), the last one saved as a
// screenshot in the build folder and read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/board/game_state.hpp"
#include "presenter/screens/board/board_ui.hpp"
#include "presenter/services/window/frame.hpp"
#include "presenter/state/presenter_context.hpp"
#include "support/window_session.hpp"

namespace korvella::test {

// The board holds the keyboard unless a modal over it takes it (board_focused false).
inline Pixels shoot_board_screen(ModelContext& model_ctx, PresenterContext& presenter_ctx, const std::string& name,
                                 int frames, bool board_focused = true) {
    const std::string screenshot = std::string(KORVELLA_SCREENSHOT_FOLDER) + "/" + name;
    std::filesystem::remove(screenshot);
    ViewModel camera{};
    for (int frame = 0; frame < frames; ++frame) {
        if (frame == frames - 1) request_window_screenshot(screenshot);
        EXPECT_EQ(pre_render(), SUCCESS);
        const BoardUiFocus focus = build_board_ui(model_ctx, presenter_ctx, camera);
        EXPECT_EQ(focus.board_focused, board_focused);
        EXPECT_EQ(post_render(VIEWPORT_COLOR, false), SUCCESS);  // no GL error
    }
    return read_png(screenshot);
}

}  // namespace korvella::test
