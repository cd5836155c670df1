/*
 * Passes the presenter's typed values to the GUI library record and brings its answers back as
 * owned C++ values. Vectors become a pointer and a checked 32-bit count, text scales are divided
 * by the font's load scale, and returned texts and lists are copied at once. The loaded fonts and
 * the stack of font scales live in one shared GuiFonts. init_imgui_module comes first, since it
 * confirms the palette size that igEditorSetPalette relies on, and igLoadFonts must run before a
 * font is fetched or pushed.
 */
#include "imgui.hpp"

#include <limits>

#include "model/core/errors.hpp"
#include "platform/gui/gui_library.hpp"
#include "presenter/gui/editor_palette.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella {

namespace {

// Font pointers are indexed by FontFile and stay null until igLoadFonts fills them. The stack
// starts with the base scale 1.0 and never becomes empty, so its back can be read without a check.
struct GuiFonts {
    std::array<ImFont*, FONT_FILE_COUNT> defined_fonts{};
    std::vector<double> font_size_stack{1.0};
};

GuiFonts& gui_fonts() {
    static GuiFonts fonts;
    return fonts;
}

// The library takes 32-bit counts; a longer list throws instead of wrapping to a negative or
// shortened count.
int32_t checked_count(size_t size) {
    if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        throw RangeError("a list of " + std::to_string(size) + " entries cannot be handed to the GUI library");
    }
    return static_cast<int32_t>(size);
}

// Makes up for fonts being loaded larger than their nominal size: a scale of 1 reaches the widget
// as about 0.6.
float widget_scale(float scale) {
    return static_cast<float>(static_cast<double>(scale) / igGetFontPremultipliedScale(font_regular));
}

// An empty list passes, since 0 is a multiple of 3; 7 entries fail. The line argument is only
// handed on to the failure report.
void check_regions(const std::vector<int32_t>& regions, int line) {
    if (regions.size() % 3 == 0) return;
    internal_check_failed("presenter/gui/imgui", line, "regions.len mod 3 == 0",
                          "The regions array implicitly stores tuples of (row, column, color) and so the length "
                          "must be divisible by 3");
}

// data() of an empty vector may or may not be null, so the empty case is settled here as null with
// a count of 0.
const int32_t* first_or_null(const std::vector<int32_t>& list) { return list.empty() ? nullptr : list.data(); }

std::string copied_widget_text(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

}  // namespace

// A mismatch is reported before the stack is touched. Running it again drops any scales still
// pushed.
void init_imgui_module() {
    int32_t library_size = gui_library().igEditorGetPaletteSize();
    if (library_size != EDITOR_PALETTE_SIZE) {
        internal_check_failed("presenter/gui/imgui", 182,
                              "ImEditorPaletteIndex.high.int + 1 == igEditorGetPaletteSize().int",
                              "ImEditorPaletteIndex.high.int + 1 == 54 != " + std::to_string(library_size) +
                                  " == igEditorGetPaletteSize()");
    }
    gui_fonts().font_size_stack = {1.0};
}

void igLoadFonts(const std::vector<std::string>& regular_files, const std::vector<std::string>& bold_files) {
    // Both lists are checked before the first load, so a rejected call leaves the fonts as they
    // were.
    if (regular_files.empty() || bold_files.empty()) throw IndexError("igLoadFonts needs further files for both fonts");
    for (int f = 0; f < FONT_FILE_COUNT; ++f) {
        auto font = static_cast<FontFile>(f);
        // The icon font has no further files and goes to the library with a null list and a count
        // of 0.
        const std::vector<std::string>* further = font == font_bold      ? &bold_files
                                                  : font == font_regular ? &regular_files
                                                                         : nullptr;
        std::vector<const char*> names;
        if (further != nullptr) {
            // These pointers borrow from the caller's strings, which outlive the load call below;
            // the files must not be copied into a temporary here.
            for (const std::string& file : *further) names.push_back(file.c_str());
        }
        std::string path = get_asset_path(to_text(font));
        gui_fonts().defined_fonts[static_cast<size_t>(f)] = gui_library().igLoadFont(
            path.c_str(), names.empty() ? nullptr : names.data(), checked_count(names.size()), FONT_LOAD_PIXELS);
    }
}

// Gives null before igLoadFonts has run; a number outside FontFile makes at() throw.
ImFont* igGetFont(FontFile font) { return gui_fonts().defined_fonts.at(static_cast<size_t>(font)); }

void igPushFont(FontFile font) { gui_library().igPushFont(igGetFont(font)); }

// A pushed scale replaces the current one and is not multiplied with it: 2.0 on top of 1.5 draws
// at 2.0. The stack keeps the double, and the library gets it narrowed to float.
void igPushFontScale(double scale) {
    gui_library().igSetWindowFontScale(static_cast<float>(scale));
    gui_fonts().font_size_stack.push_back(scale);
}

void igPopFontScale() {
    std::vector<double>& stack = gui_fonts().font_size_stack;
    // A surplus pop is ignored and leaves the library's scale alone.
    if (stack.size() <= 1) return;
    stack.pop_back();
    // The library holds just the current scale, so the one below must be set again: popping [1.0,
    // 1.5, 0.8] restores 1.5.
    gui_library().igSetWindowFontScale(static_cast<float>(stack.back()));
}

// A reference to the live stack: later pushes and pops show through it.
const std::vector<double>& font_size_stack() { return gui_fonts().font_size_stack; }

void igCodeEditor(const char* label, ImVec2 size, float scale) {
    gui_library().igCodeEditor(label, size, widget_scale(scale), 1);
}

void igIsaEditor(const char* label, ImVec2 size, float scale) {
    gui_library().igIsaEditor(label, size, widget_scale(scale), 1);
}

void igHexEditor(const char* label, std::array<uint64_t, 2> range, ImVec2 size, float scale) {
    gui_library().igHexEditor(label, range[0], range[1], size, widget_scale(scale), 1);
}

void igCodeEditorSetBreakpoints(const std::vector<int32_t>& lines) {
    gui_library().igCodeEditorSetBreakpoints(first_or_null(lines), checked_count(lines.size()));
}

std::vector<int64_t> igCodeEditorGetBreakpoints() {
    std::vector<int64_t> lines;
    const int32_t* entries = gui_library().igCodeEditorGetBreakpoints();
    // The widget gives no length, so a negative entry ends the list: 3, 7, -1 gives {3, 7}. A null
    // pointer gives an empty list.
    for (size_t k = 0; entries != nullptr && entries[k] >= 0; ++k) lines.push_back(entries[k]);
    return lines;
}

void igCodeEditorSetErrors(const std::vector<int32_t>& lines) {
    gui_library().igCodeEditorSetErrors(first_or_null(lines), checked_count(lines.size()));
}

void igIsaEditorSetErrors(const std::vector<int32_t>& lines) {
    gui_library().igIsaEditorSetErrors(first_or_null(lines), checked_count(lines.size()));
}

// Clearing is setting an empty list, which arrives as null with a count of 0.
void igCodeEditorClearErrors() { igCodeEditorSetErrors({}); }

void igIsaEditorClearErrors() { igIsaEditorSetErrors({}); }

// The count passed on is of integers, not of triples: two regions give 6.
void igCodeEditorSetHighlighting(const std::vector<int32_t>& regions, int32_t undo_index, int32_t undo_id) {
    check_regions(regions, 271);
    gui_library().igCodeEditorSetHighlighting(first_or_null(regions), checked_count(regions.size()), undo_index,
                                              undo_id);
}

void igIsaEditorSetHighlighting(const std::vector<int32_t>& regions, int32_t undo_index, int32_t undo_id) {
    check_regions(regions, 284);
    gui_library().igIsaEditorSetHighlighting(first_or_null(regions), checked_count(regions.size()), undo_index,
                                             undo_id);
}

void igCodeEditorSetReadOnly(bool read_only) { gui_library().igCodeEditorSetReadOnly(read_only); }
bool igCodeEditorIsTextChanged() { return gui_library().igCodeEditorIsTextChanged(); }
std::string igCodeEditorGetText() { return copied_widget_text(gui_library().igCodeEditorGetText()); }
int32_t igCodeEditorGetUndoIndex() { return gui_library().igCodeEditorGetUndoIndex(); }
int32_t igCodeEditorGetUndoId() { return gui_library().igCodeEditorGetUndoId(); }
bool igCodeEditorIsBreakpointsChanged() { return gui_library().igCodeEditorIsBreakpointsChanged(); }
int32_t igCodeEditorGetHoveredLine() { return gui_library().igCodeEditorGetHoveredLine(); }

void igCodeEditorSetHighlightedLines(const std::vector<int32_t>& lines) {
    gui_library().igCodeEditorSetHighlightedLines(first_or_null(lines), checked_count(lines.size()));
}

void igCodeEditorScrollToLine(int32_t line) { gui_library().igCodeEditorScrollToLine(line); }
bool igCodeEditorIsActive() { return gui_library().igCodeEditorIsActive(); }
bool igIsaEditorIsTextChanged() { return gui_library().igIsaEditorIsTextChanged(); }
std::string igIsaEditorGetText() { return copied_widget_text(gui_library().igIsaEditorGetText()); }
int32_t igIsaEditorGetUndoIndex() { return gui_library().igIsaEditorGetUndoIndex(); }
int32_t igIsaEditorGetUndoId() { return gui_library().igIsaEditorGetUndoId(); }
void igIsaEditorScrollToLine(int32_t line) { gui_library().igIsaEditorScrollToLine(line); }
bool igIsaEditorIsActive() { return gui_library().igIsaEditorIsActive(); }

// No length goes along with the pointer; the agreement on 54 entries rests on the check in
// init_imgui_module.
void igEditorSetPalette(const EditorPalette& palette) { gui_library().igEditorSetPalette(palette.data()); }

}  // namespace korvella
