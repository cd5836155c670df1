// ide/loading: fills the program editor's two text widgets from disk and runs the editor's open and close
// steps. The instruction set is the loaded schematic's "spec.isa" (rewritten with the level's fixed text when
// the level fixes it); a program is one of the player's files below the save folder, or one the level
// supplies below the level's own folder. A file that is there but cannot be read is shown read-only with the
// file layer's error (IdeState's spec_load_error / program_load_error) and nothing is written or linked, so
// a keystroke can never replace it; only an absent file shows the default (or the empty program).
// Main thread, from the program editor popup's hooks and its window.
#pragma once

#include <cstdint>

#include "model/board/game_state.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::loading {

// The program the editor opens a memory on: its stored choice for the loaded level, sanitized. A stored path
// that the model refuses (one that would leave its folder) opens the memory's default path instead.
// IndexError for an id outside the board.
AsmRelativePath opening_program_path(const ModelContext& model_ctx, int64_t component_id);

// The popup's opening for state.component_id: the program path, the file browser at its folder, the tabs,
// the watcher names, the instruction set loaded and coloured, the program loaded, its current line in view.
void on_open(ModelContext& model_ctx, PresenterContext& presenter_ctx, IdeState& state);
// The watcher list closes (a static redraw); the files and the widgets' texts stay.
void on_close(PresenterContext& presenter_ctx);

// The loaded level's instruction set into the instruction-set editor, with its read-only state; sets
// state.isa_spec_path and state.spec_load_error.
void load_isa_spec(IdeState& state);
// The program at `path` (below the component's program root) into the code editor: it becomes
// state.loaded_path, is selected in the browser, gets its tab (and so is linked, unless it could not be
// read) and its stored breakpoints; its colours are recomputed once the answers are in.
void load_asm_program(ModelContext& model_ctx, PresenterContext& presenter_ctx, const AsmRelativePath& path,
                      IdeState& state);

// The code editor takes no edits: the level supplies the program (outside developer mode), or the shown
// file could not be read. The window sets the widget's read-only state from it every frame.
bool is_program_read_only(const ModelContext& model_ctx, const IdeState& state);
// Where the shown program is written: the level's folder for a level-supplied program, else the save folder.
SanitizedFolder program_root(const ModelContext& model_ctx, const IdeState& state);

}  // namespace korvella::loading
