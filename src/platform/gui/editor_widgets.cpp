// A stand-in until the widgets exist: each editor keeps its text, breakpoints and read-only flag and draws a
// read-only view of its text; nothing is edited, coloured or marked.
#include "editor_widgets.hpp"

#include <imgui.h>

#include <array>
#include <string>
#include <vector>

#include "platform/gui/imgui_bridge.hpp"

namespace korvella::widget {

namespace {

struct TextWidget {
    std::string text{};
    bool read_only = false;
};

struct EditorWidgets {
    TextWidget code{};
    TextWidget isa{};
    bool hex_read_only = false;
    std::vector<int32_t> breakpoints{-1};
    std::array<uint32_t, EDITOR_WIDGET_PALETTE_SIZE> palette{};
};

EditorWidgets& widgets() {
    static EditorWidgets state;
    return state;
}

void draw_text_view(const char* label, ImVec2 size, float scale, const std::string& text) {
    ImGui::BeginChild(label, to_imgui(size), true);
    ImGui::SetWindowFontScale(scale);
    ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
    ImGui::EndChild();
}

}  // namespace

void igCodeEditor(const char* label, ImVec2 size, float scale, int32_t) {
    draw_text_view(label, size, scale, widgets().code.text);
}

void igIsaEditor(const char* label, ImVec2 size, float scale, int32_t) {
    draw_text_view(label, size, scale, widgets().isa.text);
}

void igHexEditor(const char* label, uint64_t, uint64_t, ImVec2 size, float scale, int32_t) {
    draw_text_view(label, size, scale, "");
}

void igCodeEditorSetText(const char* text, int32_t) { widgets().code.text = text != nullptr ? text : ""; }
const char* igCodeEditorGetText() { return widgets().code.text.c_str(); }
bool igCodeEditorIsTextChanged() { return false; }
bool igCodeEditorIsActive() { return false; }
void igCodeEditorSetReadOnly(bool read_only) { widgets().code.read_only = read_only; }
int32_t igCodeEditorGetUndoIndex() { return 0; }
int32_t igCodeEditorGetUndoId() { return 0; }
int32_t igCodeEditorGetAddUndoId() { return 0; }
int32_t igCodeEditorGetHoveredLine() { return -1; }

void igCodeEditorSetBreakpoints(const int32_t* lines, int32_t count) {
    std::vector<int32_t>& breakpoints = widgets().breakpoints;
    breakpoints.assign(lines, lines + (lines != nullptr && count > 0 ? count : 0));
    breakpoints.push_back(-1);
}

const int32_t* igCodeEditorGetBreakpoints() { return widgets().breakpoints.data(); }
bool igCodeEditorIsBreakpointsChanged() { return false; }
void igCodeEditorSetErrors(const int32_t*, int32_t) {}
void igCodeEditorSetHighlighting(const int32_t*, int32_t, int32_t, int32_t) {}
void igCodeEditorSetHighlightedLines(const int32_t*, int32_t) {}
void igCodeEditorEnsureHighlighedLineVisible() {}

void igIsaEditorSetText(const char* text, int32_t) { widgets().isa.text = text != nullptr ? text : ""; }
const char* igIsaEditorGetText() { return widgets().isa.text.c_str(); }
bool igIsaEditorIsTextChanged() { return false; }
bool igIsaEditorIsActive() { return false; }
void igIsaEditorSetReadOnly(bool read_only) { widgets().isa.read_only = read_only; }
int32_t igIsaEditorGetUndoIndex() { return 0; }
int32_t igIsaEditorGetUndoId() { return 0; }
int32_t igIsaEditorGetAddUndoId() { return 0; }
void igIsaEditorScrollToLine(int32_t) {}
void igIsaEditorSetErrors(const int32_t*, int32_t) {}
void igIsaEditorSetHighlighting(const int32_t*, int32_t, int32_t, int32_t) {}

void igHexEditorSetReadOnly(bool read_only) { widgets().hex_read_only = read_only; }
bool igHexEditorIsTextChanged() { return false; }
bool igHexEditorIsActive() { return false; }

int32_t igEditorGetPaletteSize() { return EDITOR_WIDGET_PALETTE_SIZE; }

void igEditorSetPalette(const uint32_t* palette) {
    std::copy(palette, palette + EDITOR_WIDGET_PALETTE_SIZE, widgets().palette.begin());
}

}  // namespace korvella::widget
