/*
 * Lays out the bottom panel in one of two arrangements. With the source closed, or outside
 * developer mode, the elements get the whole panel; with it open, the raw text sits on top and the
 * same elements are drawn below it in a shorter child window. The editor's buffer is the shared
 * state: the edit button fills or empties it, and the check that follows in the same frame picks
 * the arrangement.
 */
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_panel.hpp"

#include "model/core/model_state.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/bottom_panel/common.hpp"
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_source_editor.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella {

namespace {

constexpr float EDIT_BUTTON_ROUNDING = 10.0f;
constexpr float EDITOR_ROUNDING = 5.0f;
constexpr double EDITOR_TEXT_SCALE = 0.7;

void build_source_editor(const ModelContext& model_ctx, LevelUiSourceEditor& editor, std::optional<int64_t> page,
                         double s) {
    const float fs = float(s);
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, EDITOR_ROUNDING * fs);
    igPushStyleVar_Float(ImGuiStyleVar_FrameBorderSize, 1.0f);
    igPushStyleColor_Vec4(ImGuiCol_FrameBg, igColor(UI_EDITOR_BACKGROUND));
    push_font_at(font_regular, EDITOR_TEXT_SCALE * s);
    // Runs before data() and size() are taken: growing the buffer can move it, and the input
    // writes up to the size it is given.
    keep_ui_source_headroom(editor);
    igSetCursorPos(UI_EDITOR_POSITION * fs);
    // The position's x is the margin on both sides. At scale 1 the box spans y 60 to 250, where
    // the preview starts.
    const ImVec2 size{igGetWindowWidth() - 2.0f * UI_EDITOR_POSITION.x * fs, float(UI_EDITOR_HEIGHT * s)};
    const bool changed = igInputTextMultiline("##UiEditor", editor.source_buffer.data(), editor.source_buffer.size(),
                                              size, ImGuiInputTextFlags_None);
    pop_font_at();
    igPopStyleColor();
    igPopStyleVar(2);
    // After the pops, so an exception from the save leaves the style and font stacks balanced.
    if (changed) save_ui_source(model_ctx, editor, page);
}

std::optional<int64_t> build_preview(UiPanelForm form, const ModelContext& model_ctx, LevelUiSourceEditor& editor,
                                     const PageNavigation& navigation, const std::vector<UiElement>& elements, ImVec2 D,
                                     double s) {
    igSetCursorPos({0.0f, float(UI_PREVIEW_Y * s)});
    igBeginChild_Str("##Preview", {igGetWindowWidth(), float(UI_PREVIEW_HEIGHT * s)}, ImGuiChildFlags_None,
                     ImGuiWindowFlags_None);
    std::optional<int64_t> page{};
    try {
        // Takes the preview's height in place of the panel's, since the elements are placed within
        // this child.
        page = build_ui(form, model_ctx, navigation, elements, editor, UI_PREVIEW_HEIGHT * s, D, s);
    } catch (...) {
        // ImGui needs each begun child ended, also when drawing an element throws.
        igEndChild();
        throw;
    }
    igEndChild();
    return page;
}

}  // namespace

std::optional<int64_t> build_ui_panel(UiPanelForm form, bool& collapsed, LevelUiSourceEditor& editor,
                                      ModelContext& model_ctx, const PageNavigation& navigation,
                                      const std::vector<UiElement>& elements, double H, ImVec2 D, double s) {
    const double y = H / 30.0;
    build_toggle_button(collapsed, s, y);
    if (dev_mode) {
        // The page forms edit the shown page's file; the level's own panel passes none, which
        // stands for "ui.txt".
        const std::optional<int64_t> page =
            form == UiPanelForm::solution_pages ? std::optional<int64_t>(navigation.page) : std::nullopt;
        build_edit_button(page, editor, s, y);
        if (is_ui_source_editor_open(editor)) {
            build_source_editor(model_ctx, editor, page, s);
            return build_preview(form, model_ctx, editor, navigation, elements, D, s);
        }
    }
    return build_ui(form, model_ctx, navigation, elements, editor, H, D, s);
}

void build_edit_button(std::optional<int64_t> page, LevelUiSourceEditor& editor, double s, double y) {
    const float fs = float(s);
    igSetCursorPos({float(UI_EDIT_BUTTON_X * s), float(y)});
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, EDIT_BUTTON_ROUNDING * fs);
    const ImVec2 size = UI_EDIT_BUTTON_SIZE * fs;
    igBeginChild_Str("##Edit", size, ImGuiChildFlags_None, ImGuiWindowFlags_None);
    // The look is chosen before the click: the frame of the click still shows the old state.
    const bool open = is_ui_source_editor_open(editor);
    push_round_button_style(s, open ? COLOR_TEXT_PRESSED : COLOR_UI_BG);
    push_font_at(font_icon, s);
    const char* glyph = open ? GLYPH_SOURCE_OPEN : GLYPH_SOURCE_CLOSED;
    const ImVec2 glyph_size = igCalcTextSize(glyph);
    // Taken before the button, which moves the cursor; the glyph is then centred over the button
    // from here.
    const ImVec2 p = igGetCursorPos();
    if (igButton("##Button", size)) {
        if (open) {
            close_ui_source_editor(editor);
        } else {
            fill_ui_source_editor(editor, page);
        }
    }
    igSetCursorPos(p + (size - glyph_size) * 0.5f);
    igTextUnformatted(glyph);
    pop_round_button_style();
    pop_font_at();
    igEndChild();
    igPopStyleVar();
}

}  // namespace korvella
