// dialogue: the board popup that shows a level's dialogue one page at a time in one window per level
// ("##Dialogue_" and the level id). Info and mentor pages draw into the window; the other entries are actions
// finished in the frame they are reached: the manual opened at a page, the instruction explainer toggled,
// the start and end markers. Finishing a page plays the sound of the next one; after the level-complete page
// the next level loads, and after the closing entry the level map comes back with the camera on the level
// just finished. The window's place and size are remembered from frame to frame. What it calls outside the
// GUI (sounds, level loads, the board camera) goes through one record that tests replace. Main thread.
#pragma once

#include <string>

#include "model/board/game_state.hpp"
#include "model/store/sanitized_path.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/services/sound/audio.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/camera.hpp"

namespace korvella::dialogue {

// Lives for the whole run; on_open resets it.
struct State {
    ImVec2 last_window_pos{};  // the window as the last page left it
    ImVec2 last_window_size{};
    bool has_changed_page = false;  // the latest frame finished a page
};
inline State state{};

struct DialogueServices {
    void (*play_sound)(Sound sound) = nullptr;
    // False, with nothing changed, for a level the campaign lacks.
    bool (*load_level_frontend)(ModelContext& model_ctx, PresenterContext& presenter_ctx, const std::string& level_id,
                                const SanitizedFolder& schematic, bool clear_return_stack) = nullptr;
    ViewModel& (*board_camera)() = nullptr;
};
DialogueServices default_dialogue_services();
DialogueServices& dialogue_services();

void on_open(PresenterContext& presenter_ctx, PopupArgs<DialogueData>& args);
void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<DialogueData>& args);
void on_close(PresenterContext& presenter_ctx);

// The GUI window of the loaded level's dialogue.
std::string dialogue_window_name();

}  // namespace korvella::dialogue
