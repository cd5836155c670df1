#include "presenter/screens/board/hint_box/hint_ui.hpp"

#include <utility>

#include "platform/gui/gui.hpp"
#include "presenter/gui/fonts.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/imgui_base.hpp"

namespace korvella::hint_ui {

void build(const PresenterContext& presenter, ImVec2 position, double s) {
    const std::string& text = presenter.board.hover_text;
    if (text.empty()) return;
    const float fs = float(s);
    const ImVec2 padding = ImVec2{10.0f, 5.0f} * fs;
    igSetNextWindowPos(position, ImGuiCond_Always, {0.0f, 0.0f});
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, padding);
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 10.0f * fs);
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, igColor(HINT_BACKGROUND));
    // The text is measured at the scale it is drawn at, and the box wraps it with its padding: the GUI has no
    // child that follows its content in the same frame. The current font stays; only its scale changes.
    igPushFontScale(1.1 * s / igGetFontPremultipliedScale(font_regular));
    const ImVec2 size = igCalcTextSize(text.c_str()) + padding * 2.0f;
    igPopFontScale();
    igBeginChild_Str("##Hint", size, ImGuiChildFlags_AlwaysUseWindowPadding, ImGuiWindowFlags_NoScrollbar);
    igPushFontScale(1.1 * s / igGetFontPremultipliedScale(font_regular));
    igTextUnformatted(text.c_str());
    igPopFontScale();
    igEndChild();
    igPopStyleVar(2);
    igPopStyleColor();
}

void take_next_hover_text(PresenterContext& presenter) {
    presenter.board.hover_text = std::move(presenter.board.next_hover_text);
    presenter.board.next_hover_text.clear();
}

}  // namespace korvella::hint_ui
