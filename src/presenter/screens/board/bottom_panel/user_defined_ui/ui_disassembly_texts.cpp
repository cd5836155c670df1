/*
 * Draws a machine word as text in three layouts, resolving every position, colour, font and size
 * through the panel form, so the same element works on a level and on a solution page. Each
 * builder pushes the element's font before measuring anything and pops it on every way out. The
 * boxed layouts either show a default text and stop, or fetch the disassembly, measure it as
 * markup and draw it in child windows that grow with their content.
 */
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_disassembly_texts.hpp"

#include <algorithm>

#include "model/simulation/worker/build_requests.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella {

namespace {

// A box that follows its content's height.
constexpr int32_t DISASSEMBLY_CHILD_FLAGS = ImGuiChildFlags_AutoResizeY | ImGuiChildFlags_AlwaysAutoResize;
// The description kind's instruction row never wraps.
constexpr float DISASSEMBLY_UNWRAPPED_WIDTH = 1000000.0f;

// The font and the text size every kind starts with; popped with pop_font_at.
double push_disassembly_font(const UiFrame& frame, const UiShared<UiFont>& font, const UiShared<uint32_t>& size) {
    const FontFile file = sim_ui_get_font(frame.form, font);
    const double text_size = sim_ui_get_font_size(frame.form, size) * frame.scale;
    // The scaled size is both pushed and returned, because the markup functions take the size as
    // an argument, and plain text relies on the pushed font.
    push_font_at(file, text_size);
    return text_size;
}

// Markup text is made bold by wrapping it with ui_bold, so the boxed kinds need this answer
// besides the pushed font.
bool is_bold(const UiFrame& frame, const UiShared<UiFont>& font) {
    return sim_ui_get_font(frame.form, font) == font_bold;
}

void show_default_text(ImVec2 p, uint32_t color, const std::string& text) {
    // p is the text's centre, hence the step back by half its size. The false argument measures
    // characters after "##" as well, and -1 turns wrapping off.
    const ImVec2 size = igCalcTextSize(text.c_str(), text.c_str() + text.size(), false, -1.0f);
    igSetCursorPos(p - size / 2.0f);
    draw_ui_plain_text(igColor(color), text);
}

// The centre line's point: the panel's middle across, the element's own y.
ImVec2 centred_position(const UiFrame& frame, const UiShared<Point>& position) {
    const ImVec2 p = sim_ui_get_pos(frame.form, position, frame.panel_height, frame.display, frame.scale);
    return {frame.display.x / 2.0f, p.y};
}

}  // namespace

// A solution page shows the default even when it is empty. In the other form an empty default
// never shows: at cycle -1 such an element goes on to its disassembly, and from cycle 0 on every
// element does.
bool shows_default_text(const UiFrame& frame, const std::string& default_text) {
    if (frame.form == UiPanelForm::solution_pages) return true;
    return !default_text.empty() && sim_get_cycle() == -1;
}

void build_ui_disassembly_text(const UiFrame& frame, const IsaSpec& spec, const UiDisassemblyText& element) {
    ImVec2 p = centred_position(frame, element.position);
    const bool bold = is_bold(frame, element.font);
    const double size = push_disassembly_font(frame, element.font, element.size);
    const uint32_t color = sim_ui_get_uint(frame.form, element.color);
    if (shows_default_text(frame, element.default_text)) {
        show_default_text(p, color, element.default_text);
        // This early way out needs its own pop to balance the font pushed above.
        pop_font_at();
        return;
    }
    const float w = float(sim_ui_get_uint(frame.form, element.width)) * float(frame.scale);
    // From the centre line to the box's left edge: with a panel 1000 wide and w = 400, x goes from
    // 500 to 300.
    p.x -= w / 2.0f;
    std::string text = get_disassembly(frame.form, element.instruction, spec).instruction;
    if (bold) text = ui_bold(text);
    const MarkupText markup = to_markup_text("[center]" + text + "[/center]", frame.folder);
    // Measured at the same width and size as it is drawn, so the element's y falls on the middle
    // of the text; a height of 40 puts the top 20 above it.
    p.y -= get_markup_size_inline(w, markup, size, ui_markup_style(UI_MEASURE_COLOR)).size.y / 2.0f;
    igSetCursorPos(p);
    // The zero height leaves the box to the auto-resize flags. igEndChild is called whatever
    // igBeginChild returns, as ImGui requires.
    igBeginChild_Str("##Text0", {w, 0.0f}, DISASSEMBLY_CHILD_FLAGS, UI_TEXT_WINDOW_FLAGS);
    build_markup_inline(markup, size, ui_markup_style(color), igGetWindowWidth());
    igEndChild();
    pop_font_at();
}

// The position is the seam between two columns: the address ends at its x and the instruction
// starts there, with the headers one line above. For p = (300, 100), a line of 20 and an address
// 50 wide, the address starts at (250, 100) and the "Instruction" header at (300, 80). This kind
// has no default text.
void build_ui_disassembly_text_address(const UiFrame& frame, const IsaSpec& spec,
                                       const UiDisassemblyTextAddress& element) {
    const ImVec2 p = sim_ui_get_pos(frame.form, element.position, frame.panel_height, frame.display, frame.scale);
    const UiDisassembly words = get_disassembly(frame.form, element.instruction, spec);
    push_disassembly_font(frame, element.font, element.size);
    const ImVec4 ca = igColor(sim_ui_get_uint(frame.form, element.color_address));
    const ImVec4 ci = igColor(sim_ui_get_uint(frame.form, element.color_instruction));
    const float line = igGetTextLineHeightWithSpacing();
    const std::string address_label = translate(TEXT_UI_ADDRESS) + ": ";
    // Moving left by the text's own width right-aligns it against the seam, so the address and its
    // header end at the same x.
    igSetCursorPos(p - ImVec2{ui_text_width(address_label), line});
    draw_ui_plain_text(ca, address_label);
    igSetCursorPos(p - ImVec2{0.0f, line});
    draw_ui_plain_text(ci, translate(TEXT_UI_INSTRUCTION));
    igSetCursorPos(p - ImVec2{ui_text_width(words.address), 0.0f});
    draw_ui_plain_text(ca, words.address);
    igSetCursorPos(p);
    draw_ui_plain_text(ci, words.instruction);
    pop_font_at();
}

// Two labelled rows, the instruction one line above the element's y and the description on it.
// Thus the description can grow downwards without moving the instruction.
void build_ui_disassembly_text_description(const UiFrame& frame, const IsaSpec& spec,
                                           const UiDisassemblyTextDescription& element) {
    ImVec2 p = centred_position(frame, element.position);
    const bool bold = is_bold(frame, element.font);
    const double size = push_disassembly_font(frame, element.font, element.size);
    const uint32_t ci = sim_ui_get_uint(frame.form, element.color_instruction);
    const uint32_t cd = sim_ui_get_uint(frame.form, element.color_description);
    const ImVec4 ch = igColor(sim_ui_get_uint(frame.form, element.color_row_header));
    if (shows_default_text(frame, element.default_text)) {
        show_default_text(p, cd, element.default_text);
        pop_font_at();
        return;
    }
    const float w = float(sim_ui_get_uint(frame.form, element.width)) * float(frame.scale);
    const float line = igGetTextLineHeightWithSpacing();
    p.x -= w / 2.0f;
    const std::string instruction_label = translate(TEXT_UI_INSTRUCTION_ROW) + ": ";
    const std::string description_label = translate(TEXT_UI_DESCRIPTION_ROW) + ": ";
    // The wider label sets the column, so both values start at the same x in any language.
    const float hw = std::max(ui_text_width(instruction_label), ui_text_width(description_label));
    igSetCursorPos(p - ImVec2{0.0f, line});
    draw_ui_plain_text(ch, instruction_label);
    igSetCursorPos(p);
    draw_ui_plain_text(ch, description_label);
    const UiDisassembly words = get_disassembly(frame.form, element.instruction, spec);
    const std::string instruction = bold ? ui_bold(words.instruction) : words.instruction;
    const std::string description = bold ? ui_bold(words.description) : words.description;
    p.x += hw;
    igSetCursorPos(p - ImVec2{0.0f, line});
    // The two children need different ids, since they are open in the same id scope.
    igBeginChild_Str("##Text0", {DISASSEMBLY_UNWRAPPED_WIDTH, 0.0f}, DISASSEMBLY_CHILD_FLAGS, UI_TEXT_WINDOW_FLAGS);
    build_markup_inline(to_markup_text(instruction, frame.folder), size, ui_markup_style(ci), igGetWindowWidth());
    igEndChild();
    igSetCursorPos(p);
    // The description gets what the label column leaves of the width: with w = 600 and hw = 120
    // its box is 480 wide.
    igBeginChild_Str("##Text1", {w - hw, 0.0f}, DISASSEMBLY_CHILD_FLAGS, UI_TEXT_WINDOW_FLAGS);
    build_markup(to_markup_text(description, frame.folder), size, ui_markup_style(cd), igGetWindowWidth());
    igEndChild();
    pop_font_at();
}

}  // namespace korvella
