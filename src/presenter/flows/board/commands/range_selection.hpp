// range_selection: the rubber-band selection of the board. When a drag select or deselect begins, the
// selection is stashed; every frame of the drag then rebuilds the selection from that stash plus (or
// minus) what the rectangle between the drag's start and current points covers, so shrinking the
// rectangle gives back what it no longer covers. Components are tested by one point (a custom component
// by the centre of its shape), wires per end. Works on the board engine's selection tables; main thread.
// Undo, redo, select all and the stash before a drag move are the board engine's (editing_commands).
#pragma once

#include "model/board/game_state.hpp"
#include "model/core/geometry.hpp"

namespace korvella {

// Whether the point lies in the rectangle spanned by the two corners, given in any order; both edges count.
bool is_between(Point point, Point a, Point b);
// The point a drag rectangle must cover to take the component: its position, or for a custom component
// its position plus the prototype's centre offset turned with it.
Point get_selection_test_point(const Component& component);

// Called once when a drag select or drag deselect begins.
void stash_selection();
// Every frame of a drag select: the stashed selection plus every selectable component and wire end inside.
void select_range(ModelContext& model_ctx, Point a, Point b);
// Every frame of a drag deselect: the stashed selection minus every component and wire end inside.
void deselect_range(ModelContext& model_ctx, Point a, Point b);

}  // namespace korvella
