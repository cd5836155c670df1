// popup: the board popups' manager. The board screen and the level map call `build_popups` once a frame,
// after their main window has ended (the main menu does not, so no popup hook runs while it shows). It
// runs the sixteen popups in a fixed order, each through one generic driver: on_open once when it finds the
// popup newly open, build in every frame while it stays open, on_close once when it finds it closed; then
// it says whether a popup holds the keyboard. A hook that fails is logged with its popup's name and that
// popup is closed; the GUI's stacks are unwound and the other popups still run. Keeps nothing between
// frames. Main thread, inside the frame's GUI pass.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "model/board/game_state.hpp"
#include "model/core/globals.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// One popup's hooks; a missing hook does nothing. Every hook gets the model context, whether or not it
// reads it; on_close gets only the presenter context.
template <typename T>
struct PopupHooks {
    const char* name = "";  // the popup's module, for the log
    void (*on_open)(ModelContext&, PresenterContext&, PopupArgs<T>&) = nullptr;
    void (*build)(ModelContext&, PresenterContext&, PopupArgs<T>&) = nullptr;
    void (*on_close)(PresenterContext&) = nullptr;
};

// The hooks of the sixteen popups, in the order they are built (and their windows submitted).
struct BoardPopupHooks {
    PopupHooks<int64_t> address_jumper{};
    PopupHooks<AssemblerWatcheeLinkerData> assembler_watchee_linker{};
    PopupHooks<Vector2> console{};
    PopupHooks<DialogueData> dialogue{};
    PopupHooks<int64_t> file_browser{};
    PopupHooks<IdeState> ide{};
    PopupHooks<InstructionOvertureData> instruction_overture{};
    PopupHooks<int64_t> punch_card{};
    PopupHooks<int64_t> hex_editor{};
    PopupHooks<ManualPage> manual{};
    PopupHooks<SchematicBrowserData> schematic_browser{};
    PopupHooks<StaticValueData> static_value_editor{};
    PopupHooks<WireCommentData> wire_comment_editor{};
    PopupHooks<std::string> cycle_editor{};
    PopupHooks<std::string> cycle_speed_editor{};
    PopupHooks<std::string> word_size_editor{};
};

// The game's hooks. The file browser's slot is a placeholder that closes itself in its first build: its files
// are browsed in the program editor and the schematic browser.
const BoardPopupHooks& board_popup_hooks();

// Runs the sixteen popups; true when one of them holds the keyboard (is_any_focused).
bool build_popups(ModelContext& model_ctx, PresenterContext& presenter_ctx, BoardPopups& popups, ImVec2 screen_size,
                  double scale);
bool build_popups(ModelContext& model_ctx, PresenterContext& presenter_ctx, BoardPopups& popups, ImVec2 screen_size,
                  double scale, const BoardPopupHooks& hooks);

// The driver for one popup. was_open changes only once on_open has returned. A popup that its own build
// closes finishes that build and gets on_close the next time the manager runs.
template <typename T>
void run_popup_hooks(ModelContext& model_ctx, PresenterContext& presenter_ctx, Popup<T>& popup, ImVec2 screen_size,
                     double scale, const PopupHooks<T>& hooks) {
    if (!popup.is_open) {
        if (!popup.was_open) return;
        // Cleared first: an on_close that fails is not tried again in every frame.
        popup.was_open = false;
        if (hooks.on_close != nullptr) hooks.on_close(presenter_ctx);
        return;
    }
    if (!popup.was_open) {
        PopupArgs<T> args = initArgs(popup, screen_size, scale);
        if (hooks.on_open != nullptr) hooks.on_open(model_ctx, presenter_ctx, args);
        popup.was_open = true;
    }
    PopupArgs<T> args = initArgs(popup, screen_size, scale);
    if (hooks.build != nullptr) hooks.build(model_ctx, presenter_ctx, args);
}

template <typename T>
void build_popup(ModelContext& model_ctx, PresenterContext& presenter_ctx, Popup<T>& popup, ImVec2 screen_size,
                 double scale, const PopupHooks<T>& hooks) {
    try {
        run_popup_hooks(model_ctx, presenter_ctx, popup, screen_size, scale, hooks);
    } catch (const std::exception& error) {
        log("Failed to build the popup " + std::string(hooks.name) + ":", error.what());
        popup.is_open = false;
    }
}

}  // namespace korvella
