// ide/main_table: the program editor window's table of two columns. The left one holds the tab bar and the
// instruction-set editor or the program editor; the right one the secondary tab bar and the register watchers
// or the program-file browser. Every edit is written to disk in the frame the widget reports it (through a
// temporary file) and sent to the build worker stamped with the widget's undo id; once no answer is awaited
// the editor is recoloured from the latest one. A file that cannot be written keeps the widget's text, sends
// nothing and names itself in the window's banner. Breakpoints go to the program memory as they change and
// again after every recolouring, and the browser's file events are carried out on the open tabs.
// Main thread, inside the program editor window.
#pragma once

#include <optional>
#include <string>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/screens/board/file_explorer/file_change.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::ide {

// Design pixels, times the UI scale.
inline constexpr float REGISTERS_COLUMN_MIN_WIDTH = 300.0f;
inline constexpr float SECONDARY_TITLES_ROOM = 120.0f;  // beside the two secondary tab titles
inline constexpr float EDITOR_LIFT = 29.0f;             // the editor starts this far above the tab bar's cursor
inline constexpr float EDITOR_SPACING = 5.0f;           // item spacing and the editors' vertical padding
inline constexpr int32_t MAIN_TABLE_FLAGS = ImGuiTableFlags_Resizable | ImGuiTableFlags_Hideable;
inline constexpr const char* MAIN_TABLE_ID = "##Table";
inline constexpr const char* SPEC_EDITOR_ID = "#Isa";
inline constexpr const char* CODE_EDITOR_ID = "#Ide";
inline const AsmRelativePath DEFAULT_PROGRAM_PATH{"asm/new_program.asm"};  // opened when no tab is left

inline const TranslatableText TEXT_REGISTERS_TITLE{3133788520918982355, "Registers"};
inline const TranslatableText TEXT_FILES_TITLE{3133711106925604855, "Files"};

// The Registers column: 300, or the two secondary titles (regular font at 0.9) and 120 when wider.
float registers_column_width(double scale);

// One frame of the table; the caller has checked that the component is still a program memory.
void build_main_table(ModelContext& model_ctx, PresenterContext& presenter_ctx, IdeState& state, ImVec2 screen_size,
                      double scale);

// The edits the widgets reported: written, then sent. False when the file could not be written: the failure
// is logged and kept in state.save_error, and nothing is sent.
bool save_spec_edit(ModelContext& model_ctx, IdeState& state, const std::string& text);
bool save_program_edit(ModelContext& model_ctx, IdeState& state, const std::string& text);

// A file event of the browser carried out on the tabs (the program to show is loaded), then the circuit saved
// and a Static update asked for, whatever its kind.
void apply_program_change(ModelContext& model_ctx, PresenterContext& presenter_ctx, IdeState& state,
                          const ExistedFileChange<AsmRelativePath>& change);

}  // namespace korvella::ide
