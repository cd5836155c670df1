/*
 * Draws the NAND truth table and handles its clicks, with all state that outlasts a call kept in
 * the caller's progress record: one bit per column for uncovered cells, one per column for the
 * answer, and the try-again flag. The layout is measured first, because both the table's centring
 * and the check area's place depend on its full width. The input rows and the expected answer come
 * from the same gate description, so what is shown and what is judged agree. Clicks write straight
 * into the record, and later steps of the same call already read the new values.
 */
#include "presenter/screens/board/bottom_panel/nand_gate/nand_gate.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "model/campaigns/level_status.hpp"
#include "model/core/model_state.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/levels/current_level_completion.hpp"
#include "presenter/flows/levels/level_flow_outputs.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/bottom_panel/common.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella {

namespace {

constexpr int NAND_COLUMNS = 4;
constexpr uint32_t NAND_LABEL_COLOR = 0xE49F44FF;
constexpr int32_t NAND_TABLE_FLAGS = ImGuiTableFlags_NoSavedSettings | ImGuiTableFlags_NoBordersInBody |
                                     ImGuiTableFlags_SizingStretchProp | ImGuiTableFlags_NoClip;

// The table's measures, found before anything is drawn.
struct NandLayout {
    float pad = 0.0f;
    float cell = 0.0f;
    float label_width = 0.0f;
    float check_width = 0.0f;  // the check area's
    float table_width = 0.0f;
};

// Bit c belongs to column c: with bits 0x05, columns 0 and 2 are uncovered.
bool is_uncovered(uint8_t bits, int c) { return ((bits >> c) & 1) != 0; }

// Each text is measured with the font and size it is later drawn in, so a translated label of any
// length fits its column.
NandLayout measure_nand_table(double s) {
    NandLayout layout{.pad = float(10.0 * s), .cell = float(45.0 * s)};
    const std::vector<GateDemoColumn> rows = gate_demo_columns(com_nand_bit);
    layout.label_width = text_size_at(font_bold, 1.4 * s, translate(TEXT_DEMO_OUTPUT)).x;
    for (const GateDemoColumn& row : rows) {
        layout.label_width = std::max(layout.label_width, text_size_at(font_regular, 1.4 * s, translate(row.label)).x);
    }
    // Takes the wider of the two texts, so the area keeps its width when "Check" and "Try again!"
    // change places.
    layout.check_width =
        2.0f * layout.pad + std::max(text_size_at(font_regular, 1.4 * s, translate(TEXT_NAND_CHECK)).x,
                                     text_size_at(font_regular, 1.4 * s, translate(TEXT_NAND_TRY_AGAIN)).x);
    // Padding counts on both sides of the six columns given to igBeginTable. At s = 1 this is 6 *
    // 2 * 10 + 4 * 45 = 300 plus the label width.
    layout.table_width = 6.0f * 2.0f * layout.pad + NAND_COLUMNS * layout.cell + layout.label_width;
    return layout;
}

void draw_nand_row_label(const std::string& label) {
    // Right-aligns the label: the cursor moves by whatever width the cell has left after the text.
    // The width is taken in the current font, so the caller must push its font first.
    igSetCursorPosX(igGetCursorPosX() + igGetContentRegionAvail().x - igCalcTextSize(label.c_str()).x);
    igTextUnformatted(label.c_str());
}

// The two input rows: labels in orange, then each column's input bit, set at the cell's right edge.
void build_nand_input_rows(const NandLayout& layout, double s) {
    push_font_at(font_regular, 1.4 * s);
    const float picture = 0.92f * layout.cell;
    const std::vector<GateDemoColumn> rows = gate_demo_columns(com_nand_bit);
    // The last entry is the output, which has its own row. Writing r + 1 < size() rather than r <
    // size() - 1 keeps the unsigned arithmetic from wrapping on an empty list.
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
        igTableNextRow();
        igTableNextColumn();
        igPushStyleColor_Vec4(ImGuiCol_Text, igColor(NAND_LABEL_COLOR));
        draw_nand_row_label(translate(rows[r].label));
        igPopStyleColor();
        for (int c = 0; c < NAND_COLUMNS; ++c) {
            igTableNextColumn();
            // At a cell of 45 the picture is 41.4 wide, so it starts 3.6 further right.
            igSetCursorPosX(igGetCursorPosX() + layout.cell - picture);
            draw_io_state_icon(UV_IO_OUT_NORMAL, rows[r].value(uint64_t(c)), {picture, picture});
        }
    }
    pop_font_at();
}

// Lays an invisible button over the cell and paints the state icon at the same place. The flip
// comes before the drawing, so the icon shows the new bit in the same frame.
void build_uncovered_cell(NandGateProgress& record, int c, float cell) {
    const ImVec2 q = igGetCursorPos();
    if (igInvisibleButton("##Bit", {cell, cell})) {
        // XOR touches column c alone: answer 0b0101 with c = 1 becomes 0b0111.
        record.answer = uint8_t(record.answer ^ (1u << c));
        // A flip while some cell is still covered clears the flag, which takes "Try again!" away.
        // With every cell uncovered the flag turns true, but the check area looks at revealed
        // first and draws "Check".
        record.try_again = record.revealed == NAND_ALL_REVEALED;
        level_flow_outputs.play_sound(snd_tick);
    }
    // The item queries refer to the last submitted item, so they must come before anything else is
    // drawn.
    const bool hovered = igIsItemHovered();
    const IoStateUv& row = !hovered ? UV_IO_OUT_NORMAL : igIsItemActive() ? UV_IO_OUT_PRESSED : UV_IO_OUT_HOVERED;
    // The button moved the cursor on; going back puts the icon on top of it.
    igSetCursorPos(q);
    draw_io_state_icon(row, record.answer >> c, {cell, cell});
}

// A press only sets the column's uncovered bit and leaves the answer bit alone, so a cell covered
// again by a wrong check comes back with its former value. The cell turns into a flip button on
// the next frame, since the caller has already chosen which kind to draw.
void build_covered_cell(NandGateProgress& record, int c, double s, float cell) {
    const float fs = float(s);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 25.0f * fs);
    igPushStyleVar_Float(ImGuiStyleVar_FrameBorderSize, 2.0f * fs);
    igPushStyleVar_Vec2(ImGuiStyleVar_ButtonTextAlign, {0.5f, 0.5f});
    const ImVec4 gray = igColor(0x989898FF);
    igPushStyleColor_Vec4(ImGuiCol_Border, igColor(0x565656FF));
    igPushStyleColor_Vec4(ImGuiCol_Button, gray);
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, gray * 1.1f);
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, gray * 1.2f);
    if (igButton("?", {cell, cell})) {
        record.revealed = uint8_t(record.revealed | (1u << c));
        level_flow_outputs.play_sound(snd_tick);
    }
    igPopStyleColor(4);
    igPopStyleVar(4);
}

void build_nand_output_row(NandGateProgress& record, const NandLayout& layout, double s) {
    igTableNextRow();
    igTableNextColumn();
    // The bold font stays pushed for the whole row, so it applies to the "?" buttons too.
    push_font_at(font_bold, 1.4 * s);
    draw_nand_row_label(translate(TEXT_DEMO_OUTPUT));
    for (int c = 0; c < NAND_COLUMNS; ++c) {
        igTableNextColumn();
        // The cells reuse the labels "##Bit" and "?", so the column number is needed to give each
        // one its own ImGui id.
        igPushID_Int(c);
        if (is_uncovered(record.revealed, c)) {
            build_uncovered_cell(record, c, layout.cell);
        } else {
            build_covered_cell(record, c, s, layout.cell);
        }
        igPopID();
    }
    pop_font_at();
}

// A right answer leaves the record as it is. A wrong one covers all cells but keeps the answer
// bits, so the player must uncover the four cells again before the next check.
void check_nand_answer(ModelContext& model_ctx, PresenterContext& presenter, NandGateProgress& record) {
    if (record.answer == nand_expected_answer()) {
        complete_current_level(model_ctx, presenter, !is_complete(loaded_level), false);
        return;
    }
    level_flow_outputs.play_sound(snd_no_instruction);
    record.try_again = true;
    record.revealed = 0;
}

// Right of the table: "Check" once every cell is uncovered, else "Try again!" after a wrong check.
void build_nand_check_area(ModelContext& model_ctx, PresenterContext& presenter, NandGateProgress& record,
                           const NandLayout& layout, double H, float W, double s) {
    // The table starts at (W - table_width) / 2, so this x is its right edge: with W = 1000 and a
    // width of 400 it spans 300 to 700.
    const ImVec2 q{(W + layout.table_width) / 2.0f, float(0.64 * H)};
    if (record.revealed != NAND_ALL_REVEALED) {
        push_font_at(font_regular, 1.4 * s);
        const std::string text = translate(TEXT_NAND_TRY_AGAIN);
        igSetCursorPos(q + ImVec2{(layout.check_width - igCalcTextSize(text.c_str()).x) / 2.0f, 0.0f});
        igTextUnformatted(text.c_str());
        pop_font_at();
        return;
    }
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 10.0f * float(s));
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    push_guide_button_colors();
    // Sets the button's height, which is read from the text line height below; the visible label
    // is drawn separately at 1.4 * s.
    igPushFontScale(1.5 * s / igGetFontPremultipliedScale(font_regular));
    igSetCursorPos(q);
    const bool pressed = igButton("##NextLevel", {layout.check_width, igGetTextLineHeight()});
    igPopFontScale();
    igPopStyleColor(3);
    igPopStyleVar(2);
    // Runs once this function's style and font pushes are undone. After a wrong check "Check" is
    // still drawn in this frame, and "Try again!" follows on the next.
    if (pressed) check_nand_answer(model_ctx, presenter, record);
    push_font_at(font_regular, 1.4 * s);
    const std::string label = translate(TEXT_NAND_CHECK);
    igSetCursorPos(q + ImVec2{(layout.check_width - igCalcTextSize(label.c_str()).x) / 2.0f, 0.0f});
    igTextUnformatted(label.c_str());
    pop_font_at();
}

void build_nand_hint(float W, double s) {
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {0.0f, 0.0f});
    push_font_at(font_regular, 1.2 * s);
    const std::string hint = translate(TEXT_NAND_HINT);
    // Only x is set, so the hint stands at the height where the preceding content left the cursor.
    igSetCursorPosX((W - igCalcTextSize(hint.c_str()).x) * 0.5f);
    igTextUnformatted(hint.c_str());
    pop_font_at();
    igPopStyleVar();
}

}  // namespace

// Packs the gate's output into one bit per column, passing the column number as the input
// combination. NAND gives 1 for columns 0 to 2 and 0 for column 3, so the result is 0b0111. The
// gate list must not be empty, because back() is called on it.
uint8_t nand_expected_answer() {
    const GateDemoColumn output = gate_demo_columns(com_nand_bit).back();
    uint8_t answer = 0;
    for (int c = 0; c < NAND_COLUMNS; ++c) answer = uint8_t(answer | (output.value(uint64_t(c)) & 1) << c);
    return answer;
}

void build_nand_gate_panel(ModelContext& model_ctx, PresenterContext& presenter, NandGateProgress& record, double H,
                           ImVec2 D, double s) {
    const float W = D.x;
    push_font_at(font_regular, 1.3 * s);
    draw_centred_text(translate(TEXT_NAND_TITLE), W, float(H / 20.0));
    pop_font_at();
    const NandLayout layout = measure_nand_table(s);
    igSetCursorPos({(W - layout.table_width) / 2.0f, float(0.2 * H)});
    // The padding must be in place before igBeginTable and equal the pad used in measuring, or the
    // table would not match its computed width.
    igPushStyleVar_Vec2(ImGuiStyleVar_CellPadding, {layout.pad, layout.pad});
    if (igBeginTable("##Table", 6, NAND_TABLE_FLAGS, {layout.table_width, 0.0f}, 0.0f)) {
        igTableSetupColumn("##Label", ImGuiTableColumnFlags_WidthStretch);
        for (int c = 0; c < NAND_COLUMNS; ++c) {
            igTableSetupColumn(("##" + std::to_string(c)).c_str(), ImGuiTableColumnFlags_WidthFixed);
        }
        build_nand_input_rows(layout, s);
        build_nand_output_row(record, layout, s);
        igEndTable();
        // Comes after igEndTable, so the area is placed in the panel and not in a table cell.
        // While the first cells are being uncovered neither condition holds and the area stays
        // empty.
        if (record.revealed == NAND_ALL_REVEALED || record.try_again) {
            build_nand_check_area(model_ctx, presenter, record, layout, H, W, s);
        }
    }
    igPopStyleVar();
    // Read after the check, so the hint returns in the very frame in which a wrong answer covers
    // the cells.
    if (record.revealed == 0) build_nand_hint(W, s);
}

}  // namespace korvella
