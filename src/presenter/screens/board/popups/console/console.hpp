// console: the board's console popup: a window without title bar or background over the top-right quarter
// of the screen, at least 0.3 of the screen each way, whose only content is the developer console. The
// console follows a resize of the window one frame later (it is laid out with the size the window had at
// the end of the last frame). `q` or `quit` closes it with the button sound; the board's key handling
// toggles it. Main thread, in the board popups' pass.
#pragma once

#include "model/board/game_state.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella::console_popup {

inline constexpr const char* WINDOW_ID = "##Console";

// Lives for the whole run: true from on_open to the end of the next build, in which the console takes the
// keyboard and does not scroll to the end of its log.
struct State {
    bool has_just_opened = false;
};
inline State state{};

void on_open(PresenterContext& presenter_ctx, PopupArgs<Vector2>& args);
void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<Vector2>& args);
void on_close(PresenterContext& presenter_ctx);

}  // namespace korvella::console_popup
