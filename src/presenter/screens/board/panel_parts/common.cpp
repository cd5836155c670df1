/*
 * Supplies the panels with small pieces computed from a component kind: truth table columns as
 * functions of a row index, and a cost line as ready text. The cost line is meant to pass through
 * two calls, `get_stat_width` to settle a column's width and `build_stats` to draw it centred
 * there, and both must use the same font and scale. Text is measured while its font is pushed,
 * since ImGui measures with the current one.
 */
#include "presenter/screens/board/panel_parts/common.hpp"

#include "model/board/custom_prototype_list.hpp"
#include "model/board/scores.hpp"
#include "model/core/model_state.hpp"
#include "model/store/display_format.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/board/queries/cycle_controls.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/panel_parts/board_pictures.hpp"

namespace korvella {

namespace {

constexpr const char* STATS_SEPARATOR = "  ";

// In these functions bit 0 of the row index is input 0 and bit 1 is input 1. The higher bits of a
// result carry no meaning, so callers mask with 1: `demo_not(0)` is all ones and shows as 1.
uint64_t demo_input(uint64_t x) { return x; }
uint64_t demo_input_1(uint64_t x) { return x >> 1; }
uint64_t demo_not(uint64_t x) { return ~x; }
uint64_t demo_and(uint64_t x) { return x & (x >> 1); }
uint64_t demo_or(uint64_t x) { return x | (x >> 1); }
uint64_t demo_xor(uint64_t x) { return x ^ (x >> 1); }
// Row 3 has both inputs set: 3 & 1 is 1, and its complement ends in 0. The other rows end in 1.
uint64_t demo_nand(uint64_t x) { return ~(x & (x >> 1)); }
uint64_t demo_nor(uint64_t x) { return ~(x | (x >> 1)); }
// The complement binds to the first x alone, which equals inverting the whole XOR. Row 3 ends in 0
// ^ 1 = 1, row 1 in 0 ^ 0 = 0.
uint64_t demo_xnor(uint64_t x) { return ~x ^ (x >> 1); }

struct TwoInputGate {
    ComponentKind kind = com_none;
    uint64_t (*output)(uint64_t row) = nullptr;
};
constexpr TwoInputGate TWO_INPUT_GATES[] = {{com_and_bit, demo_and}, {com_or_bit, demo_or},
                                            {com_xor_bit, demo_xor}, {com_nand_bit, demo_nand},
                                            {com_nor_bit, demo_nor}, {com_xnor_bit, demo_xnor}};

// The memory kinds' cost grows with their size, which the menu cannot know: formulas over the word BYTES.
constexpr const char* TIMES_SIGN = "\xC3\x97";  // U+00D7
std::string memory_gate_part(const std::string& bytes) { return "(" + bytes + TIMES_SIGN + "50)"; }
std::string memory_delay_part(const std::string& bytes) { return "(6 + log2(log2(" + bytes + ")))"; }

}  // namespace

std::vector<GateDemoColumn> gate_demo_columns(ComponentKind kind) {
    // NOT is the one gate with two columns instead of three; the tooltip derives the number of
    // input combinations from that count.
    if (kind == com_not_bit) return {{TEXT_DEMO_INPUT, demo_input}, {TEXT_DEMO_OUTPUT, demo_not}};
    for (const TwoInputGate& gate : TWO_INPUT_GATES) {
        if (gate.kind != kind) continue;
        return {{TEXT_DEMO_INPUT_0, demo_input}, {TEXT_DEMO_INPUT_1, demo_input_1}, {TEXT_DEMO_OUTPUT, gate.output}};
    }
    return {};
}

void draw_io_state_icon(const IoStateUv& row, uint64_t bit, ImVec2 size) {
    // The mask keeps the index within the row's two rectangles, whatever the higher bits hold.
    const UvRect& uv = row[bit & 1];
    draw_board_picture(board_picture(IO_STATE_TEXTURE), size, {uv[0], uv[1]}, {uv[2], uv[3]}, igColor(0xFFFFFFFF),
                       0x00000000);
}

void push_font_at(FontFile font, double k) {
    igPushFont(font);
    // Dividing cancels the scale the font already carries: k = 1.5 with a premultiplied scale of 2
    // pushes 0.75.
    igPushFontScale(k / igGetFontPremultipliedScale(font));
}

void pop_font_at() {
    igPopFontScale();
    igPopFont();
}

ImVec2 text_size_at(FontFile font, double k, const std::string& text) {
    push_font_at(font, k);
    const ImVec2 size = igCalcTextSize(text.c_str());
    pop_font_at();
    return size;
}

std::string get_stat_text(ComponentKind kind) {
    if (!is_score_available(loaded_level)) return "";
    Component component{};
    component.kind = kind;
    // get_cost takes a component, so one is filled in with just the kind and a fixed word size of
    // 8 bits.
    component.computed_word_size = bits(8);
    std::string gate{};
    std::string delay{};
    if (kind == com_load_port || kind == com_store_port || kind == com_ram) {
        const std::string bytes = translate(TEXT_STAT_BYTES);
        gate = memory_gate_part(bytes);
        // A store port shows a plain zero delay; the load port and the RAM show the formula.
        delay = kind == com_store_port ? "0" : memory_delay_part(bytes);
    } else {
        const Cost cost = get_cost(component);
        gate = localize_number(cost.gate);
        delay = localize_number(cost.delay);
    }
    return get_gate_string(std::string_view{gate}) + STATS_SEPARATOR + get_delay_string(std::string_view{delay});
}

std::string get_stat_text(uint64_t custom_id) {
    if (!is_score_available(loaded_level)) return "";
    // A custom component's totals are read from its prototype, not computed here.
    const Prototype prototype = get_custom_prototype(static_cast<int64_t>(custom_id));
    return get_gate_string(prototype.custom_gate_total) + STATS_SEPARATOR + get_delay_string(prototype.custom_delay);
}

float get_stat_width(const std::string& text, double s) {
    igPushStyleColor_Vec4(ImGuiCol_Text, igColor(STATS_TEXT_COLOR));
    // The same font and 0.75 scale as in `build_stats`; change both together, or the line no
    // longer fits the width reserved for it. Empty text measures 0.
    const float width = text_size_at(font_bold, 0.75 * s, text).x;
    igPopStyleColor();
    return width;
}

void build_stats(const std::string& text, double width, double s) {
    if (text.empty()) return;
    igPushStyleColor_Vec4(ImGuiCol_Text, igColor(STATS_TEXT_COLOR));
    igSetCursorPosY(igGetCursorPosY() + float(5.0 * s));
    push_font_at(font_bold, 0.75 * s);
    const float w = igCalcTextSize(text.c_str()).x;
    // The 20 s are the margins of 10 s on both sides. With s = 1, width = 200 and w = 80 the text
    // starts at 70, so its middle is at 110, that of a column from 10 to 210.
    igSetCursorPosX(float(0.5 * (20.0 * s + width - w)));
    igTextUnformatted(text.c_str());
    pop_font_at();
    igPopStyleColor();
}

}  // namespace korvella
