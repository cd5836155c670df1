/*
 * Collects label and value pairs for the loaded level and draws them as a small child window,
 * labels at the left and values flush right. The rows are gathered before drawing because their
 * number sets the window's height, and an empty list skips the window. The returned toolbar origin
 * is computed from the strip's fixed width, so the toolbar does not shift when the rows come and
 * go.
 */
#include "presenter/screens/board/cycle_info.hpp"

#include "model/core/added_texts.hpp"
#include "model/core/model_state.hpp"
#include "platform/gui/gui.hpp"
#include "platform/gui/gui_flags.hpp"
#include "presenter/flows/board/queries/cycle_controls.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/component_picker/menu_fonts.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella::cycle_info {

namespace {

constexpr int32_t STRIP_WINDOW_FLAGS = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                       ImGuiWindowFlags_NoCollapse;

// The gate race's test number encodes its history and the round's gate, so the row counts passed rounds instead.
StatusRow test_row(const PresenterContext& presenter_ctx) {
    if (!is_level(bl_logic_gate_racer, loaded_level)) return {translate(TEXT_TEST), get_sim_test_string()};
    return {translate(TEXT_ROUNDS_PASSED), std::to_string(count_passed_rounds(presenter_ctx.board.racer)) + " / " +
                                               std::to_string(RACER_HISTORY_LENGTH)};
}

// Gathers the rows that carry a measurement. Each has its own condition, so any mix of them, or
// none, can result; status_rows relies on an empty result to leave the strip out.
std::vector<StatusRow> measured_rows(const PresenterContext& presenter_ctx) {
    std::vector<StatusRow> rows;
    if (!is_in_level_list(loaded_level, NO_CYCLE_LEVELS) && is_cycle_tools_allowed(presenter_ctx)) {
        rows.push_back({translate(TEXT_CYCLE), get_cycle_string()});
    }
    if (is_state_sim_speed_available(loaded_level)) {
        rows.push_back({translate(TEXT_SIM_SPEED), get_sim_speed_string(sim_speed)});
    }
    // A level whose test count is zero gets no test row.
    if (get_campaign_level(loaded_level).tests > 0) rows.push_back(test_row(presenter_ctx));
    return rows;
}

}  // namespace

std::vector<StatusRow> status_rows(const PresenterContext& presenter_ctx) {
    std::vector<StatusRow> rows = measured_rows(presenter_ctx);
    if (rows.empty()) return rows;
    // Outside the campaign the sandbox row wins, so the level kind is looked at for campaign play
    // alone. The empty value draws nothing at the right.
    if (!is_campaign) {
        rows.push_back({translate(TEXT_SANDBOX_MODE), ""});
    } else if (get_campaign_level(loaded_level).kind == LevelKind::architecture) {
        rows.push_back({translate(TEXT_LEVEL_TYPE), ARCHITECTURE_VALUE});
    }
    return rows;
}

Vector2 build_cycle_info(PresenterContext& presenter_ctx, Vector2, double scale) {
    const float s = static_cast<float>(scale);
    igSetCursorPosX(STRIP_LEFT * s);
    // Taken after the indent and before the child window moves the cursor, as the returned origin
    // is built on it.
    const ImVec2 start = igGetCursorPos();
    const std::vector<StatusRow> rows = status_rows(presenter_ctx);
    if (!rows.empty()) {
        igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 12.0f * s);
        igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, ImVec2{10.0f, 10.0f} * s);
        igPushStyleColor_Vec4(ImGuiCol_ChildBg, COLOR_UI_BG);
        // The height follows the rows: measured here at the rows' font scale, so the first frame is right too.
        push_menu_font_scale(mf_regular, 0.85, scale);
        const float line = igGetTextLineHeight();
        pop_menu_font_scale();
        // There is one gap fewer than there are rows, and the list is not empty here, so the
        // unsigned subtraction cannot wrap. Three rows of line height 17 at scale 1 give 51 + 10 =
        // 61, and the padding makes the window 81 high.
        const float rows_height = float(rows.size()) * line + float(rows.size() - 1) * 5.0f * s;
        igBeginChild_Str("##CycleInfo", {STRIP_WIDTH * s, rows_height + 2.0f * 10.0f * s},
                         ImGuiChildFlags_AlwaysUseWindowPadding, STRIP_WINDOW_FLAGS);
        // Pushed inside the child and popped before it ends; the 5 matches the gap counted in the
        // height above.
        igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {0.0f, 5.0f * s});
        push_menu_font_scale(mf_regular, 0.85, scale);
        const float right = igGetWindowWidth() - 10.0f * s;
        for (const StatusRow& row : rows) {
            igTextUnformatted(row.label.c_str());
            igSameLine(0.0f, -1.0f);
            // Moving the cursor back by the value's own width makes values of different lengths
            // end at the same right edge.
            igSetCursorPosX(right - igCalcTextSize(row.value.c_str(), nullptr, false, -1.0f).x);
            igTextUnformatted(row.value.c_str());
        }
        igPopStyleVar();
        pop_menu_font_scale();
        igEndChild();
        igPopStyleVar(2);
        igPopStyleColor();
    }
    // start.x already includes the left margin, so at scale 1 this is 15 + 10 + 250 = 275.
    return {start.x + 10.0f * s + STRIP_WIDTH * s, start.y};
}

}  // namespace korvella::cycle_info
