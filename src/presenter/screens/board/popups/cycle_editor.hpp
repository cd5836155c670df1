// cycle_editor: the toolbar's run-to-cycle editor. Confirming a cycle runs the simulation to it at full
// speed (resetting first when it lies behind the current cycle) and brings the program editor's highlighted
// line into view. A negative cycle or a text that does not begin with a digit is ignored: the simulation
// would never reach it. Main thread.
#pragma once

#include <cstddef>
#include <string>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/screens/board/popups/number_editor.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::cycle_editor {

inline constexpr const char* POPUP_ID = "##cycle_editor";
inline constexpr const char* FIELD_LABEL = "##cycle";
inline constexpr size_t BUFFER_SIZE = 13;  // 12 characters and the NUL
inline constexpr float FIELD_WIDTH = 144.0f;

inline const TranslatableText TEXT_RUN_TO_CYCLE{3133719062117579269, "Run to cycle: "};

inline NumberEditorState<BUFFER_SIZE> state{};

void on_open(PresenterContext& presenter_ctx, PopupArgs<std::string>& args);
void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<std::string>& args);
void on_close(PresenterContext& presenter_ctx);

}  // namespace korvella::cycle_editor
