/*
 * Builds the truth tables as strings of cells and draws them with one column marked.
 * demo_table_rows is the single source: a kind has a table exactly when it returns rows, and
 * demo_rows turns those rows into translated, marked-up text. demo_index reads the simulation and
 * yields a column number, which demo_table takes together with the rows. The order of a kind's
 * input rows and the bit order used by demo_index must therefore agree, or the wrong column lights
 * up.
 */
#include "presenter/screens/board/bottom_panel/component_description/demo_tables.hpp"

#include <algorithm>
#include <optional>

#include "model/core/allocation.hpp"
#include "model/core/translations.hpp"
#include "model/simulation/host/controller.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"

namespace korvella {

namespace {

constexpr double TABLE_TEXT_SCALE = 1.5;
constexpr double NO_WRAP = 1'000'000.0;
constexpr float CELL_PADDING_X = 10.0f;
constexpr float CELL_PADDING_Y = 5.0f;
constexpr float HIGHLIGHT_ROUNDING = 10.0f;
constexpr int32_t CELL_WINDOW_FLAGS =
    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMouseInputs;

// One row of a table: its label and its cells, one letter each: F false, T true, Z not driven.
struct DemoRow {
    TranslatableText label{};
    const char* cells = "";
};

// Input rows of the two- and three-input gates: input i's bit over the combinations.
constexpr const char* INPUT_0_OF_2 = "FTFT";
constexpr const char* INPUT_1_OF_2 = "FFTT";
// Read downwards, a column spells its own number with input 0 as the lowest bit: column 5 is T, F,
// T, which is 1 + 4.
constexpr const char* INPUT_0_OF_3 = "FTFTFTFT";
constexpr const char* INPUT_1_OF_3 = "FFTTFFTT";
constexpr const char* INPUT_2_OF_3 = "FFFFTTTT";

// The output string needs one letter per input combination, four here, in the same column order as
// the input rows.
std::vector<DemoRow> two_input_gate(int64_t input_0, int64_t input_1, int64_t output, const char* cells) {
    return {{{input_0, "Input 0"}, INPUT_0_OF_2}, {{input_1, "Input 1"}, INPUT_1_OF_2}, {{output, "Output"}, cells}};
}

std::vector<DemoRow> three_input_gate(int64_t input_0, int64_t input_1, int64_t input_2, int64_t output,
                                      const char* cells) {
    return {{{input_0, "Input 0"}, INPUT_0_OF_3},
            {{input_1, "Input 1"}, INPUT_1_OF_3},
            {{input_2, "Input 2"}, INPUT_2_OF_3},
            {{output, "Output"}, cells}};
}

std::vector<DemoRow> demo_table_rows(ComponentKind kind) {
    switch (kind) {
    case com_not_bit: return {{{3133739848783424235, "Input"}, "FT"}, {{3133777252050278971, "Output"}, "TF"}};
    case com_and_bit: return two_input_gate(3133776120552154698, 3133710634456248075, 3133765254105186908, "FFFT");
    case com_and_3_bit:
        return three_input_gate(3133761114700325299, 3133745584048068675, 3133736741466396909, 3133755717355371460,
                                "FFFFFFFT");
    case com_nand_bit: return two_input_gate(3133782521178851608, 3133785815999713437, 3133759987930153159, "TTTF");
    case com_or_bit: return two_input_gate(3133778475032277779, 3133710967837475411, 3133790286330794518, "FTTT");
    case com_or_3_bit:
        return three_input_gate(3133731208530565026, 3133750011261574308, 3133749848147518867, 3133752764622766005,
                                "FTTTTTTT");
    case com_nor_bit: return two_input_gate(3133732492998000365, 3133727295540163510, 3133756555605872372, "TFFF");
    case com_xor_bit: return two_input_gate(3133758366024847549, 3133734792822299047, 3133750488075986026, "FTTF");
    case com_xnor_bit: return two_input_gate(3133788655619989708, 3133776125262162505, 3133765186041856822, "TFFT");
    // Enable is the high bit of the column number, so the first two columns, where it is F, show
    // an output that is not driven. demo_index reverses the switch's inputs to match this row
    // order.
    case com_switch_bit:
        return {{{3133716406822661708, "Input"}, INPUT_0_OF_2},
                {{3133776078010638637, "Enable"}, INPUT_1_OF_2},
                {{3133718430168550669, "Result"}, "ZZFT"}};
    case com_decoder_1:
        return {{{3133714527438551030, "Input"}, "FT"},
                {{3133712806857886815, "Bit 0"}, "TF"},
                {{3133712673774208656, "Bit 1"}, "FT"}};
    // An empty list is what has_demo_table takes as "no table".
    default: return {};
    }
}

std::string cell_markup(char cell) {
    switch (cell) {
    case 'T': return "[T]";
    case 'Z': return "[Z]";
    default: return "[F]";
    }
}

// The input's word, or nothing when it is not driven. A value without slots of its own reads nothing: its
// index is a reserved place of the state area.
std::optional<uint64_t> driven_word(const ValueStructure& input) {
    // A replay index, when there is one, takes precedence over the ordinary index in deciding
    // whether the input has slots.
    const Allocation& allocation = input.replay_index == NO_ALLOC ? input.index : input.replay_index;
    if (allocation == NO_ALLOC || allocation.size.amount <= 0) return std::nullopt;
    const PinValue pin = get_sim_state(input);
    if (pin.is_z) return std::nullopt;
    return pin.value;
}

MarkupStyle cell_style() { return MarkupStyle{}; }

}  // namespace

bool has_demo_table(ComponentKind kind) { return !demo_table_rows(kind).empty(); }

// Column 0 is the label, so a row has one cell more than its string has letters.
DemoRows demo_rows(ComponentKind kind) {
    DemoRows rows{};
    for (const DemoRow& row : demo_table_rows(kind)) {
        std::vector<std::string> cells{translate(row.label)};
        for (const char* cell = row.cells; *cell != '\0'; ++cell) cells.push_back(cell_markup(*cell));
        rows.push_back(std::move(cells));
    }
    return rows;
}

uint64_t demo_index(const Component& component) {
    switch (component.kind) {
    case com_decoder_1: return component.inputs.empty() ? 0 : get_index_from_input(component.inputs.front());
    // The component's last input becomes bit 0. With a first input of 1 and a last input of 0 the
    // index is 2, the column whose result is F.
    case com_switch_bit: {
        std::vector<ValueStructure> reversed(component.inputs.rbegin(), component.inputs.rend());
        return get_index_from_binary_inputs(reversed);
    }
    default: return get_index_from_binary_inputs(component.inputs);
    }
}

// Only bit 0 of each word counts, so a wider value cannot spill into its neighbours' bits. Inputs
// holding 1, 0, 1 give 1 | 4 = 5. The remainder by 64 keeps the shift below the word's width, as a
// shift by 64 would be undefined.
uint64_t get_index_from_binary_inputs(const std::vector<ValueStructure>& inputs) {
    uint64_t index = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        const std::optional<uint64_t> word = driven_word(inputs[i]);
        if (word.has_value()) index |= (*word & 1) << (i % 64);
    }
    return index;
}

uint64_t get_index_from_input(const ValueStructure& input) { return driven_word(input).value_or(0); }

void demo_table(uint64_t index, const DemoRows& rows, double H, ImVec2 D, double s) {
    // The layout below reads widths[1], so a table needs at least one value column besides the
    // labels.
    if (rows.empty() || rows.front().size() < 2) return;
    const double k = TABLE_TEXT_SCALE * s;
    const float px = CELL_PADDING_X * float(s);
    const float py = CELL_PADDING_Y * float(s);
    const size_t columns = rows.front().size();
    std::vector<float> widths(columns, 0.0f);
    float h = 0.0f;
    // A first pass only measures: each column takes its widest cell, and the rows share the height
    // of the tallest cell. Nothing can be placed before this is complete, because the table's
    // corner depends on the totals.
    for (size_t r = 0; r < rows.size(); ++r) {
        igPushID_Int(int32_t(r));
        for (size_t c = 0; c < columns && c < rows[r].size(); ++c) {
            igPushID_Int(int32_t(c));
            const ImVec2 size = get_markup_size_inline(NO_WRAP, to_markup_text(rows[r][c]), k, cell_style()).size;
            widths[c] = std::max(widths[c], size.x);
            h = std::max(h, size.y);
            igPopID();
        }
        igPopID();
    }
    // The label column counts twice, so the value columns, not the whole table, are centred.
    float table_width = widths[0] + 2.0f * px * float(columns + 1);
    for (float w : widths) table_width += w;
    const float row_height = 2.0f * py + h;
    const float table_height = float(rows.size()) * row_height;
    // With s = 1, a label 60 wide and four values 20 wide, the counted width is 320. In a panel
    // 800 wide the table starts at 240, and its value columns run from 320 to 480, centred on 400.
    const ImVec2 p{(D.x - table_width) / 2.0f, (float(1.1 * H) - table_height) / 2.0f};
    igSetCursorPos(p);
    const ImVec2 o = igGetCursorScreenPos();

    // Every value column as wide as the first: their cells are single symbols.
    const float x = o.x + 2.0f * px + widths[0] + float(index) * (2.0f * px + widths[1]);
    // The bar goes into the parent's draw list, which is rendered before its child windows, and
    // the cells have no background, so their text stays readable on top.
    ImDrawList_AddRectFilled(igGetWindowDrawList(), {x, o.y}, {x + 2.0f * px + widths[1], o.y + table_height},
                             igPackedColor32(DEMO_HIGHLIGHT_COLOR), HIGHLIGHT_ROUNDING * float(s), 0);

    for (size_t r = 0; r < rows.size(); ++r) {
        // The row and column ids keep the "##Text" children apart; without them all cells would
        // name the same child window.
        igPushID_Int(int32_t(r));
        ImVec2 c{p.x, p.y + float(r) * row_height};
        for (size_t j = 0; j < columns && j < rows[r].size(); ++j) {
            igPushID_Int(int32_t(j));
            igSetCursorPos(c + ImVec2{px, py});
            // The child has exactly the measured size, which gives the alignment tags a width to
            // work in. In the label column that lines the right edges up.
            igBeginChild_Str("##Text", {widths[j], h}, ImGuiChildFlags_None, CELL_WINDOW_FLAGS);
            const std::string text =
                j == 0 ? "[right]" + rows[r][j] + "[/right]" : "[center]" + rows[r][j] + "[/center]";
            build_markup_inline(to_markup_text(text), k, cell_style(), igGetWindowWidth());
            // igEndChild is due whatever igBeginChild returned, so its result is not tested.
            igEndChild();
            c.x += 2.0f * px + widths[j];
            igPopID();
        }
        igPopID();
    }
}

}  // namespace korvella
