// hex_editor: the movable window in which the player edits one memory's bytes in the hex editor widget: the
// reset image of a hex-editor memory, the live bytes of a persistent one. The widget writes into memory shared
// with the running simulation, and every change it reports restarts the simulation from the new bytes in the
// frame of the change. A fixed memory of the level is read-only outside developer mode. The window closes
// when the memory's kind changes or its index no longer names a built memory. Main thread.
#pragma once

#include <cstdint>

#include "model/board/game_state.hpp"
#include "model/core/simulator_types.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::hex_editor {

inline constexpr const char* WINDOW_ID = "##HexEditor";
inline constexpr const char* EDITOR_ID = "##Editor";
inline constexpr const char* WIDGET_ID = "#HexEditor";

// Design pixels.
inline constexpr float WINDOW_WIDTH = 960.0f;
inline constexpr float WINDOW_HEIGHT_SHARE = 0.6f;  // of the screen's height
inline constexpr float TITLE_MARGIN = 10.0f;        // below the title bar

inline constexpr uint32_t TITLE_COLOR = 0x294A7AFF;
inline constexpr uint32_t BUTTON_HOVERED_COLOR = 0xC54D5EFF;

// Lives for the whole run.
struct State {
    int64_t component_id = 0;  // the memory shown, as the last build found it
    // The simulation's; tests record.
    void (*send_command)(SimCommand command) = korvella::send_command;
};
inline State state{};

void on_open(PresenterContext& presenter_ctx, PopupArgs<int64_t>& args);
void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<int64_t>& args);
void on_close(PresenterContext& presenter_ctx);

}  // namespace korvella::hex_editor
