// ui_frame: what every element of one level-defined page is drawn with (the form of its value readers, the
// folder its image tags are relative to, the panel's height, the display size, the UI scale) and the pieces
// the element kinds share: the text boxes' window flags, the markup style and the font at a text size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gui/gui_flags.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/gui/markup/markup.hpp"
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_values.hpp"

namespace korvella {

struct UiFrame {
    UiPanelForm form = UiPanelForm::level_ui;
    std::string folder{};  // ends in "/"
    double panel_height = 0.0;
    ImVec2 display{};
    double scale = 1.0;
};

// Text boxes: no scrollbar, no background, no mouse inputs; a text element's box is this wide, so it never wraps.
inline constexpr int32_t UI_TEXT_WINDOW_FLAGS =
    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMouseInputs;
inline constexpr double UI_TEXT_BOX_WIDTH = 1000000.0;
// Texts are measured in opaque white and drawn in their own colour.
inline constexpr uint32_t UI_MEASURE_COLOR = 0xFFFFFFFF;

inline MarkupStyle ui_markup_style(uint32_t color) { return MarkupStyle{.color = color}; }

std::string ui_bold(std::string_view text);  // "[b]" … "[/b]"
// A text from a file, a level script or the disassembler, shown as written in a colour.
void draw_ui_plain_text(ImVec4 color, const std::string& text);
// The width of a text on one line in the current font.
float ui_text_width(const std::string& text);

}  // namespace korvella
