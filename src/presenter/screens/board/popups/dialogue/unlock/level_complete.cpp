/*
 * Draws the page for a won level and runs the copying of its solution. The caller keeps
 * save_result across frames: while it is empty, build makes the first attempt and stores the
 * outcome there, and later frames only draw from it. A conflict in that outcome switches the right
 * panel from the title and "Onwards" to three choices, and two of these run a second attempt
 * through save_again. Both attempts go through save_solution, which turns ordinary exceptions into
 * error texts for the panel.
 */
#include "presenter/screens/board/popups/dialogue/unlock/level_complete.hpp"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "model/core/added_texts.hpp"
#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/core/translations.hpp"
#include "model/game/utilities/schematic_commands.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"
#include "presenter/screens/board/panel_parts/board_pictures.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/screens/board/popups/dialogue/unlock/stats.hpp"
#include "presenter/screens/board/popups/dialogue/unlock/unlocks.hpp"

namespace korvella::level_complete {

namespace {

constexpr float PAGE_TITLE_HEIGHT = 34.0f;
constexpr float PAGE_GAP = 10.0f;
constexpr float LEFT_SHARE = 0.55f;
constexpr float PICTURE_SHARE = 0.33f;
constexpr ImVec2 PAGE_BUTTON{150.0f, 40.0f};
constexpr uint32_t PANEL_BG = 0x1B1B1BFF;
constexpr uint32_t COPY_ERROR_COLOR = 0xEA5252FF;
constexpr const char* LEVEL_COMPLETE_PICTURE = "dialogue/level_complete.png";

// handle_potential_save's modes.
constexpr int64_t SAVE_CHECK = 0;
constexpr int64_t SAVE_KEEP_BOTH = 1;
constexpr int64_t SAVE_OVERWRITE = 2;

const TranslatableText TEXT_LEVEL_COMPLETE{3133716820079067437, "Level Complete"};
const TranslatableText TEXT_ONWARDS{3133751096427131653, "Onwards"};
const TranslatableText TEXT_CUSTOM_EXISTS{3133753389567901907, "A custom component called \"{comp}\" already exists"};
const TranslatableText TEXT_SAVE_EXISTS{3133744038153424304, "A save called \"{save}\" already exists"};
const TranslatableText TEXT_SAVE_CONFLICTS{3133753037516781370, "Save conflicts: "};
const TranslatableText TEXT_OVERWRITE{3133740510295620397, "Overwrite"};
const TranslatableText TEXT_DISCARD{3133726794262854382, "Discard"};
const TranslatableText TEXT_KEEP_BOTH{3133732133561664335, "Keep both"};

// Nothing to show, nothing to copy and a level to go on to: the page is skipped.
bool is_skipped(const Level& level, size_t unlock_count) {
    // One non-empty target is enough to keep the page, since build makes the copies only after
    // this check. A level without a next one also keeps its page, even with nothing unlocked and
    // no score.
    const bool has_copy_target = !level.copy_solution_to_foundry.empty() ||
                                 !level.copy_solution_to_architecture.empty() || !level.copy_solution_to_level.empty();
    return unlock_count == 0 && level.no_score && !get_level_next(loaded_level).empty() && !has_copy_target;
}

void queue_snapshots(PresenterContext& presenter_ctx, const PotentialSave& result) {
    for (const SaveRecord& copy : result.saved) {
        // An id of 0 means the copy has no custom component behind it, so there is no preview to
        // draw again.
        if (copy.custom_id != 0) presenter_ctx.dirty_snapshots.push_back(copy.custom_id);
    }
}

// A copy that fails is reported on the page, which stays with its "Onwards": the level is complete all the same.
PotentialSave save_solution(ModelContext& model_ctx, int64_t mode,
                            const std::optional<std::vector<std::string>>& only_targets) {
    try {
        return level_complete_services().handle_potential_save(model_ctx, mode, only_targets);
    } catch (const InternalError&) {
        // Internal faults are passed on and not shown as a failed copy. This handler has to stand
        // before the general one, which could otherwise take them first.
        throw;
    } catch (const std::exception& error) {
        log("Failed to copy the solution:", error.what());
        return {.errors = {error.what()}};
    }
}

// A second attempt on the places that clashed only; the first attempt's copies stay what the page shows.
void save_again(ModelContext& model_ctx, PresenterContext& presenter_ctx, PotentialSave& save_result,
                int64_t mode) {
    // Cleared before the attempt, so the choices give way to "Onwards" even when the second
    // attempt fails. Its errors are appended to the first attempt's, and the panel then lists
    // both.
    save_result.conflict = false;
    const PotentialSave again = save_solution(model_ctx, mode, save_result.conflicted_targets);
    queue_snapshots(presenter_ctx, again);
    save_result.errors.insert(save_result.errors.end(), again.errors.begin(), again.errors.end());
}

// Why copies are missing, between the title and "Onwards"; a long text scrolls in its place.
void build_copy_errors(const std::vector<std::string>& errors, float top, float bottom, double scale) {
    const float margin = 2.0f * PAGE_GAP * static_cast<float>(scale);
    igSetCursorPos({margin, top});
    // ImGui reads a child height of 0 as the remaining space and a negative one as a distance from
    // the far edge. The minimum of 1 keeps a squeezed area from growing over the button.
    igBeginChild_Str("##CopyErrors", {igGetWindowWidth() - 2.0f * margin, std::max(bottom - top, 1.0f)},
                     ImGuiChildFlags_None, ImGuiWindowFlags_None);
    // Ends the child on every way out of the function, also when a translation throws. On the
    // normal way it runs after the colour and font have been popped.
    ScopeExit end_child{[] { igEndChild(); }};
    push_font_at(font_regular, 0.8 * scale);
    igPushStyleColor_Vec4(ImGuiCol_Text, igColor(COPY_ERROR_COLOR));
    // A wrap position of 0 wraps at the right edge of the child's content area, so long reasons
    // need no width worked out here.
    igPushTextWrapPos(0.0f);
    for (const std::string& error : errors) {
        igTextUnformatted(translate(TEXT_SOLUTION_NOT_COPIED, {{"reason", error}}).c_str());
    }
    igPopTextWrapPos();
    igPopStyleColor(1);
    pop_font_at();
}

MarkupStyle conflict_markup_style(float gap) {
    MarkupStyle style{};
    style.margin = {2.0f * gap, 0.0f};
    return style;
}

bool button_at(const std::string& label, float x, float y, ImVec2 size) {
    igSetCursorPos({x, y});
    return igButton(label.c_str(), size);
}

void build_conflict(ModelContext& model_ctx, PresenterContext& presenter_ctx, PotentialSave& save_result,
                    const std::vector<SaveRecord>& copies, float base_line, double scale) {
    // The block is stacked upwards from base_line. At scale 1 a button is 150 by 32 and the gap
    // 10, so the three rows start 126, 84 and 42 above base_line, and the message ends 30 above
    // the top row.
    const float s = static_cast<float>(scale);
    const float gap = PAGE_GAP * s;
    const float w = igGetWindowWidth();
    const ImVec2 small{PAGE_BUTTON.x * s, 0.8f * PAGE_BUTTON.y * s};
    const float x = (w - small.x) / 2.0f;
    const MarkupStyle style = conflict_markup_style(gap);
    const std::string message = "[center]" + conflict_message(copies) + "[/center]";
    // The message has to be measured before it is drawn, because its lower edge is fixed and its
    // top depends on how many lines it wraps to. Width, scale and style must match those of the
    // build_markup call below, or the text would not fit the place reserved for it.
    const float text_height = get_markup_size(w, to_markup_text(message), 0.8 * scale, style).size.y;
    igSetCursorPos({0.0f, base_line - 3.0f * (small.y + gap) - 3.0f * gap - text_height});
    igBeginChild_Str("##Conflict", {w, text_height},
                     ImGuiChildFlags_AlwaysUseWindowPadding | ImGuiChildFlags_AutoResizeY,
                     ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoScrollbar |
                         ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoCollapse);
    build_markup(to_markup_text(message), 0.8 * scale, style, igGetWindowWidth());
    igEndChild();
    push_font_at(font_regular, 0.8 * scale);
    // An architecture is never replaced: its place stays empty.
    if (get_loaded_level().copy_solution_to_architecture.empty()) {
        igPushStyleColor_Vec4(ImGuiCol_Button, COLOR_BUTTON_NEGATIVE_NORMAL);
        igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, COLOR_BUTTON_NEGATIVE_HOVERED);
        igPushStyleColor_Vec4(ImGuiCol_ButtonActive, COLOR_BUTTON_NEGATIVE_ACTIVE);
        // The click is remembered so that the three colours are popped before the copy starts and
        // don't reach the buttons below.
        const bool overwrite =
            button_at(translate(TEXT_OVERWRITE), x, base_line - 3.0f * (small.y + gap), small);
        igPopStyleColor(3);
        if (overwrite) save_again(model_ctx, presenter_ctx, save_result, SAVE_OVERWRITE);
    }
    if (button_at(translate(TEXT_DISCARD), x, base_line - 2.0f * (small.y + gap), small)) {
        // Discarding writes nothing: the clashing places keep what they had, and copies already
        // made in the first attempt stay.
        save_result.conflict = false;
    }
    if (button_at(translate(TEXT_KEEP_BOTH), x, base_line - (small.y + gap), small)) {
        save_again(model_ctx, presenter_ctx, save_result, SAVE_KEEP_BOTH);
    }
    pop_font_at();
}

// True when "Onwards" was pressed.
bool build_panel(ModelContext& model_ctx, PresenterContext& presenter_ctx, PotentialSave& save_result,
                 const PotentialSave& shown, double scale) {
    const float s = static_cast<float>(scale);
    const float gap = PAGE_GAP * s;
    const float w = igGetWindowWidth();
    const float h = igGetWindowHeight();
    // The picture is a square a third of the panel's width, with its top 5 gaps down. The title
    // starts 8 gaps plus the side down, which leaves 3 gaps between them.
    const float side = PICTURE_SHARE * w;
    igSetCursorPos({(w - side) / 2.0f, 5.0f * gap});
    draw_board_picture(board_picture(LEVEL_COMPLETE_PICTURE), {side, side}, {0.0f, 0.0f}, {1.0f, 1.0f},
                       igColor(0xFFFFFFFF), 0x00000000);
    // Set only when the title is drawn, and read only in the same case, as the top of the error
    // list.
    float below_title = 0.0f;
    if (!shown.conflict) {
        const std::string title = translate(TEXT_LEVEL_COMPLETE);
        // The font is pushed before the title is measured, since igCalcTextSize uses the current
        // font and the centring would be off with another.
        push_font_at(font_bold, 1.3 * scale);
        igSetCursorPosY(8.0f * gap + side);
        igSetCursorPosX((w - igCalcTextSize(title.c_str()).x) / 2.0f);
        igTextUnformatted(title.c_str());
        pop_font_at();
        below_title = igGetCursorPosY() + gap;
    }
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {0.0f, 0.0f});
    push_font_at(font_regular, scale);
    const ImVec2 button = PAGE_BUTTON * s;
    // The lower edge for either set of buttons. With a panel 600 high at scale 1 it is 580, so
    // "Onwards" starts at 530 and the error list ends at 520.
    const float base_line = h - 2.0f * gap;
    bool onwards = false;
    if (!shown.conflict) {
        const float onwards_top = base_line - (button.y + gap);
        onwards = button_at(translate(TEXT_ONWARDS), (w - button.x) / 2.0f, onwards_top, button);
        if (!shown.errors.empty()) build_copy_errors(shown.errors, below_title, onwards_top - gap, scale);
    } else {
        build_conflict(model_ctx, presenter_ctx, save_result, shown.saved, base_line, scale);
    }
    pop_font_at();
    igPopStyleVar(2);
    return onwards;
}

}  // namespace

LevelCompleteServices default_level_complete_services() {
    return {.handle_potential_save = [](ModelContext& model_ctx, int64_t mode,
                                        const std::optional<std::vector<std::string>>& only_targets) {
        return handle_potential_save(model_ctx, mode, only_targets);
    }};
}

// Returns a reference to one instance built on first use. Replacing its function pointer therefore
// affects each later call of save_solution.
LevelCompleteServices& level_complete_services() {
    static LevelCompleteServices services = default_level_complete_services();
    return services;
}

// A single clash gets a full sentence, several are joined by commas: copies named A and B give
// "Save conflicts: A, B".
std::string conflict_message(const std::vector<SaveRecord>& copies) {
    if (copies.empty()) return "";
    if (copies.size() == 1) {
        // A refused copy has no custom id yet: its place tells a custom component.
        const SaveRecord& copy = copies.front();
        if (copy.place == FOUNDRY_PLACE) return translate(TEXT_CUSTOM_EXISTS, {{"comp", copy.name}});
        return translate(TEXT_SAVE_EXISTS, {{"save", copy.name}});
    }
    std::string message = translate(TEXT_SAVE_CONFLICTS);
    for (size_t i = 0; i < copies.size(); ++i) message += (i == 0 ? "" : ", ") + copies[i].name;
    return message;
}

bool build(ModelContext& model_ctx, PresenterContext& presenter_ctx, bool& is_open,
           std::optional<PotentialSave>& save_result, ImVec2, double scale) {
    const std::vector<ComponentKind> components = get_level_unlockable_components(loaded_level);
    const std::vector<std::string> pages = get_level_unlockable_pages(loaded_level);
    const std::vector<std::string> specials = get_level_unlockable_specials(loaded_level);
    // Returns before anything is drawn or copied, so save_result stays empty for a skipped page.
    if (is_skipped(get_loaded_level(), components.size() + pages.size() + specials.size())) return true;
    const float s = static_cast<float>(scale);
    const float title = PAGE_TITLE_HEIGHT * s;
    const float gap = PAGE_GAP * s;
    const float width = igGetWindowWidth();
    const float height = igGetWindowHeight();
    igSetCursorPos({0.0f, title + gap});
    unlocks::build_unlocks(components, pages, specials, LEFT_SHARE * width, presenter_ctx, scale);
    // Only the horizontal position is set for the heading in there, so the statistics continue at
    // the height where the unlocks left the cursor.
    stats::build_stats(model_ctx, presenter_ctx, LEFT_SHARE * width, scale);
    // This guard makes the first attempt happen once and not in each frame. Emptying save_result
    // would start the copying again.
    if (!save_result) {
        save_result = save_solution(model_ctx, SAVE_CHECK, std::nullopt);
        // Also after a clash: the places that took their copy keep it.
        queue_snapshots(presenter_ctx, *save_result);
    }
    // A copy, because the conflict buttons change save_result in the middle of the frame. The
    // panel tests the conflict flag twice, and with the copy both tests agree; the result of a
    // click shows from the next frame on.
    const PotentialSave shown = *save_result;
    igSetCursorPos({LEFT_SHARE * width, title - gap});
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, gap);
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, igColor(PANEL_BG));
    // The panel starts one gap above the lower edge of the title area, and its height has that gap
    // added, so it ends at the window's bottom. With height 600, title 34 and gap 10 it starts at
    // 24 and is 576 high.
    igBeginChild_Str("##Button", {(1.0f - LEFT_SHARE) * width, height - title + gap}, ImGuiChildFlags_None,
                     ImGuiWindowFlags_None);
    const bool onwards = build_panel(model_ctx, presenter_ctx, *save_result, shown, scale);
    igEndChild();
    igPopStyleColor(1);
    igPopStyleVar(1);
    // Closing through the title bar is reported in is_open alone; the return value stays that of
    // "Onwards".
    build_title_bar(scale, is_open);
    return onwards;
}

}  // namespace korvella::level_complete
