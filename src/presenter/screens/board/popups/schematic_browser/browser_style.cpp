/*
 * Draws the dialogs' row of two buttons and reports which one was clicked in this frame, or none
 * if there was no click.
 */
#include "presenter/screens/board/popups/schematic_browser/browser_style.hpp"

#include "platform/gui/gui.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/screens/board/popups/common.hpp"

namespace korvella::schematic_browser {

DialogAnswer build_answer_buttons(const std::string& confirm_label, const std::string& cancel_label,
                                  bool confirm_enabled, float width, float button_width) {
    DialogAnswer answer = DialogAnswer::none;
    {
        igPushStyleColor_Vec4(ImGuiCol_Button, COLOR_BUTTON_NEGATIVE_NORMAL);
        igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, COLOR_BUTTON_NEGATIVE_HOVERED);
        igPushStyleColor_Vec4(ImGuiCol_ButtonActive, COLOR_BUTTON_NEGATIVE_ACTIVE);
        auto pop_colors = popping_style_colors(3);
        // The cursor marks a button's left edge, so half its width is taken off: with width 600
        // and buttons of 125, the two start at 147.5 and 327.5.
        igSetCursorPosX(0.35f * width - button_width / 2.0f);
        igBeginDisabled(!confirm_enabled);
        // Ends with the inner block, along with the red colours, so a disabled confirm button
        // leaves the cancel button clickable.
        ScopeExit end_disabled{[] { igEndDisabled(); }};
        if (igButton(confirm_label.c_str(), {button_width, 0.0f})) answer = DialogAnswer::confirm;
    }
    igPushStyleColor_Vec4(ImGuiCol_Button, COLOR_TEXT_POSITIVE * 0.8f);
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, COLOR_TEXT_POSITIVE * 0.9f);
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, COLOR_TEXT_POSITIVE * 0.9f);
    auto pop_colors = popping_style_colors(3);
    igSameLine(0.0f, -1.0f);
    igSetCursorPosX(0.65f * width - button_width / 2.0f);
    if (igButton(cancel_label.c_str(), {button_width, 0.0f})) answer = DialogAnswer::cancel;
    return answer;
}

}  // namespace korvella::schematic_browser
