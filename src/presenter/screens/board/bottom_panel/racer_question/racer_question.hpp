// racer_question: the bottom panel body of the racer levels: eight bit buttons weighted 128 down to 1 (-128 for
// the top bit on "negative_numbers") that compose the answer byte, "=" and its value when the question shows
// it, and "Submit" once the trial runs. The byte and the flags are the trial's, which the keyboard shortcuts
// change too; the trial logic judges the answer. Main thread, inside the panel's child window.
#pragma once

#include <string>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

inline constexpr ImVec2 SIZE_BUTTON_BIT{90.0f, 90.0f};
inline const TranslatableText TEXT_SUBMIT{3133795509904060545, "Submit"};

// The label of bit b's button on the loaded level.
std::string racer_bit_label(int b);

void build_racer_question_panel(ModelContext& model_ctx, PresenterContext& presenter, RacerTrial& racer_question,
                                double H, ImVec2 D, double s);

}  // namespace korvella
