/*
 * Draws one manual entry as a centred title over its markup text in a scrolling child, and returns
 * the link string that `build_markup` gives back.
 */
#include "presenter/screens/board/popups/manual/entry_description.hpp"

#include "platform/gui/gui.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"
#include "presenter/gui/scope_exit.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella::entry_description {

std::string build(const std::string& title, const std::string& content, const std::string& folder,
                  bool reset_scroll, double scale) {
    const float s = static_cast<float>(scale);
    // 34 matches BROWSER_TOP in entry_browser, so the two must change together to keep both panes
    // clear of the title bar.
    igSetCursorPosY(igGetCursorPosY() + 34.0f * s + 10.0f * s);
    // A negative value leaves that axis as it is: the vertical position survives unless a reset is
    // asked for, while the horizontal one returns to 0 in each frame.
    igSetNextWindowScroll(reset_scroll ? ImVec2{0.0f, 0.0f} : ImVec2{0.0f, -1.0f});
    igBeginChild_Str("##Description", {0.0f, 0.0f}, ImGuiChildFlags_None, ImGuiWindowFlags_None);
    ScopeExit end_description{[] { igEndChild(); }};
    push_font_at(font_bold, 1.5 * scale);
    igSetCursorPosX((igGetWindowWidth() - igCalcTextSize(title.c_str()).x) * 0.5f);
    igTextUnformatted(title.c_str());
    pop_font_at();
    igSeparator();
    igSetCursorPosY(igGetCursorPosY() + 5.0f * s);
    const float margin = 10.0f * s;
    const ImVec2 avail = igGetContentRegionAvail();
    igSetNextWindowScroll({0.0f, -1.0f});
    igSetScrollX_Float(0.0f);
    igSetCursorPosX(margin);
    igSetCursorPosY(igGetCursorPosY() + margin);
    // `avail` was measured before the cursor moved in by the margin, so taking off two margins
    // leaves one on each side.
    igBeginChild_Str("##Markup", {avail.x - 2.0f * margin, 0.0f},
                     ImGuiChildFlags_AutoResizeY | ImGuiChildFlags_AlwaysAutoResize, ImGuiWindowFlags_None);
    ScopeExit end_markup{[] { igEndChild(); }};
    MarkupStyle style{};
    style.line_spacing = 10.0 * scale;
    const std::string link = build_markup(to_markup_text(content, folder + "/"), scale, style, igGetWindowWidth());
    // Adds a margin below the text inside the child, which grows to hold it.
    igDummy({0.0f, margin});
    return link;
}

}  // namespace korvella::entry_description
