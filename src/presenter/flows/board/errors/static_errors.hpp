// static_errors: the one problem of the circuit on the board that the bottom panel reports after each
// static update, chosen by a fixed list of checks in which the first that applies wins: a broken build,
// pins or probes sharing a square, a campaign map whose progress is out of order, a critical path inside
// a custom component, a circular dependency or mixed wire sizes, an unusable custom component in the
// foundry, a missing switched input or output in an architecture level, and components in an invalid
// position or not unlocked in the level. Also the update of the board's clickable widgets that follows.
// Main thread.
#pragma once

#include "model/board/game_state.hpp"
#include "model/core/model_state.hpp"
#include "model/core/translations.hpp"
#include "presenter/flows/board/widgets/interactables.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

inline const TranslatableText TEXT_LEVEL_CODE_BROKEN{3133756798729463813, "Level code broken."};
inline const TranslatableText TEXT_PINS_SHARE_A_SQUARE{3133725337574230078, "Two pins are on the same square."};
inline const TranslatableText TEXT_PROBES_SHARE_A_SQUARE{3133712256736989028,
                                                         "You have more than one probe in the same square."};
inline const TranslatableText TEXT_MAP_OUT_OF_ORDER{
    3133742649958199625,
    "The level map was updated and your progress is out of order. Complete this <level> to fix it."};
inline const TranslatableText TEXT_CRITICAL_PATH_IN_CUSTOM{3133751332486391182,
                                                           "The critical path is inside this <custom component>."};
inline const TranslatableText TEXT_CIRCULAR_DEPENDENCY_SEE_MANUAL{
    3133747880883686501,
    "Circular dependency - The output of a component leads back to its own input. See 'Circular dependency' in "
    "the manual."};
inline const TranslatableText TEXT_CIRCULAR_DEPENDENCY{
    3133744947135063289, "Circular dependency - The output of a component leads back to its own input."};
inline const TranslatableText TEXT_WIRE_MIX{3133732087108522443, "Size pins may only connect to other size pins."};
inline const TranslatableText TEXT_CUSTOM_WITHOUT_AREA{3133714665712485657,
                                                       "This custom component can not be used as it has no area."};
inline const TranslatableText TEXT_CUSTOM_PINS_OVERLAP{
    3133715549447390000,
    "2 input/output components are in the same square. The custom component will be unusable since 2 pins can't "
    "overlap."};
inline const TranslatableText TEXT_NEEDS_SWITCHED_INPUT{
    3133795056157627313, "You cannot solve this level without adding a 'Switched Input' component"};
inline const TranslatableText TEXT_NEEDS_SWITCHED_OUTPUT{
    3133712249248261034, "You cannot solve this level without adding a 'Switched Output' component"};
inline const TranslatableText TEXT_INVALID_POSITION{3133745545544521085, "A <component> is in an invalid position."};
inline const TranslatableText TEXT_CUSTOM_USES_LOCKED{
    3133751730362111148, "<This custom component> uses a {name} component not unlocked in this level."};
inline const TranslatableText TEXT_NOT_UNLOCKED{3133718997072674417, "<Component> is not unlocked in this level."};

// Rewrites the message (the model's static-error message) with the first check that applies; empty when
// none does. A broken build's error text also goes to the log. The context keeps the board's ghosts.
void reload_static_errors(const ModelContext& model_ctx, PresenterContext& presenter_ctx, ModelMessage& message);

// Brings the index of the board's clickable widgets up to date with the board's components: loaded anew for a
// new board, patched where components changed after an edit; `candidates` as update_interactables takes them.
void reload_interactables(InteractableIndex& index, const ModelContext& model_ctx,
                          const std::vector<size_t>* candidates = nullptr);

}  // namespace korvella
