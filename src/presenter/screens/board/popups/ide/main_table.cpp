/*
 * Draws one frame of the editor table and carries out what the widgets report. A row is built left
 * to right: the tab bar may load another program, then the chosen editor saves pending edits and
 * recolours before it is drawn, then the right column may hand a file event to the tabs. Saving
 * and recolouring are linked through IdeState: a successful save sets a highlight flag, and a
 * later pass clears it once the model awaits no answer. Which tabs are drawn is fixed at the start
 * of the row, so a click changes the content from the next frame.
 */
#include "presenter/screens/board/popups/ide/main_table.hpp"

#include <algorithm>
#include <utility>

#include "model/core/added_texts.hpp"
#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/simulation/worker/program_requests.hpp"
#include "model/store/file_ops.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/levels/foundry_inputs.hpp"
#include "presenter/flows/programs/breakpoints.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/screens/board/popups/ide/editor.hpp"
#include "presenter/screens/board/popups/ide/file_browser.hpp"
#include "presenter/screens/board/popups/ide/hover.hpp"
#include "presenter/screens/board/popups/ide/loading.hpp"
#include "presenter/screens/board/popups/ide/tab_list.hpp"
#include "presenter/screens/board/popups/ide/watcher_list.hpp"

namespace korvella::ide {

namespace {

// Must equal the number of igPushStyleVar calls in push_editor_style; a mismatch leaves ImGui's
// style stack unbalanced for whatever is drawn next.
constexpr int EDITOR_STYLE_VARS = 4;

// Both editors' frame: no frame padding, a little above and below the text, square scroll bars.
void push_editor_style(float s) {
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, EDITOR_SPACING * s});
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {EDITOR_SPACING * s, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_ScrollbarRounding, 0.0f);
    igPushStyleColor_Vec4(ImGuiCol_Border, COLOR_TEXT_DISABLED);
}

// The caller has to keep the result in a named variable: a discarded guard would pop the style
// before the editor is drawn.
auto scoped_editor_style(float s) {
    push_editor_style(s);
    return ScopeExit{[] {
        igPopStyleColor(1);
        igPopStyleVar(EDITOR_STYLE_VARS);
    }};
}

// A failed write names the file in the banner until a write of the editor's files succeeds again.
void note_save_failure(IdeState& state, const std::string& shown_name, const FileError& error) {
    log("Failed to write " + shown_name + ":", error.what());
    state.save_error = shown_name;
}

void build_tab_bar(ModelContext& model_ctx, PresenterContext& presenter_ctx, IdeState& state, float s) {
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {EDITOR_SPACING * s, 0.0f});
    igPushStyleColor_Vec4(ImGuiCol_Border, COLOR_TEXT_DISABLED);
    ScopeExit pop_style{[] {
        igPopStyleColor(1);
        igPopStyleVar(2);
    }};
    const std::optional<AsmRelativePath> chosen = tab_list::build_isa_asm_tab_list(model_ctx, state, s);
    // Tests the selection as it stands after the tab bar has run, not the spec_tab_shown copy, so
    // a choice is loaded only if the program view is still the selected one.
    if (!state.spec_tab_selected && chosen) loading::load_asm_program(model_ctx, presenter_ctx, *chosen, state);
}

void build_spec_editor(ModelContext& model_ctx, IdeState& state, float editor_top, float s) {
    auto style = scoped_editor_style(s);
    // The edit is saved before the pending check below, so a keystroke in this frame sets the flag
    // first and colours from an older answer are not applied while the new one is awaited.
    if (igIsaEditorIsTextChanged()) save_spec_edit(model_ctx, state, igIsaEditorGetText());
    if (state.spec_highlight_pending && !model_ctx.spec_pending) {
        highlight_isa_spec_editor(model_ctx, state);
        state.spec_highlight_pending = false;
    }
    igSetCursorPosY(editor_top);
    igIsaEditor(SPEC_EDITOR_ID, {0.0f, 0.0f}, s);
}

// The component id is the one the frame started with: a tab loaded meanwhile may not move the breakpoints.
void build_program_editor(ModelContext& model_ctx, PresenterContext& presenter_ctx, IdeState& state,
                          int64_t component_id, float editor_top, ImVec2 screen_size, float s) {
    // Set before the widget is drawn below, so a program loaded by the tab bar in this same frame
    // already has its own read-only state.
    igCodeEditorSetReadOnly(loading::is_program_read_only(model_ctx, state));
    // Built before the editor style is pushed, otherwise the tooltip would take over its zero
    // padding and square scroll bars.
    build_hover_tooltip(model_ctx, presenter_ctx, screen_size, s);
    auto style = scoped_editor_style(s);
    if (igCodeEditorIsTextChanged()) save_program_edit(model_ctx, state, igCodeEditorGetText());
    if (igCodeEditorIsBreakpointsChanged()) {
        // Keyed by the shown file rather than by the memory, so load_asm_program finds these lines
        // again when the same program is reopened.
        presenter_ctx.breakpoints[state.loaded_path] = igCodeEditorGetBreakpoints();
        set_breakpoints(model_ctx, component_id, presenter_ctx.breakpoints);
    }
    // A new instruction set changes the assembly too, so both answers must be in.
    if (state.program_highlight_pending && !model_ctx.spec_pending && !model_ctx.assembly_pending) {
        // Sent here even when the player changed none: load_asm_program only puts the stored lines
        // into the widget and sets the pending flag, and this step passes them on to the memory.
        set_breakpoints(model_ctx, state.component_id, presenter_ctx.breakpoints);
        highlight_asm_editor(model_ctx, state);
        state.program_highlight_pending = false;
    }
    igSetCursorPosY(editor_top);
    igCodeEditor(CODE_EDITOR_ID, {0.0f, 0.0f}, s);
}

void build_right_column(ModelContext& model_ctx, PresenterContext& presenter_ctx, IdeState& state, ImVec2 screen_size,
                        float s) {
    // Copied once, so igBeginDisabled and igEndDisabled stay paired even if spec_error changes
    // while the column is built. The guard also covers the early return of the registers branch.
    const bool disabled = state.spec_error.has_value();
    if (disabled) igBeginDisabled(true);
    ScopeExit end_disabled{[disabled] {
        if (disabled) igEndDisabled();
    }};
    if (tab_list::build_secondary_tab_list(model_ctx, state, s)) {
        upgrade(presenter_ctx.update_state, UpdateRequest::RequestPreorder);
    }
    if (state.secondary_tab_shown == SECONDARY_TAB_REGISTERS) {
        watcher_list::build_common_watchers(model_ctx, presenter_ctx, state, s);
        return;
    }
    const std::optional<ExistedFileChange<AsmRelativePath>> change = file_browser::build(state, screen_size, s);
    if (change) apply_program_change(model_ctx, presenter_ctx, state, *change);
}

void build_table_row(ModelContext& model_ctx, PresenterContext& presenter_ctx, IdeState& state, ImVec2 screen_size,
                     float s) {
    // Copied before the tab bar runs, because a load inside it works on the same IdeState.
    const int64_t component_id = state.component_id;
    // These two copies decide what this frame draws. The tab lists may change the selected values
    // during the row, and without the copies one frame could mix the tab bar of one view with the
    // content of the other.
    state.spec_tab_shown = state.spec_tab_selected;
    state.secondary_tab_shown = state.secondary_tab_selected;
    igTableNextRow(0, 0.0f);
    igTableNextColumn();
    build_tab_bar(model_ctx, presenter_ctx, state, s);
    // Measured after the tab bar has moved the cursor. With s at 1.5 the lift is 43.5 pixels, so a
    // cursor at 100 puts the editor at 56.5.
    const float editor_top = igGetCursorPosY() - EDITOR_LIFT * s;
    if (state.spec_tab_shown) {
        build_spec_editor(model_ctx, state, editor_top, s);
    } else {
        build_program_editor(model_ctx, presenter_ctx, state, component_id, editor_top, screen_size, s);
    }
    igTableNextColumn();
    build_right_column(model_ctx, presenter_ctx, state, screen_size, s);
}

}  // namespace

float registers_column_width(double scale) {
    // Measured from the translated titles, so the width follows the language. At scale 1, titles
    // of 130 pixels together give max(300, 250) = 300, while titles of 200 give 320.
    const float titles = text_size(font_regular, 0.9, scale, translate(TEXT_REGISTERS_TITLE)).x +
                         text_size(font_regular, 0.9, scale, translate(TEXT_FILES_TITLE)).x;
    const float s = static_cast<float>(scale);
    return std::max(REGISTERS_COLUMN_MIN_WIDTH * s, SECONDARY_TITLES_ROOM * s + titles);
}

void build_main_table(ModelContext& model_ctx, PresenterContext& presenter_ctx, IdeState& state, ImVec2 screen_size,
                      double scale) {
    const float s = static_cast<float>(scale);
    const float registers_width = registers_column_width(scale);
    igPushStyleVar_Float(ImGuiStyleVar_WindowRounding, 0.0f);
    // Dividing by the premultiplied scale removes the factor already contained in the font: at
    // scale 1.5 with a premultiplied scale of 2, the pushed value is 1.5.
    igPushFontScale(2.0 * scale / igGetFontPremultipliedScale(font_regular));
    ScopeExit pop_style{[] {
        igPopFontScale();
        igPopStyleVar(1);
    }};
    // ImGui wants igEndTable only after igBeginTable returned true, so its guard is created after
    // this return. Being the later guard, it also runs first, closing the table before the font
    // scale and the style are popped.
    if (!igBeginTable(MAIN_TABLE_ID, 2, MAIN_TABLE_FLAGS, {0.0f, 0.0f}, 0.0f)) return;
    ScopeExit end_table{[] { igEndTable(); }};
    // Both columns must be declared before the first igTableNextRow, which build_table_row issues.
    // The editor column stretches over what the fixed one leaves.
    igTableSetupColumn("Code editor", ImGuiTableColumnFlags_WidthStretch, 0.0f, 0);
    igTableSetupColumn("Registers", ImGuiTableColumnFlags_WidthFixed, registers_width, 0);
    build_table_row(model_ctx, presenter_ctx, state, screen_size, s);
}

bool save_spec_edit(ModelContext& model_ctx, IdeState& state, const std::string& text) {
    try {
        // The write comes before every state change, so a failure leaves the highlight flag and
        // the recorded undo position as they were.
        write_to_sanitized_file_path(state.isa_spec_path, text);
    } catch (const FileError& error) {
        note_save_failure(state, file_name(state.isa_spec_path), error);
        return false;
    }
    state.save_error.reset();
    state.spec_highlight_pending = true;
    // Recorded before the compile request, which is stamped with it; the other order would label
    // the new text with the previous edit's position.
    model_ctx.isa_editor_undo_index = igIsaEditorGetUndoIndex();
    model_ctx.isa_editor_undo_id = igIsaEditorGetUndoId();
    asm_isa_compile(model_ctx, false);
    return true;
}

bool save_program_edit(ModelContext& model_ctx, IdeState& state, const std::string& text) {
    try {
        // The root depends on who supplies the program: in developer mode an edit of a
        // level-supplied program goes to the level's folder, not to the player's saves.
        write_to_sanitized_file_path(state.loaded_path, text, loading::program_root(model_ctx, state));
    } catch (const FileError& error) {
        note_save_failure(state, state.loaded_path.value, error);
        return false;
    }
    state.save_error.reset();
    state.program_highlight_pending = true;
    model_ctx.code_editor_undo_index = igCodeEditorGetUndoIndex();
    model_ctx.code_editor_undo_id = igCodeEditorGetUndoId();
    // Last, because relinking sends the program and needs both the file on disk and the undo
    // position to be those of this edit.
    tab_list::relink_asm_file(model_ctx, state);
    return true;
}

void apply_program_change(ModelContext& model_ctx, PresenterContext& presenter_ctx, IdeState& state,
                          const ExistedFileChange<AsmRelativePath>& change) {
    // Holds a copy of the path, not a reference into open_tabs, since loading a program can itself
    // add a tab. It stays empty when the shown program is unaffected.
    std::optional<AsmRelativePath> to_load{};
    switch (change.kind) {
    case ExistedFileChangeKind::SelectLeafNode: to_load = change.path; break;
    case ExistedFileChangeKind::CreateLeafNode:
    case ExistedFileChangeKind::CloneLeafNode: break;
    case ExistedFileChangeKind::MoveLeafNode:
        // The program is loaded again under its new path only when rename_tab returns true;
        // otherwise the editor keeps its text.
        if (tab_list::rename_tab(state, change.old_path, change.new_path)) to_load = change.new_path;
        break;
    case ExistedFileChangeKind::DeleteLeafNode:
        // The default path is passed along so that a tab is left to select; the indexing below
        // relies on open_tabs not being empty. With a.asm shown and selected, deleting b.asm makes
        // both tests false and nothing is reloaded.
        tab_list::delete_tab(model_ctx, state, change.path, DEFAULT_PROGRAM_PATH);
        // The shown file went: the editor shows the tab now selected, not the deleted text, even when that tab
        // has the deleted file's path again.
        if (change.path == state.loaded_path || state.open_tabs[size_t(state.selected_tab)] != state.loaded_path) {
            to_load = state.open_tabs[size_t(state.selected_tab)];
        }
        break;
    case ExistedFileChangeKind::MoveFolder:
        // Both folder calls return the program to show, if any, so an empty result leaves the
        // editor and its undo history alone.
        to_load = tab_list::rename_tabs_with_parent(model_ctx, state, change.old_folder, change.new_folder);
        break;
    case ExistedFileChangeKind::DeleteFolder:
        to_load = tab_list::delete_tabs_with_parent(model_ctx, state, change.folder, DEFAULT_PROGRAM_PATH);
        break;
    }
    if (to_load) loading::load_asm_program(model_ctx, presenter_ctx, *to_load, state);
    // Saved after the load, so that a program linked by it is part of the circuit that is written.
    save(model_ctx, presenter_ctx);
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestStatic);
}

}  // namespace korvella::ide
