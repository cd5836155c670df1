// introduction: the bottom panel body of the campaign's first level, which teaches switching on the level's
// input: the instruction while the first level input is off, then praise and "Next level", which completes
// the level and loads "nand_gate". Keeps nothing: the input is read from the board each frame. Main thread,
// inside the panel's child window.
#pragma once

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

inline const TranslatableText TEXT_INTRODUCTION_TASK{3133780966247197959,
                                                     "Click the Input button in the upper left to enable the input."};
inline const TranslatableText TEXT_INTRODUCTION_DONE{3133770403032472607, "Well done! Let's go to the next level."};
inline const TranslatableText TEXT_NEXT_LEVEL{3133724027424800887, "Next level"};

// The first level input is on; no input counts as off.
bool is_first_level_input_on(const ModelContext& model_ctx, const PresenterContext& presenter);

void build_introduction_level_panel(ModelContext& model_ctx, PresenterContext& presenter, double H, ImVec2 D, double s);

}  // namespace korvella
