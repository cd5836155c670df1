// bodies_standin: STAND-IN until the bottom panel's bodies land: the guidance panels (racer question,
// introduction, NAND gate, circular dependency, foundry, solution warning).
// The entry points the frame calls, with the least body: the ones handed the collapsed flag draw the collapse
// toggle, the others nothing; no page is ever chosen. Replace each with the real panel's header as it comes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/board/game_state.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/context/presenter_context.hpp"

namespace korvella {

void build_racer_question_panel(ModelContext& model_ctx, PresenterContext& presenter, RacerTrial& racer_question,
                                double H, ImVec2 D, double s);
void build_introduction_level_panel(ModelContext& model_ctx, PresenterContext& presenter, double H, ImVec2 D, double s);
void build_nand_gate_panel(ModelContext& model_ctx, PresenterContext& presenter, double H, ImVec2 D, double s);
void build_circular_dependency_panel(ModelContext& model_ctx, PresenterContext& presenter, bool& collapsed, double H,
                                     ImVec2 D, double s);
void build_foundry_panel(ModelContext& model_ctx, PresenterContext& presenter, bool& collapsed, bool& foundry, double H,
                         ImVec2 D, double s);
// The page to turn to, or none.
std::optional<int64_t> build_solution_warning_panel(bool& collapsed, LevelUiSourceEditor& editor,
                                                    std::optional<int64_t> previous, double H, ImVec2 D, double s);

}  // namespace korvella
