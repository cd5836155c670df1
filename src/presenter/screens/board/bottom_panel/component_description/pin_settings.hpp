// pin_settings: the bodies of a custom component's input and output pins: a compass of four radio buttons
// that sets the direction of the pin's label, and for an input the delay the custom component simulates for
// it. Main thread, inside the panel's window.
#pragma once

#include <array>
#include <cstdint>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/screens/board/bottom_panel/component_description/panel_frame.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

inline const TranslatableText TEXT_LABEL_DIRECTION{3133789612128414294, "Label direction"};
inline const TranslatableText TEXT_SIMULATED_DELAY{3133723854618911893, "Simulated delay"};

// One point of the compass, in units of s: its radio button from the compass's centre, its white bar and its
// name from the radio's anchor. The name's place also depends on its size (tw, th): name_offset is added to
// (name_width_share x tw, name_height_share x th).
struct LabelDirection {
    int64_t value = 0;
    TranslatableText text{};
    ImVec2 radio{};
    ImVec2 bar_from{};
    ImVec2 bar_to{};
    ImVec2 name_offset{};
    float name_width_share = 0.0f;
    float name_height_share = 0.0f;
};

inline const std::array<LabelDirection, 4> LABEL_DIRECTIONS{{
    {0, {3133795766090310621, "Right"}, {5, 0}, {20, -2}, {50, 2}, {55, 0}, 0.0f, -2.0f / 3.0f},
    {1, {3133770002762618597, "Down"}, {-25, 30}, {-2, 20}, {2, 50}, {0, 50}, -0.5f, 0.0f},
    {2, {3133791063734228931, "Left"}, {-55, 0}, {-50, -2}, {-20, 2}, {-55, 0}, -1.0f, -2.0f / 3.0f},
    {3, {3133797169317610794, "Up"}, {-25, -30}, {-2, -50}, {2, -20}, {0, -60}, -0.5f, -1.0f},
}};

// The compass; a click, also on the direction already chosen, stores it, rebuilds the custom component being
// designed, saves and asks for a static update.
void build_label_direction_picker(ModelContext& model_ctx, PresenterContext& presenter, const ComponentPanel& state,
                                  const PanelFrame& frame);
// An input's or output's body (others draw nothing): the compass, and for an input its simulated delay.
void build_pin_settings(ModelContext& model_ctx, PresenterContext& presenter, ComponentPanel& state,
                        const PanelFrame& frame);

}  // namespace korvella
