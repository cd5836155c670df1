/*
 * Moves one page's text between its file and the buffer that the input edits. Filling pads the
 * text with NULs; saving writes the part before the first NUL and then has the level's UI read
 * again. An empty buffer is the only closed flag, so an empty file still opens, as 10,000 NULs.
 */
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_source_editor.hpp"

#include <string>
#include <utility>

#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "presenter/flows/levels/level_ui_files.hpp"

namespace korvella {

namespace {

size_t ui_source_buffer_size(size_t text_length) { return text_length + UI_EDITOR_HEADROOM_BYTES; }

}  // namespace

bool is_ui_source_editor_open(const LevelUiSourceEditor& editor) { return !editor.source_buffer.empty(); }

void fill_ui_source_editor(LevelUiSourceEditor& editor, std::optional<int64_t> page) {
    try {
        auto [folder, text] = read_raw_ui(page, loaded_level);
        editor.source_path = std::move(folder);
        // Read before the move, after which the text's size is unspecified.
        const size_t length = text.size();
        editor.source_buffer = std::move(text);
        editor.source_buffer.resize(ui_source_buffer_size(length), '\0');
    } catch (const FileError& error) {
        log("Failed to open the level UI editor:", error.what());
        close_ui_source_editor(editor);
    }
}

void close_ui_source_editor(LevelUiSourceEditor& editor) { editor.source_buffer.clear(); }

// Call only while the editor is open: an empty buffer would grow and count as open. A 200-byte
// text opens in 10,200 bytes; once it reaches 5,201, only 4,999 remain and the buffer grows to
// 15,201.
void keep_ui_source_headroom(LevelUiSourceEditor& editor) {
    const size_t length = ui_source_text(editor).size();
    if (editor.source_buffer.size() - length < UI_EDITOR_HEADROOM_BYTES / 2) {
        editor.source_buffer.resize(ui_source_buffer_size(length), '\0');
    }
}

std::string_view ui_source_text(const LevelUiSourceEditor& editor) {
    const std::string_view buffer = editor.source_buffer;
    return buffer.substr(0, buffer.find('\0'));
}

void save_ui_source(const ModelContext& model_ctx, const LevelUiSourceEditor& editor, std::optional<int64_t> page) {
    try {
        write_raw_ui(ui_source_text(editor), page, loaded_level);
    } catch (const FileError& error) {
        log("Failed to save the level UI:", error.what());
        return;
    }
    reload_level_ui(model_ctx, loaded_level);
}

}  // namespace korvella
