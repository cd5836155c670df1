// ui_source_editor: the developer's raw-text editor of one level-defined page ("ui.txt", a hint page's file or
// "hint_solution.txt"): its text buffer, which the GUI's multiline input edits in place, and the folder of the
// page's files. An empty buffer is a closed editor. The buffer always keeps room for more typing than one
// session needs, so a file of any length opens whole and an edit never cuts its tail. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/board/game_state.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// The buffer holds the text, its NUL and at least this many bytes more (so never fewer than this).
inline constexpr size_t UI_EDITOR_HEADROOM_BYTES = 10'000;

bool is_ui_source_editor_open(const LevelUiSourceEditor& editor);
// Opens the editor, or refills an open one, with the page's raw file (none: "ui.txt") of the loaded level:
// empty when there is no file. A file that cannot be read leaves the editor closed, logged: the text it holds
// belongs to another page and must not be written over this one.
void fill_ui_source_editor(LevelUiSourceEditor& editor, std::optional<int64_t> page);
void close_ui_source_editor(LevelUiSourceEditor& editor);
// Grows the buffer before the input sees it once the text eats into the headroom.
void keep_ui_source_headroom(LevelUiSourceEditor& editor);
std::string_view ui_source_text(const LevelUiSourceEditor& editor);  // up to the first NUL
// The text into the page's file, then the level's UI read again; a file that cannot be written is logged and
// keeps its old text, the editor keeps the typed one.
void save_ui_source(const ModelContext& model_ctx, const LevelUiSourceEditor& editor, std::optional<int64_t> page);

}  // namespace korvella
