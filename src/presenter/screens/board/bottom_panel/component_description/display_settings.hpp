// display_settings: the description panel's bodies of the screen, the keyboard and the segment display: the
// manual buttons of the first two, the keyboard's location mode and note, and the segment display's picture
// with the number of the bit that lights each of its areas. Main thread, inside the panel's window.
#pragma once

#include <array>
#include <string>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "presenter/screens/board/bottom_panel/component_description/setting_rows.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

inline constexpr const char* MANUAL_PAGE_SCREEN = "Circuits/The screen";
inline constexpr const char* MANUAL_PAGE_KEYBOARD = "Circuits/The keyboard";

inline const TranslatableText TEXT_KEYBOARD_NOTE{
    3133765365515206856,
    "Note: Although the component stores many key up & key down event, it only outputs one per cycle!"};
inline const TranslatableText TEXT_SEGMENT_DISPLAY_NOTE{
    3133764695289448271, "The 8 bits of the value each turn on 1 of the 8 areas of the display."};

// The number of a bit beside the area it lights: its right edge as a share of W, its top as a share of H.
struct SegmentLabel {
    const char* text = "";
    double right = 0.0;
    double top = 0.0;
};

inline constexpr std::array<SegmentLabel, 8> SEGMENT_LABELS{{
    {"0", 0.5025, 0.4475},
    {"1", 0.51, 0.5075},
    {"2", 0.51, 0.62},
    {"3", 0.5025, 0.67},
    {"4", 0.495, 0.62},
    {"5", 0.495, 0.5075},
    {"6", 0.5025, 0.5637},
    {"7", 0.515, 0.6825},
}};

void build_screen_settings(PresenterContext& presenter, const PanelFrame& frame);
void build_keyboard_settings(ModelContext& model_ctx, PresenterContext& presenter, const ComponentPanel& state,
                             const PanelFrame& frame);
void build_segment_display_settings(const PanelFrame& frame);

}  // namespace korvella
