/*
 * Draws a modal form of two text rows and a size choice, and writes what is entered straight into
 * the popup's own data. The three rows share one label edge, computed once per build from the
 * modal's width, so that labels end and fields begin on a common line. A size is picked through
 * select_size, which keeps the row index and the word size in step. The button only marks the data
 * as confirmed and clears is_open; nothing here makes the watchers.
 */
#include "presenter/screens/board/popups/assembler_watchee_linker.hpp"

#include <string>

#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella::assembler_watchee_linker {

namespace {

constexpr ImVec4 COLOR_LINKER_HOVERED = palette_color(0x505050FF);
constexpr ImVec4 COLOR_LINKER_ACTIVE = palette_color(0x606060FF);
constexpr ImVec4 COLOR_LINKER_BUTTON = palette_color(0x25252AFF);

// The label of a row, its right edge at the labels' edge, and the field after it on the same line.
void build_row_label(const TranslatableText& text, float label_edge) {
    const std::string label = translate(text);
    // The label starts its own width left of the edge: with the edge at 180 and a text 50 wide it
    // starts at x = 130. The width is measured in the font the caller has pushed.
    igSetCursorPosX(label_edge - igCalcTextSize(label.c_str()).x);
    igText("%s", label.c_str());
    igSameLine(0.0f, -1.0f);
}

template <size_t N>
void build_text_row(const TranslatableText& label, const TranslatableText& hint, const char* id,
                    TextBuffer<N>& buffer, float label_edge, double scale) {
    const float s = static_cast<float>(scale);
    auto font = scoped_font(font_regular, 0.9, scale);
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 10.0f * s);
    igPushStyleVar_Float(ImGuiStyleVar_FrameBorderSize, s);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, ImVec2{10.0f, 0.0f} * s);
    igPushStyleColor_Vec4(ImGuiCol_FrameBg, COLOR_POPUP_INPUT_BG);
    auto pop_vars = popping_style_vars(3);
    auto pop_colors = popping_style_colors(1);
    build_row_label(label, label_edge);
    igInputTextEx(id, translate(hint).c_str(), buffer.data(), int32_t(buffer.capacity()), {INPUT_WIDTH * s, 0.0f},
                  0);
}

void build_size_row(AssemblerWatcheeLinkerData& data, float label_edge, double scale) {
    const float s = static_cast<float>(scale);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, ImVec2{10.0f, 0.0f} * s);
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 5.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, ImVec2{10.0f, 0.0f} * s);
    igPushStyleVar_Float(ImGuiStyleVar_FrameBorderSize, s);
    auto pop_vars = popping_style_vars(4);
    igPushStyleColor_Vec4(ImGuiCol_FrameBg, COLOR_POPUP_INPUT_BG);
    igPushStyleColor_Vec4(ImGuiCol_FrameBgHovered, COLOR_LINKER_HOVERED);
    igPushStyleColor_Vec4(ImGuiCol_FrameBgActive, COLOR_LINKER_ACTIVE);
    // In ImGuiCol_ both Button and Header are followed by their hovered and active colours, which
    // first + 1 and first + 2 rely on.
    for (ImGuiCol_ first : {ImGuiCol_Button, ImGuiCol_Header}) {
        igPushStyleColor_Vec4(first, COLOR_LINKER_BUTTON);
        igPushStyleColor_Vec4(first + 1, COLOR_LINKER_HOVERED);
        igPushStyleColor_Vec4(first + 2, COLOR_LINKER_ACTIVE);
    }
    igPushStyleColor_Vec4(ImGuiCol_CheckMark, COLOR_TEXT_NORMAL);
    // Three frame colours, two groups of three and the check mark make the 10.
    auto pop_colors = popping_style_colors(10);
    auto font = scoped_font(font_regular, 0.9, scale);
    build_row_label(TEXT_SIZE, label_edge);
    // An index outside the table, a negative one included, shows the first row; the data itself is
    // left as it is.
    const size_t shown = data.size_index >= 0 && size_t(data.size_index) < OPTIONS.size() ? size_t(data.size_index) : 0;
    igSetNextItemWidth(INPUT_WIDTH * s);
    if (!igBeginCombo(SIZE_COMBO, OPTIONS[shown].label, 0)) return;
    // igEndCombo may run only after igBeginCombo returned true, so the guard is made past the
    // early return. The guards below it unwind first, which pops the list's font and spacing
    // inside the combo.
    ScopeExit end_combo{[] { igEndCombo(); }};
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {10.0f * s, 5.0f * s});
    auto pop_spacing = popping_style_vars(1);
    auto list_font = scoped_font(font_regular, 0.7, scale);
    for (size_t row = 0; row < OPTIONS.size(); ++row) {
        if (igSelectable_Bool(OPTIONS[row].label, row == shown, 0, {0.0f, 0.0f})) {
            select_size(data, int64_t(row));
            break;
        }
    }
}

}  // namespace

void select_size(AssemblerWatcheeLinkerData& data, int64_t index) {
    // Index 2 stores 2 and 32 bits; index 4 leaves both fields as they were.
    if (index < 0 || size_t(index) >= OPTIONS.size()) return;
    data.size_index = index;
    data.word_size = bits(OPTIONS[size_t(index)].bits);
}

void on_open(PresenterContext&, PopupArgs<AssemblerWatcheeLinkerData>&) {
    if (!igIsPopupOpen_Str(POPUP_ID, 0)) igOpenPopup_Str(POPUP_ID, 0);
}

void build(ModelContext&, PresenterContext&, PopupArgs<AssemblerWatcheeLinkerData>& args) {
    build_modal(args, POPUP_ID, [&] {
        AssemblerWatcheeLinkerData& data = args.popup.data;
        build_title(translate(TEXT_TITLE), args.scale);
        // igGetWindowWidth reads the current window, so this has to run inside the modal.
        const float label_edge = LABEL_EDGE * igGetWindowWidth();
        build_text_row(TEXT_COUNT, TEXT_COUNT_HINT, COUNT_FIELD, data.count, label_edge, args.scale);
        build_size_row(data, label_edge, args.scale);
        build_text_row(TEXT_PREFIX, TEXT_PREFIX_HINT, PREFIX_FIELD, data.name_prefix, label_edge, args.scale);
        if (build_ok_button(args.scale)) {
            data.confirmed = true;
            args.popup.is_open = false;
        }
    });
}

void on_close(PresenterContext&) {}

}  // namespace korvella::assembler_watchee_linker
