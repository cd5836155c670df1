/*
 * Shows a level's dialogue by working through a stack of entries whose back is the current one.
 * Each `build` copies that entry, draws its window unless it is the start marker, and passes a
 * finished entry to `finish_page`, which pops it and chooses between the next page, the next level
 * and the map. `state` carries the window's rectangle and the page-change flag into the next
 * frame's placement. Sounds, level loads and the board camera are reached through
 * `dialogue_services()`. `on_open` has to run before the first `build`, because it resets what an
 * earlier dialogue left in `state`.
 */
#include "presenter/screens/board/popups/dialogue/dialogue.hpp"

#include <optional>
#include <utility>
#include <vector>

#include "model/core/errors.hpp"
#include "model/core/model_state.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/drawing/shaders/ubo_view_model.hpp"
#include "presenter/flows/board/queries/level_search.hpp"
#include "presenter/flows/levels/level_design.hpp"
#include "presenter/flows/levels/level_frontend.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/screens/board/popups/dialogue/info_page.hpp"
#include "presenter/screens/board/popups/dialogue/mentor_page.hpp"
#include "presenter/screens/board/popups/dialogue/placement.hpp"
#include "presenter/screens/board/popups/dialogue/unlock/level_complete.hpp"

namespace korvella::dialogue {

namespace {

// Both counts must match the pushes in `push_dialogue_style`: a push added there without raising
// the count here leaves ImGui's style stack unbalanced.
constexpr int DIALOGUE_STYLE_VARS = 6;
constexpr int DIALOGUE_STYLE_COLORS = 8;

// Has to run before igBegin, which reads the window's padding, rounding and border size. The zero
// padding also lets the pages place their parts from the window's very edge.
void push_dialogue_style(double scale) {
    const float s = static_cast<float>(scale);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_WindowRounding, 10.0f * s);
    igPushStyleVar_Float(ImGuiStyleVar_WindowBorderSize, 2.0f * s);
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 10.0f * s);
    igPushStyleVar_Float(ImGuiStyleVar_ScrollbarRounding, 10.0f * s);
    igPushStyleVar_Float(ImGuiStyleVar_TabRounding, 10.0f * s);
    const ImVec4 button = igColor(TITLE_BAR_COLOR_DEFAULT);
    igPushStyleColor_Vec4(ImGuiCol_WindowBg, COLOR_POPUP_BG);
    igPushStyleColor_Vec4(ImGuiCol_Border, COLOR_UI_BORDER);
    igPushStyleColor_Vec4(ImGuiCol_Button, button);
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, button * 1.1f);
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, button * 1.2f);
    // No visible grip on the resizable pages.
    igPushStyleColor_Vec4(ImGuiCol_ResizeGrip, igColor(0x00000000));
    igPushStyleColor_Vec4(ImGuiCol_ResizeGripHovered, igColor(0x00000000));
    igPushStyleColor_Vec4(ImGuiCol_ResizeGripActive, igColor(0x00000000));
    igPushFont(font_bold);
}

void pop_dialogue_style() {
    igPopFont();
    igPopStyleColor(DIALOGUE_STYLE_COLORS);
    igPopStyleVar(DIALOGUE_STYLE_VARS);
}

// `args` brings this frame's screen size and scale, and `presenter_ctx` the ones passed as
// previous, so the placement can tell a resize from an ordinary frame. `has_changed_page` still
// holds the result of the frame before, since `build` assigns it only after the window is done.
PlacementFrame placement_frame(const PresenterContext& presenter_ctx, const PopupArgs<DialogueData>& args) {
    return {.screen_size = args.screen_size,
            .scale = args.scale,
            .previous_screen_size = {presenter_ctx.window_size.x, presenter_ctx.window_size.y},
            .previous_scale = presenter_ctx.ui_scale,
            .last_window_pos = state.last_window_pos,
            .last_window_size = state.last_window_size,
            .has_changed_page = state.has_changed_page};
}

// The callbacks keep a reference to `entry`, so they must not outlive it; `build_page_window` uses
// them only within its placement call. For a kind without a mentor type `mentor_width` stays
// unset.
PageMeasures page_measures(const DialogueEntry& entry, double scale) {
    PageMeasures measures{};
    measures.info_size = [&entry, scale](double wrap_width) {
        return info_page::info_get_desired_size(wrap_width, entry, scale);
    };
    if (const mentor_page::MentorType* type = mentor_page::find_mentor_type(entry.kind)) {
        measures.mentor_width = [&entry, type, scale](ImVec2 proposed_size) {
            return mentor_page::mentor_get_desired_width(proposed_size, entry.text, type->image, scale);
        };
    }
    return measures;
}

void apply_placement(const WindowPlacement& placement) {
    // Without a placement no igSetNextWindow call is made, and ImGui keeps the window where the
    // player moved or sized it.
    if (!placement.applies) return;
    igSetNextWindowPos(placement.position, placement.position_cond, placement.pivot);
    igSetNextWindowSize(placement.size, placement.size_cond);
    if (placement.constraints) igSetNextWindowSizeConstraints(placement.constraints->min, placement.constraints->max);
}

void toggle_instruction_explainer(PresenterContext& presenter_ctx) {
    const std::optional<InstructionModes> modes = is_button_instruction_available(loaded_level);
    // A level without instruction modes toggles nothing, yet `build_page` still counts the entry
    // as finished, so the dialogue moves on.
    if (!modes) return;
    toggle(presenter_ctx.board.popups.instruction_overture,
           InstructionOvertureData{modes->alu, modes->immediate, modes->condition, 0});
}

// True tells the caller to drop the entry. Drawn pages return true once their own build reports
// it, whereas action entries return true at once and so last a single frame. A kind that no case
// handles, or a mentor kind without a type, ends in the internal fault.
bool build_page(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<DialogueData>& args, const DialogueEntry& entry,
                bool is_last) {
    bool& is_open = args.popup.is_open;
    switch (entry.kind) {
    case dia_info_left:
    case dia_info_centered:
        return info_page::build(presenter_ctx, entry, is_last, is_open, args.screen_size, args.scale);
    case dia_mentor_left:
    case dia_mentor_centered:
    case dia_mentor_smile: {
        const mentor_page::MentorType* type = mentor_page::find_mentor_type(entry.kind);
        if (type == nullptr) break;
        return mentor_page::build(presenter_ctx, entry.text, *type, is_last, is_open, args.screen_size, args.scale);
    }
    case dia_manual: open(presenter_ctx.board.popups.manual, init_popup_manual(entry.text)); return true;
    case dia_overture: toggle_instruction_explainer(presenter_ctx); return true;
    case dia_unlocks:
        return level_complete::build(model_ctx, presenter_ctx, is_open, args.popup.data.save_result, args.screen_size,
                                     args.scale);
    case dia_initialize:
    case dia_finalize: return true;
    }
    internal_fault("Invalid dialogue type: " + to_text(entry.kind));
}

// The page inside its window; true when the page was finished in this frame.
bool build_page_window(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<DialogueData>& args, const DialogueEntry& entry) {
    const WindowPlacement placement =
        place_dialogue_window(entry.kind, placement_frame(presenter_ctx, args), page_measures(entry, args.scale));
    // The igSetNextWindow calls apply to the next igBegin, so the placement must come first. The
    // guards below unwind in reverse order: the id is popped, the window ended, and the style
    // removed last.
    apply_placement(placement);
    push_dialogue_style(args.scale);
    ScopeExit pop_style{[] { pop_dialogue_style(); }};
    const std::string name = dialogue_window_name();
    igBegin(name.c_str(), nullptr, placement.flags);
    ScopeExit end_window{[] { igEnd(); }};
    // Consecutive pages never share widget ids, even with the same text.
    const size_t entries_left = args.popup.data.entries.size();
    // The number of entries left serves as the id: with three entries the pages get 3, 2 and 1,
    // and 1 also marks the last page.
    igPushID_Int(static_cast<int32_t>(entries_left));
    ScopeExit pop_id{[] { igPopID(); }};
    const bool finished = build_page(model_ctx, presenter_ctx, args, entry, entries_left == 1);
    // Read before the guards run, while the dialogue is still the current window; after igEnd
    // these calls would refer to another one.
    state.last_window_pos = igGetWindowPos();
    state.last_window_size = igGetWindowSize();
    return finished;
}

// Called with the kind of the entry about to be shown. Action entries and markers stay silent, as
// they have no page of their own.
void play_page_sound(DialogueKind kind) {
    switch (kind) {
    case dia_unlocks: dialogue_services().play_sound(snd_level_complete); return;
    case dia_info_left:
    case dia_info_centered:
    case dia_mentor_left:
    case dia_mentor_centered:
    case dia_mentor_smile: dialogue_services().play_sound(snd_button); return;
    case dia_manual:
    case dia_overture:
    case dia_initialize:
    case dia_finalize: return;
    }
}

// The entries left belong to the level just finished. A load that opens the next level's own dialogue
// replaces them; any other drops them, so a closing entry left over cannot throw the player onto the map
// in the next frame. A load that fails keeps them.
void go_onwards(ModelContext& model_ctx, PresenterContext& presenter_ctx, Popup<DialogueData>& popup,
                const std::string& next_level) {
    // Emptied before the load, because a successful load may put the next level's pages here;
    // clearing afterwards would wipe them.
    std::vector<DialogueEntry> left = std::exchange(popup.data.entries, {});
    if (!dialogue_services().load_level_frontend(model_ctx, presenter_ctx, next_level,
                                                 default_path<SanitizedFolder>(), true)) {
        popup.data.entries = std::move(left);
    }
}

// The level map opens with the finished level's gate in the middle. Until "not_gate" is done the map is
// not offered: "nand_gate" leads there straight.
void return_to_level_map(ModelContext& model_ctx, PresenterContext& presenter_ctx) {
    // Copied before the load replaces the current level, as the camera needs the finished one. The
    // centring follows the load, so that it works on the map and not on the old board.
    const std::string finished_level = loaded_level;
    const LevelName map = is_level(bl_nand_gate, finished_level) ? bl_not_gate : bl_main;
    dialogue_services().load_level_frontend(model_ctx, presenter_ctx, to_text(map), default_path<SanitizedFolder>(),
                                            true);
    center_on_level_gate(model_ctx, presenter_ctx, dialogue_services().board_camera(), finished_level);
}

// With the stack finalize, unlocks, info, finishing the info page plays the level-complete sound.
// Finishing unlocks loads the next level, or, when there is none, leaves finalize on top without a
// sound. Finishing finalize empties the stack and brings back the map.
void finish_page(ModelContext& model_ctx, PresenterContext& presenter_ctx, Popup<DialogueData>& popup) {
    std::vector<DialogueEntry>& entries = popup.data.entries;
    // The kind is saved first, since pop_back destroys the entry.
    const DialogueKind finished = entries.back().kind;
    entries.pop_back();
    if (finished == dia_unlocks) {
        const std::string next_level = get_level_next(loaded_level);
        // Getting the loaded level's own name back means there is nowhere to go on to, so the
        // remaining entries are worked off as usual.
        if (next_level != loaded_level) return go_onwards(model_ctx, presenter_ctx, popup, next_level);
    }
    if (!entries.empty()) return play_page_sound(entries.back().kind);
    if (finished == dia_finalize) return_to_level_map(model_ctx, presenter_ctx);
}

}  // namespace

DialogueServices default_dialogue_services() {
    DialogueServices services;
    services.play_sound = &play_sound;
    services.load_level_frontend = &load_level_frontend;
    services.board_camera = &ubo_view_model;
    return services;
}

// The record is created on the first call and returned by reference, so a replaced function stays
// in place for all later calls.
DialogueServices& dialogue_services() {
    static DialogueServices services = default_dialogue_services();
    return services;
}

void on_open(PresenterContext&, PopupArgs<DialogueData>& args) {
    // Starts from the middle of the screen with a zero size and no page change; a 1920 by 1080
    // screen gives (960, 540).
    state = State{.last_window_pos = args.screen_size * 0.5f};
}

void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<DialogueData>& args) {
    std::vector<DialogueEntry>& entries = args.popup.data.entries;
    // Also reached in the frame after the last page was popped, which is how a finished dialogue
    // closes when no load has replaced it.
    if (entries.empty()) {
        args.popup.is_open = false;
        return;
    }
    // A copy: finishing the page may load a level, which replaces the popup's data.
    const DialogueEntry entry = entries.back();
    // The initialize entry spends the first frame without a window.
    state.has_changed_page = entry.kind == dia_initialize || build_page_window(model_ctx, presenter_ctx, args, entry);
    // Runs once the window has ended and its style is popped, so the level loads started here do
    // not happen between igBegin and igEnd.
    if (state.has_changed_page) finish_page(model_ctx, presenter_ctx, args.popup);
}

void on_close(PresenterContext&) {}

std::string dialogue_window_name() { return "##Dialogue_" + loaded_level; }

}  // namespace korvella::dialogue
