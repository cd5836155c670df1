// nand_gate: the bottom panel body of the level "nand_gate": the NAND gate's truth table with its output row
// covered by gray buttons. The player uncovers each answer cell and flips it between 0 and 1; once all four
// are uncovered "Check" completes the level for the right row and covers the cells again, values kept, for a
// wrong one. The progress lives in the bottom panel's level record. Main thread, inside the panel's child
// window.
#pragma once

#include <cstdint>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

inline const TranslatableText TEXT_NAND_TITLE{3133771204033550134, "What does the NAND gate do?"};
inline const TranslatableText TEXT_NAND_CHECK{3133732982011047799, "Check"};
inline const TranslatableText TEXT_NAND_TRY_AGAIN{3133761241226128494, "Try again!"};
inline const TranslatableText TEXT_NAND_HINT{3133743078933051174,
                                             "Click any of the gray buttons in the last row of the table."};
inline constexpr uint8_t NAND_ALL_REVEALED = 0x0F;

// The output row a right answer holds: bit c the NAND of column c's inputs.
uint8_t nand_expected_answer();

void build_nand_gate_panel(ModelContext& model_ctx, PresenterContext& presenter, NandGateProgress& record, double H,
                           ImVec2 D, double s);

}  // namespace korvella
