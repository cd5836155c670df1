// cycle_speed_editor: the toolbar's clock speed editor. Confirming stores the typed speed in cycles per
// second, at least 1, and saves the circuit. Its first shown frame records that the player has found the
// speed setting. Main thread.
#pragma once

#include <cstddef>
#include <string>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/screens/board/popups/number_editor.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::cycle_speed_editor {

inline constexpr const char* POPUP_ID = "##cycle_speed_editor";
inline constexpr const char* FIELD_LABEL = "##cycle_speed";
inline constexpr size_t BUFFER_SIZE = 13;  // 12 characters and the NUL: times 1000 it stays inside 64 bits
inline constexpr float FIELD_WIDTH = 144.0f;

inline const TranslatableText TEXT_CYCLES_PER_SECOND{3133716026817441460, "cycles/sec"};

inline NumberEditorState<BUFFER_SIZE> state{};

void on_open(PresenterContext& presenter_ctx, PopupArgs<std::string>& args);
void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<std::string>& args);
void on_close(PresenterContext& presenter_ctx);

}  // namespace korvella::cycle_speed_editor
