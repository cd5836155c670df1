// circular_dependency: the bottom panel body of the level "dependency": two checks in turn, the first passed
// by any circuit whose ordering found a circular dependency, the second only by one through at least two
// components, which completes the level. A failed check refuses presses for two seconds. The progress lives
// in the bottom panel's level record; the clock is the presenter context's. Main thread, inside the panel's
// child window.
#pragma once

#include <cstdint>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

inline const TranslatableText TEXT_DEPENDENCY_TEST_1{3133716336401898647, "Test 1/2"};
inline const TranslatableText TEXT_DEPENDENCY_TEST_2{3133789309211963063, "Test 2/2"};
inline const TranslatableText TEXT_DEPENDENCY_TASK_1{
    3133713880985462901, "Make a circuit where the input of a component depends on its own output"};
inline const TranslatableText TEXT_DEPENDENCY_TASK_2{3133722446480186064,
                                                     "Create a circular dependency involving at least 2 components"};
inline const TranslatableText TEXT_DEPENDENCY_CHECK{3133732314337981189, "Check"};
inline const TranslatableText TEXT_DEPENDENCY_NOPE{3133773467991035922, "Nope!"};

// True in the second of the last failed check and the one after it.
bool is_check_refused(const CircularDependencyProgress& record, int64_t now_second);

void build_circular_dependency_panel(ModelContext& model_ctx, PresenterContext& presenter, bool& collapsed,
                                     CircularDependencyProgress& record, double H, ImVec2 D, double s);

}  // namespace korvella
