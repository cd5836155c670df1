/*
 * Turns a GUI vector into a board-side one, component by component.
 */
#include "presenter/gui/converters.hpp"

namespace korvella {

Vector2 to_vec2(ImVec2 vector) { return vec2(vector.x, vector.y); }

}  // namespace korvella
