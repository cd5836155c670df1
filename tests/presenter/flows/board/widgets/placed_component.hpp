// placed_component: a component of a kind at a grid point, turned by quarter turns, for the hit-area tests.
#pragma once

#include "model/core/model_types.hpp"

namespace korvella::input_test {

inline Component placed(ComponentKind kind, int16_t x, int16_t y, uint8_t rotation = 0) {
    Component component;
    component.kind = kind;
    component.position = {x, y};
    component.rotation = rotation;
    return component;
}

}  // namespace korvella::input_test
