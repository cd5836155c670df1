// dialogue_page: what the info and mentor pages of a level's dialogue share: their design lengths, the
// Continue/Close button, the style and image folder of their rich text, and the manual opened from a link in
// it. Main thread, inside the dialogue window.
#pragma once

#include <string>

#include "model/core/translations.hpp"
#include "platform/gui/gui.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/gui/markup/markup.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::dialogue_page {

// Design pixels; every length is multiplied by the UI scale.
inline constexpr ImVec2 BUTTON_SIZE{150.0f, 40.0f};
inline constexpr float TITLE_HEIGHT = 34.0f;  // left free at the top for the title bar
inline constexpr float PADDING = 10.0f;
inline constexpr float SCROLLBAR_SIZE = 15.0f;

inline const TranslatableText TEXT_CONTINUE{3133752150443679969, "Continue"};
inline const TranslatableText TEXT_CLOSE{3133789787506720574, "Close"};

// White text, the links' blues, no line limit; links and every picture allowed.
MarkupStyle page_markup_style(double line_spacing, ImVec2 margin);
// Image tags in a page name files beside the loaded level's own.
std::string page_image_folder();

// "Close" on the last entry, else "Continue", at the window cursor given, in the window's font; true in the
// frame it is clicked.
bool build_page_button(ImVec2 cursor, bool is_last, double scale);
// The page's scrolling text area: a child window at the window cursor given, without padding and with a
// scroll bar 15 wide. It ends, and its style is popped, when the returned guard goes.
inline auto scoped_text_area(const char* id, ImVec2 cursor, ImVec2 size, double scale) {
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_ScrollbarSize, SCROLLBAR_SIZE * static_cast<float>(scale));
    igSetCursorPos(cursor);
    igBeginChild_Str(id, size, ImGuiChildFlags_AlwaysUseWindowPadding, ImGuiWindowFlags_None);
    return ScopeExit{[] {
        igEndChild();
        igPopStyleVar(2);
    }};
}
// A link in a page names a manual page; the manual opens there over the dialogue. "" opens nothing.
void open_manual_at(PresenterContext& presenter_ctx, const std::string& link);

}  // namespace korvella::dialogue_page
