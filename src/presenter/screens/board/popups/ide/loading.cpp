/*
 * Brings the level's instruction set and a memory's program from disk into the two editor widgets,
 * turning file errors into editor state instead of letting them escape. Opening settles the
 * program path first, because the file browser's folder and the program load are both taken from
 * it. Both loaders clear their old error, try the read, and give the widget an empty text when it
 * throws; the message left in IdeState then keeps that editor read-only. The program loader also
 * serves tab changes and the browser's file events, so it resets everything tied to the shown
 * file.
 */
#include "presenter/screens/board/popups/ide/loading.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "model/board/component_cells.hpp"
#include "model/core/added_texts.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/simulation/worker/program_requests.hpp"
#include "model/store/file_ops.hpp"
#include "model/store/localized_files.hpp"
#include "platform/gui/editor_widgets.hpp"
#include "presenter/flows/programs/isa_defaults.hpp"
#include "presenter/flows/programs/program_linking.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/screens/board/popups/ide/editor.hpp"
#include "presenter/screens/board/popups/ide/file_browser.hpp"
#include "presenter/screens/board/popups/ide/tab_list.hpp"
#include "presenter/screens/board/popups/ide/watcher_list.hpp"

namespace korvella::loading {

namespace {

std::string unreadable_text(const FileError& error) {
    return translate(TEXT_FILE_UNREADABLE, {{"reason", error.what()}});
}

// The level's fixed text, written over the file so that what is on disk is what the level runs. A failed
// write leaves the old file; the editor still shows the fixed text, read-only.
std::string fixed_spec_text(const IsaSpecPath& path) {
    // Taken before the write is tried, so the return value is the same whether or not the write
    // succeeds, and no FileError from the write reaches load_isa_spec.
    const std::string text = get_isa_spec_default_source(loaded_level);
    try {
        write_to_sanitized_file_path(path, text);
    } catch (const FileError& error) {
        log("Failed to write the level's instruction set:", error.what());
    }
    return text;
}

// A level-supplied program, in the player's language; a missing file is an empty program.
std::string read_level_program(const AsmRelativePath& path) {
    const AsmRelativePath full = get_asm_immutable_root() / path;
    return read_localized_file(to_absolute_path(parent(full)), file_name(full), false).value_or("");
}

// Nothing is caught here: a FileError passes up to load_asm_program, which turns it into the load
// error. program_root chooses by the same is_immutable_data test, and the two must agree or an
// edit would be saved below a different root than the one it was read from.
std::string read_program(const Component& component, const AsmRelativePath& path) {
    if (is_immutable_data(component)) return read_level_program(path);
    return read_from_sanitized_file_path(path, get_asm_save_root(), "");
}

// The tab opens and is selected in any case; the link that follows reads the file again and refuses one
// that cannot be read, storing and sending nothing.
void open_tab(ModelContext& model_ctx, IdeState& state, const AsmRelativePath& path) {
    try {
        // Catching here lets load_asm_program go on to set the breakpoints after a refused link.
        tab_list::add_new_tab(model_ctx, state, path);
    } catch (const FileError& error) {
        log("Failed to link the program:", error.what());
    }
}

std::vector<int32_t> stored_breakpoints(const PresenterContext& presenter_ctx, const AsmRelativePath& path) {
    std::vector<int32_t> lines{};
    const auto stored = presenter_ctx.breakpoints.find(path);
    if (stored == presenter_ctx.breakpoints.end()) return lines;
    for (int64_t line : stored->second) {
        // The stored lines are 64-bit and the widget takes 32-bit ones, so they are clamped before
        // the cast: -3 becomes 0 and 5000000000 becomes 2147483647 instead of wrapping to some
        // other line.
        lines.push_back(int32_t(std::clamp<int64_t>(line, 0, std::numeric_limits<int32_t>::max())));
    }
    return lines;
}

}  // namespace

AsmRelativePath opening_program_path(const ModelContext& model_ctx, int64_t component_id) {
    const Component& component = get_component(model_ctx.schematic, component_id);
    std::string path = get_program_path(component);
    if (path.empty()) {
        // The refused choice is left on the component: the player's next link replaces it.
        Component without_choice = component;
        // Erased from a copy, and only under the loaded level's key, so the board is unchanged and
        // choices under other keys stay.
        without_choice.selected_programs.erase(selected_program_key());
        path = get_program_path(without_choice);
    }
    return sanitize<AsmRelativePath>(path);
}

void on_open(ModelContext& model_ctx, PresenterContext& presenter_ctx, IdeState& state) {
    state.loaded_path = opening_program_path(model_ctx, state.component_id);
    file_browser::on_open(model_ctx, state, parent(state.loaded_path));
    tab_list::on_open(state);
    watcher_list::on_open(model_ctx, presenter_ctx, state);
    load_isa_spec(state);
    // Coloured at once, since load_isa_spec does not set spec_highlight_pending; the program below
    // is only marked as pending and gets its colours in a later pass of the window.
    highlight_isa_spec_editor(model_ctx, state);
    load_asm_program(model_ctx, presenter_ctx, state.loaded_path, state);
    widget::igCodeEditorEnsureHighlighedLineVisible();
}

void on_close(PresenterContext& presenter_ctx) { watcher_list::on_close(presenter_ctx); }

void load_isa_spec(IdeState& state) {
    const bool fixed = is_immutable_isa_spec(loaded_level);
    state.isa_spec_path = get_isa_spec_path();
    // Cleared before the read, so a message left by an earlier load cannot keep a readable file
    // locked.
    state.spec_load_error.clear();
    std::string text{};
    try {
        // Only the second branch can end in the catch through a file error, as fixed_spec_text
        // handles its own failed write.
        text = fixed ? fixed_spec_text(state.isa_spec_path)
                     : read_from_sanitized_file_path(state.isa_spec_path, get_isa_spec_default_source(loaded_level));
    } catch (const FileError& error) {
        log("Failed to read the instruction set:", error.what());
        state.spec_load_error = unreadable_text(error);
    }
    widget::igIsaEditorSetText(text.c_str(), 0);
    // After a failed read the widget holds an empty text; read-only stops an edit from saving that
    // emptiness over the file.
    widget::igIsaEditorSetReadOnly(fixed || !state.spec_load_error.empty());
}

void load_asm_program(ModelContext& model_ctx, PresenterContext& presenter_ctx, const AsmRelativePath& path,
                      IdeState& state) {
    // on_open passes state.loaded_path itself as the path, so this may be a self-assignment;
    // changing loaded_path to something else before this point would change the argument too.
    state.loaded_path = path;
    file_browser::select(path, state.program_browser);
    const Component& component = get_component(model_ctx.schematic, state.component_id);
    state.program_load_error.clear();
    std::string text{};
    try {
        text = read_program(component, path);
    } catch (const FileError& error) {
        log("Failed to read the program:", error.what());
        state.program_load_error = unreadable_text(error);
    }
    widget::igCodeEditorSetText(text.c_str(), 0);
    state.program_highlight_pending = true;
    // Read after the new text is set and before open_tab, whose link sends the program: the model
    // must already hold the undo position of this text, not that of the program shown before.
    model_ctx.code_editor_undo_index = widget::igCodeEditorGetUndoIndex();
    model_ctx.code_editor_undo_id = widget::igCodeEditorGetUndoId();
    open_tab(model_ctx, state, path);
    // Set even when nothing is stored for the path: the empty list replaces the markers of the
    // program shown before.
    igCodeEditorSetBreakpoints(stored_breakpoints(presenter_ctx, path));
}

bool is_program_read_only(const ModelContext& model_ctx, const IdeState& state) {
    // Tested first, so developer mode lifts only the lock on level-supplied programs and never the
    // one on a file that could not be read.
    if (!state.program_load_error.empty()) return true;
    return is_immutable_data(get_component(model_ctx.schematic, state.component_id)) && !dev_mode;
}

SanitizedFolder program_root(const ModelContext& model_ctx, const IdeState& state) {
    if (is_immutable_data(get_component(model_ctx.schematic, state.component_id))) return get_asm_immutable_root();
    return get_asm_save_root();
}

}  // namespace korvella::loading
