/*
 * Chooses which record of GUI functions callers get: the installed one while the shared pointer is
 * set, otherwise a record of the real functions built on first use. set_gui_library stores that
 * pointer and gui_library reads it.
 */
#include "gui_library.hpp"

#include "platform/gui/editor_widgets.hpp"
#include "platform/gui/gui.hpp"
#include "platform/gui/gui_fonts.hpp"

namespace korvella {

namespace {

const GuiLibrary*& installed() {
    static const GuiLibrary* library = nullptr;
    return library;
}

}  // namespace

GuiLibrary real_gui_library() {
    // The values fill the fields by position, so their order must match the declarations in
    // GuiLibrary. The two SetErrors functions, for one, share a signature, and swapping them would
    // still compile.
    return {igLoadFont,
            igPushFont,
            igPopFont,
            igSetWindowFontScale,
            widget::igCodeEditor,
            widget::igIsaEditor,
            widget::igHexEditor,
            widget::igCodeEditorSetBreakpoints,
            widget::igCodeEditorGetBreakpoints,
            widget::igCodeEditorSetErrors,
            widget::igIsaEditorSetErrors,
            widget::igCodeEditorSetHighlighting,
            widget::igIsaEditorSetHighlighting,
            widget::igEditorGetPaletteSize,
            widget::igEditorSetPalette,
            widget::igCodeEditorSetReadOnly,
            widget::igCodeEditorIsTextChanged,
            widget::igCodeEditorGetText,
            widget::igCodeEditorGetUndoIndex,
            widget::igCodeEditorGetUndoId,
            widget::igCodeEditorIsBreakpointsChanged,
            widget::igCodeEditorGetHoveredLine,
            widget::igCodeEditorSetHighlightedLines,
            widget::igCodeEditorScrollToLine,
            widget::igCodeEditorIsActive,
            widget::igIsaEditorIsTextChanged,
            widget::igIsaEditorGetText,
            widget::igIsaEditorGetUndoIndex,
            widget::igIsaEditorGetUndoId,
            widget::igIsaEditorScrollToLine,
            widget::igIsaEditorIsActive};
}

const GuiLibrary& gui_library() {
    static const GuiLibrary real = real_gui_library();
    // The choice is made anew at each call, so a reference kept from before an install still names
    // the earlier record.
    return installed() != nullptr ? *installed() : real;
}

void set_gui_library(const GuiLibrary* library) { installed() = library; }

}  // namespace korvella
