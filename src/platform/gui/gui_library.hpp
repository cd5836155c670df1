// gui_library: the GUI calls that the presenter's typed font and editor wrappers make, as one record of
// function fields. The record in use is the real library's unless a test installs its own (a recording
// fake); the rest of the GUI is called directly.
#pragma once

#include <cstdint>

#include "platform/gui/gui_values.hpp"

struct ImFont;

namespace korvella {

struct GuiLibrary {
    ImFont* (*igLoadFont)(const char* path, const char* const* further_files, int32_t further_count,
                          float size_pixels) = nullptr;
    void (*igPushFont)(ImFont* font) = nullptr;
    void (*igPopFont)() = nullptr;
    void (*igSetWindowFontScale)(float scale) = nullptr;
    void (*igCodeEditor)(const char* label, ImVec2 size, float scale, int32_t flags) = nullptr;
    void (*igIsaEditor)(const char* label, ImVec2 size, float scale, int32_t flags) = nullptr;
    void (*igHexEditor)(const char* label, uint64_t range_first, uint64_t range_second, ImVec2 size, float scale,
                        int32_t flags) = nullptr;
    void (*igCodeEditorSetBreakpoints)(const int32_t* lines, int32_t count) = nullptr;
    const int32_t* (*igCodeEditorGetBreakpoints)() = nullptr;
    void (*igCodeEditorSetErrors)(const int32_t* lines, int32_t count) = nullptr;
    void (*igIsaEditorSetErrors)(const int32_t* lines, int32_t count) = nullptr;
    void (*igCodeEditorSetHighlighting)(const int32_t* regions, int32_t count, int32_t undo_index,
                                        int32_t undo_id) = nullptr;
    void (*igIsaEditorSetHighlighting)(const int32_t* regions, int32_t count, int32_t undo_index,
                                       int32_t undo_id) = nullptr;
    int32_t (*igEditorGetPaletteSize)() = nullptr;
    void (*igEditorSetPalette)(const uint32_t* palette) = nullptr;
    // What the program editor asks of the code and instruction-set editors each frame.
    void (*igCodeEditorSetReadOnly)(bool read_only) = nullptr;
    bool (*igCodeEditorIsTextChanged)() = nullptr;
    const char* (*igCodeEditorGetText)() = nullptr;
    int32_t (*igCodeEditorGetUndoIndex)() = nullptr;
    int32_t (*igCodeEditorGetUndoId)() = nullptr;
    bool (*igCodeEditorIsBreakpointsChanged)() = nullptr;
    int32_t (*igCodeEditorGetHoveredLine)() = nullptr;
    void (*igCodeEditorSetHighlightedLines)(const int32_t* lines, int32_t count) = nullptr;
    void (*igCodeEditorScrollToLine)(int32_t line) = nullptr;
    bool (*igCodeEditorIsActive)() = nullptr;
    bool (*igIsaEditorIsTextChanged)() = nullptr;
    const char* (*igIsaEditorGetText)() = nullptr;
    int32_t (*igIsaEditorGetUndoIndex)() = nullptr;
    int32_t (*igIsaEditorGetUndoId)() = nullptr;
    void (*igIsaEditorScrollToLine)(int32_t line) = nullptr;
    bool (*igIsaEditorIsActive)() = nullptr;
};

GuiLibrary real_gui_library();
const GuiLibrary& gui_library();
// Tests install their fake (null: the real library again); the record must outlive its use.
void set_gui_library(const GuiLibrary* library);

}  // namespace korvella
