/*
 * Text helpers the element kinds share; the two that draw or measure use whatever font is current.
 */
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_frame.hpp"

#include "platform/gui/gui.hpp"

namespace korvella {

std::string ui_bold(std::string_view text) { return "[b]" + std::string(text) + "[/b]"; }

void draw_ui_plain_text(ImVec4 color, const std::string& text) {
    igPushStyleColor_Vec4(ImGuiCol_Text, color);
    // Unformatted, so percent signs in the text stay literal.
    igTextUnformatted(text.c_str(), text.c_str() + text.size());
    igPopStyleColor();
}

float ui_text_width(const std::string& text) {
    return igCalcTextSize(text.c_str(), text.c_str() + text.size(), false, -1.0f).x;
}

}  // namespace korvella
