// word_size_editor: the toolbar's editor of the word size given to new components. Confirming stores the
// typed size, clamped to 1 to 64 bits (no wire is wider), and switches the toolbar's bit-size tool on.
// Main thread.
#pragma once

#include <cstddef>
#include <string>

#include "model/board/game_state.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/screens/board/popups/number_editor.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::word_size_editor {

inline constexpr const char* POPUP_ID = "##word_size_editor";
inline constexpr const char* FIELD_LABEL = "##word_size";
inline constexpr size_t BUFFER_SIZE = 10;  // 9 characters and the NUL
inline constexpr float FIELD_WIDTH = 108.0f;

inline NumberEditorState<BUFFER_SIZE> state{};

void on_open(PresenterContext& presenter_ctx, PopupArgs<std::string>& args);
void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<std::string>& args);
void on_close(PresenterContext& presenter_ctx);

}  // namespace korvella::word_size_editor
