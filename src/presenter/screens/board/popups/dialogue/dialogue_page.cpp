/*
 * Supplies the parts that the info and mentor pages share, so that both get the same rich text
 * style, picture folder, button and way into the manual.
 */
#include "presenter/screens/board/popups/dialogue/dialogue_page.hpp"

#include "model/core/model_state.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/levels/level_design.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/screens/board/popups/common.hpp"

namespace korvella::dialogue_page {

// Spacing and margin are used as given, so callers pass lengths already multiplied by the UI
// scale.
MarkupStyle page_markup_style(double line_spacing, ImVec2 margin) {
    MarkupStyle style{};
    style.color = 0xFFFFFFFF;
    style.link_color = 0xC5E2FFFF;
    style.link_underline_color = 0x4C4C4CFF;
    style.link_pressed_color = 0xA0C0D0FF;
    style.line_spacing = line_spacing;
    style.margin = margin;
    return style;
}

std::string page_image_folder() { return campaign_name + "/" + loaded_level + "/"; }

bool build_page_button(ImVec2 cursor, bool is_last, double scale) {
    // Dividing by the font's premultiplied scale keeps it from counting twice: scale 3 with a
    // premultiplied 2 pushes 1.5. The dialogue window must have pushed `font_bold`, the font
    // measured here.
    igPushFontScale(scale / igGetFontPremultipliedScale(font_bold));
    ScopeExit pop_scale{[] { igPopFontScale(); }};
    igSetCursorPos(cursor);
    // The id stays the same whatever the language file makes of the label.
    const std::string label = translate(is_last ? TEXT_CLOSE : TEXT_CONTINUE) + "##PageButton";
    return igButton(label.c_str(), BUTTON_SIZE * static_cast<float>(scale));
}

void open_manual_at(PresenterContext& presenter_ctx, const std::string& link) {
    // Pages pass on what `build_markup` returned each frame, so an empty link must leave the
    // manual alone.
    if (link.empty()) return;
    open(presenter_ctx.board.popups.manual, init_popup_manual(link));
}

}  // namespace korvella::dialogue_page
