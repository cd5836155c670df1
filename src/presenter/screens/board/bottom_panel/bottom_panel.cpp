/*
 * Picks one body per frame for the bottom strip and draws it inside a child window along the root
 * window's lower edge. build_bottom_panel first asks the query functions whether the panel shows
 * and how tall it is, then draws either the bare toggle or the expanded child, and finally the
 * instruction line. Visibility, height, background and body go through find_shown_description, so
 * they agree on whether the selected component or the level's own record decides the frame. Sizes
 * are unscaled in the queries; build_bottom_panel multiplies them by s once, and the bodies
 * receive that scaled H next to s.
 */
#include "presenter/screens/board/bottom_panel/bottom_panel.hpp"

#include <algorithm>
#include <vector>

#include "platform/gui/gui.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/levels/level_solution.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/bottom_panel/circular_dependency/circular_dependency.hpp"
#include "presenter/screens/board/bottom_panel/common.hpp"
#include "presenter/screens/board/bottom_panel/component_description/component_description.hpp"
#include "presenter/screens/board/bottom_panel/foundry/foundry.hpp"
#include "presenter/screens/board/bottom_panel/instruction.hpp"
#include "presenter/screens/board/bottom_panel/introduction/introduction.hpp"
#include "presenter/screens/board/bottom_panel/nand_gate/nand_gate.hpp"
#include "presenter/screens/board/bottom_panel/racer_question/racer_question.hpp"
#include "presenter/screens/board/bottom_panel/solution_warning/solution_warning.hpp"
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_panel.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella {

namespace {

constexpr int32_t PANEL_WINDOW_FLAGS = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                       ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                       ImGuiWindowFlags_NoCollapse;
// Unscaled; build_expanded uses it both as the border's thickness and as the extra height that
// pushes the lower border out of sight.
constexpr float BORDER = 1.5f;

// Null when the loaded level has no entry in the campaign. The pointer refers into the campaign's
// own map, so use it at once and do not keep it across a change of that map.
const Level* find_loaded_level() {
    auto found = campaign.levels.find(loaded_level);
    return found == campaign.levels.end() ? nullptr : &found->second;
}

bool is_racer_level() {
    return std::find(RACER_LEVELS.begin(), RACER_LEVELS.end(), loaded_level) != RACER_LEVELS.end();
}

// The component is gone, or another one took its index since it was selected.
bool is_stale(const ModelContext& model_ctx, const ComponentPanel& state) {
    // The index alone does not identify the selection, so kind and permanent id must match as
    // well.
    const std::optional<Component> component = get_component(model_ctx, state.index);
    return !component.has_value() || component->kind != state.kind || component->permanent_id != state.permanent_id;
}

// A stale description is kept, so that an undo brings it back, but meanwhile the level's own body shows.
const ComponentPanel* find_shown_description(const ModelContext& model_ctx, const PresenterContext& presenter) {
    // The result points into the presenter's optional and is valid until that is reset or
    // reassigned.
    const std::optional<ComponentPanel>& state = presenter.board.selected_component_panel;
    if (!state.has_value() || is_stale(model_ctx, *state)) return nullptr;
    return &*state;
}

// The solution pages: the page's elements or the warning, then the page the player turned to, if any.
void build_solution_pages(ModelContext& model_ctx, PresenterContext& presenter, double H, ImVec2 D, double s) {
    BottomPanelLevel& level = presenter.board.bottom_panel_level;
    const Level* campaign_level = find_loaded_level();
    // t selects the page: below 0 the solution, 0 to n - 1 a hint, n and above the warning. With n
    // = 3, page 2 is the last hint and page 3 the warning.
    const int64_t t = level.user_defined_solution_ui;
    const int64_t n = loaded_hint_page_count();
    const bool has_solution_ui = campaign_level != nullptr && campaign_level->solution_ui.has_value();
    const PageNavigation navigation = solution_page_navigation(t, n, has_solution_ui);
    bool& collapsed = presenter.bottom_panel_collapsed;
    std::optional<int64_t> page{};
    // Testing t >= n first keeps the hint lookup below within range; that lookup relies on n
    // counting the hint pages of this same level.
    if (t >= n) {
        page = build_solution_warning_panel(collapsed, level.ui_source_editor, navigation.previous, H, D, s);
    } else {
        // The elements are copied, so the list handed to the panel does not depend on the campaign
        // entry while the panel runs. A solution page without a solution UI gets an empty list.
        const std::vector<UiElement> elements =
            t < 0 ? (has_solution_ui ? campaign_level->solution_ui->ui_elements : std::vector<UiElement>{})
                  : campaign_level->hint_uis[size_t(t)].ui_elements;
        page = build_ui_panel(UiPanelForm::solution_pages, collapsed, level.ui_source_editor, model_ctx, navigation,
                              elements, H, D, s);
    }
    // No value means that no page was turned, so the solution on the board is not loaded again
    // every frame.
    if (!page.has_value()) return;
    level.user_defined_solution_ui = *page;
    load_level_solution(model_ctx, presenter, *page);
}

// Every kind ends in a return, so exactly one body is built. The records passed by reference
// belong to the presenter context and carry the bodies' progress from frame to frame.
void build_level_body(ModelContext& model_ctx, PresenterContext& presenter, double H, ImVec2 D, double s) {
    BottomPanelLevel& level = presenter.board.bottom_panel_level;
    bool& collapsed = presenter.bottom_panel_collapsed;
    switch (level.kind) {
    case BottomPanelLevelKind::RacerQuestion:
        return build_racer_question_panel(model_ctx, presenter, level.racer_question, H, D, s);
    case BottomPanelLevelKind::CrudeAwakeningGuidance:
        return build_introduction_level_panel(model_ctx, presenter, H, D, s);
    case BottomPanelLevelKind::NandGateGuidance:
        return build_nand_gate_panel(model_ctx, presenter, level.nand_gate, H, D, s);
    case BottomPanelLevelKind::CircularDependencyGuidance:
        return build_circular_dependency_panel(model_ctx, presenter, collapsed, level.circular_dependency, H, D, s);
    case BottomPanelLevelKind::FoundryPreview:
        return build_foundry_panel(model_ctx, presenter, collapsed, level.foundry, H, D, s);
    case BottomPanelLevelKind::UserDefinedLevelUi: {
        const Level* campaign_level = find_loaded_level();
        // A level missing from the campaign yields an empty element list, and the panel is still
        // built.
        const std::vector<UiElement> elements =
            campaign_level == nullptr ? std::vector<UiElement>{} : campaign_level->level_ui.ui_elements;
        // This form has no neighbouring pages: it gets a default PageNavigation, and the returned
        // page is ignored.
        build_ui_panel(UiPanelForm::level_ui, collapsed, level.ui_source_editor, model_ctx, PageNavigation{}, elements,
                       H, D, s);
        return;
    }
    case BottomPanelLevelKind::UserDefinedSolutionUi: return build_solution_pages(model_ctx, presenter, H, D, s);
    }
}

void build_body(ModelContext& model_ctx, PresenterContext& presenter, double H, ImVec2 D, double s) {
    BoardContext& board = presenter.board;
    // The lookup returns a pointer to const and serves as the test here; the panel gets the
    // optional's content itself, which the test has just shown to be present.
    if (find_shown_description(model_ctx, presenter) != nullptr) {
        build_component_description_panel(model_ctx, presenter, presenter.bottom_panel_collapsed,
                                          *board.selected_component_panel, board.hover_text, board.next_hover_text, H,
                                          D, s);
        return;
    }
    build_level_body(model_ctx, presenter, H, D, s);
}

// The expanded panel: a child across the caller's window, its bottom border pushed below the screen's edge.
void build_expanded(ModelContext& model_ctx, PresenterContext& presenter, double H, ImVec2 D, double s) {
    const float fs = float(s);
    // Three style variables and five colours are pushed from here on. Both exits below pop exactly
    // these counts, so a further push needs its pop in both places.
    igPushStyleVar_Float(ImGuiStyleVar_ChildBorderSize, BORDER * fs);
    igPushStyleVar_Float(ImGuiStyleVar_ScrollbarRounding, 0.0f);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igPushStyleColor_Vec4(ImGuiCol_Border, COLOR_UI_BORDER);
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, bottom_panel_background(model_ctx, presenter));
    igPushStyleColor_Vec4(ImGuiCol_ResizeGrip, igColor(0x00000000));
    igPushStyleColor_Vec4(ImGuiCol_ResizeGripHovered, igColor(0x00000000));
    igPushStyleColor_Vec4(ImGuiCol_ResizeGripActive, igColor(0x00000000));
    // H is already scaled, BORDER is not. At s = 1, H = 300 and a window 1080 high, the child
    // starts at 780 and is 301.5 high, so it ends at 1081.5 and its lower border is cut off.
    igSetCursorPos({0.0f, igGetWindowHeight() - float(H)});
    const bool visible = igBeginChild_Str("##BotomPanel", {igGetWindowWidth(), float(H) + BORDER * fs},
                                          ImGuiChildFlags_AlwaysUseWindowPadding, PANEL_WINDOW_FLAGS);
    // An exception from the body would otherwise leave the child open and the style stacks
    // unbalanced for the rest of the frame. Dear ImGui also wants the child ended when
    // igBeginChild returned false, hence igEndChild outside the visibility test.
    try {
        if (visible) {
            // Presses on the panel's empty parts land on the panel, not on the board behind it.
            igInvisibleButton("##BottomPanel", {igGetWindowWidth(), igGetWindowHeight()},
                              ImGuiButtonFlags_AllowOverlap);
            // The body comes after the full-size button, whose AllowOverlap flag lets the widgets
            // submitted later take the mouse from it.
            build_body(model_ctx, presenter, H, D, s);
        }
    } catch (...) {
        igEndChild();
        igPopStyleVar(3);
        igPopStyleColor(5);
        throw;
    }
    igEndChild();
    igPopStyleVar(3);
    igPopStyleColor(5);
}

}  // namespace

bool is_bottom_panel_hidden(const ModelContext& model_ctx, const PresenterContext& presenter) {
    const BoardContext& board = presenter.board;
    // A shown description decides alone: for a level gate outside dev mode the whole panel
    // disappears, and the level's own body does not step in.
    if (const ComponentPanel* state = find_shown_description(model_ctx, presenter)) {
        return !dev_mode && is_level_gate(state->kind);
    }
    // Comes before the kind test, so a racer level keeps its panel even when its level UI has no
    // elements.
    if (is_racer_level()) return false;
    if (board.bottom_panel_level.kind != BottomPanelLevelKind::UserDefinedLevelUi) return false;
    // Among the level bodies, only a level-defined UI can be hidden: outside dev mode it needs a
    // loaded level with UI elements.
    return !dev_mode && !(find_loaded_level() != nullptr && has_level_ui_elements(loaded_level));
}

double bottom_panel_height(const ModelContext& model_ctx, const PresenterContext& presenter) {
    // A description has the standard height, whatever editor the level body behind it has open.
    if (find_shown_description(model_ctx, presenter) != nullptr) return BOTTOM_PANEL_HEIGHT;
    const BottomPanelLevel& level = presenter.board.bottom_panel_level;
    // A non-empty source buffer counts as an open editor, but only in dev mode; otherwise the
    // panel keeps its standard height.
    const bool editing_source = dev_mode && !level.ui_source_editor.source_buffer.empty();
    switch (level.kind) {
    case BottomPanelLevelKind::FoundryPreview:
        return level.foundry ? BOTTOM_PANEL_FOUNDRY_EDIT_HEIGHT : BOTTOM_PANEL_HEIGHT;
    case BottomPanelLevelKind::UserDefinedLevelUi:
        return editing_source ? BOTTOM_PANEL_SOURCE_EDITOR_HEIGHT : BOTTOM_PANEL_HEIGHT;
    case BottomPanelLevelKind::UserDefinedSolutionUi:
        // The warning page, whose index equals the hint page count, stays at standard height even
        // while the source buffer is filled.
        return editing_source && level.user_defined_solution_ui != loaded_hint_page_count()
                   ? BOTTOM_PANEL_SOURCE_EDITOR_HEIGHT
                   : BOTTOM_PANEL_HEIGHT;
    case BottomPanelLevelKind::RacerQuestion:
    case BottomPanelLevelKind::CrudeAwakeningGuidance:
    case BottomPanelLevelKind::NandGateGuidance:
    case BottomPanelLevelKind::CircularDependencyGuidance: return BOTTOM_PANEL_HEIGHT;
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return BOTTOM_PANEL_HEIGHT;
}

bool is_foundry_editor_shown(const ModelContext& model_ctx, const PresenterContext& presenter) {
    const BottomPanelLevel& level = presenter.board.bottom_panel_level;
    // Does not test whether the panel is hidden; build_bottom_panel checks that separately before
    // it keeps a drag.
    return !presenter.bottom_panel_collapsed && find_shown_description(model_ctx, presenter) == nullptr &&
           level.kind == BottomPanelLevelKind::FoundryPreview && level.foundry;
}

ImVec4 bottom_panel_background(const ModelContext& model_ctx, const PresenterContext& presenter) {
    const bool level_ui = find_shown_description(model_ctx, presenter) == nullptr &&
                          presenter.board.bottom_panel_level.kind == BottomPanelLevelKind::UserDefinedLevelUi;
    if (!level_ui || model_ctx.last_win_state != TestState::fail) return COLOR_UI_BG_TOP_BAR;
    // Both times must come from the same clock. A failure at 12.0 gives the red background at 12.4
    // (0.4 < 1) and the normal one again from 13.0 on. A later result other than fail ends the
    // flash early, through the test above.
    return presenter.now() - model_ctx.last_win_state_time < FAIL_FLASH_SECONDS ? COLOR_UI_BG_WRONG
                                                                                : COLOR_UI_BG_TOP_BAR;
}

PageNavigation solution_page_navigation(int64_t t, int64_t n, bool has_solution_ui) {
    PageNavigation navigation{.page = t};
    if (t < 0) {
        // From the solution, previous leads to the last hint: page 2 when n = 3. Without hints the
        // maximum gives 0, which equals n and is therefore the warning page.
        navigation.previous = std::max<int64_t>(n - 1, 0);
        return navigation;
    }
    if (t > 0) navigation.previous = t - 1;
    const bool last_hint = t == n - 1;
    // The last hint leads on to the warning only if there is a solution UI or dev mode is on. With
    // n = 3, page 1 leads to 2, page 2 leads to 3 under that condition, and page 3 has no next
    // page.
    if (t < n && !(last_hint && !has_solution_ui && !dev_mode)) navigation.next = t + 1;
    return navigation;
}

double build_bottom_panel(ModelContext& model_ctx, PresenterContext& presenter, const ViewModel& camera, ImVec2 D,
                          double s) {
    double taken = 0.0;
    // Stays 0 when the panel is hidden or collapsed, so the instruction line makes room only for
    // an expanded panel, although a collapsed one still reports its height to the caller.
    double instruction_offset = 0.0;
    const bool hidden = is_bottom_panel_hidden(model_ctx, presenter);
    // A painting gesture lasts only while the foundry editor is drawn; a later release must not paint it.
    if (hidden || !is_foundry_editor_shown(model_ctx, presenter)) presenter.board.drag_rect.reset();
    if (!hidden) {
        if (presenter.bottom_panel_collapsed) {
            taken = BOTTOM_PANEL_COLLAPSED_HEIGHT * s;
            // The toggle is 30 s high in a strip of 40 s, which leaves 10 s below it. A press
            // flips the flag after `taken` was set, so the new height applies from the next frame.
            build_toggle_button(presenter.bottom_panel_collapsed, s, igGetWindowHeight() - taken);
        } else {
            // Computed before the body runs, so a page turn or toggle press inside the body
            // changes the size one frame later. A standard panel at s = 0.5 takes 300 * 0.5 = 150.
            taken = instruction_offset = bottom_panel_height(model_ctx, presenter) * s;
            build_expanded(model_ctx, presenter, taken, D, s);
        }
    }
    build_instruction(model_ctx, presenter, camera, instruction_offset, D, s);
    return taken;
}

}  // namespace korvella
