// console: the developer and translator console as drawn, inside whatever window its host has begun (the
// main menu's home page, the board's console popup): a scrolling, coloured log above a one-line input with
// a history that Up and Down walk through, keeping what was typed at each place until the next Enter. The
// log's lines are drawn as they are: they come from the player and the server and are never read as a
// format. Everything lives in the presenter context's one `console`. Main thread, inside the GUI pass.
#pragma once

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

inline const TranslatableText TEXT_CONSOLE_HINT{3133763321577947087, "Press Enter to see manual"};

// One frame of the console in the given size (a width of 0 takes the window's; the log is the height less
// one line). `q` and `quit` clear `open`; the host stops calling then. has_just_opened focuses the input
// without scrolling to the end of the log. The screen size is not used.
void build_console(ModelContext& model_ctx, PresenterContext& presenter_ctx, bool& open, bool has_just_opened,
                   Vector2 size, Vector2 screen_size, double scale);

// The input's history callback (its user data is the ConsoleState): Up and Down move through the history,
// storing the field's text as the edit copy of the place they leave; the next frame shows the new place.
int history_callback(GuiInputTextCallbackData& data);

}  // namespace korvella
