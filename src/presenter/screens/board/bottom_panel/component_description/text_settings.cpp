/*
 * Draws the single text field through which four component kinds edit their custom_string, and
 * keeps what is derived from that text in step. On an edit the shared string row stores the text
 * in the board's component, then the callback here evaluates or tidies it and asks for an update.
 * The kind comes from the frame's copy, the text being typed from the panel state's buffer.
 */
#include "presenter/screens/board/bottom_panel/component_description/text_settings.hpp"

#include <algorithm>
#include <string>

#include "model/board/component_cells.hpp"
#include "model/core/model_state.hpp"
#include "model/game/utilities/component_names.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/gui/strings.hpp"
#include "presenter/screens/board/bottom_panel/component_description/component_preview.hpp"
#include "presenter/screens/board/bottom_panel/component_description/setting_rows.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella {

namespace {

constexpr double TEXT_INPUT_SHARE = 0.138;
constexpr double SHIFT_NOTE_SCALE = 0.9;
constexpr float WRONG_FRAME_THICKNESS = 2.0f;

struct TextRow {
    const char* name = "";
    const TranslatableText* legend = nullptr;
    const char* hint = "";
};

// The default serves com_halt, because build_text_settings has already turned away the kinds
// without a text. A new text kind needs a case here and a place in that check.
TextRow text_row(ComponentKind kind) {
    switch (kind) {
    case com_constant: return {"Constant", &TEXT_CONSTANT, "0"};
    case com_static_indexer: return {"Shift", &TEXT_SHIFT, "0"};
    case com_static_eval: return {"Expression", &TEXT_EXPRESSION, "A + B * 2"};
    default: return {"Halt message", &TEXT_HALT_MESSAGE, ""};
    }
}

bool is_valued_kind(ComponentKind kind) { return kind == com_constant || kind == com_static_indexer; }

// An empty text is blank as well, since all_of holds over no characters.
bool is_blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// A text that gives no value stores 0: the row says so by its frame. An empty one is the hint's 0.
void frame_wrong_value(const std::string& text, double s) {
    if (is_blank(text) || try_evaluate(text).has_value()) return;
    // The rectangle is that of the last item drawn, so this must run right after the input row,
    // before another widget takes its place.
    ImDrawList_AddRect(igGetWindowDrawList(), igGetItemRectMin(), igGetItemRectMax(),
                       color_to_uint32(COLOR_UI_BG_WRONG), 5.0f * float(s), 0, WRONG_FRAME_THICKNESS * float(s));
}

void write_back(ModelContext& model_ctx, PresenterContext& presenter, const ComponentPanel& state, ComponentKind kind) {
    Component& component = component_slot(model_ctx.schematic, state.index);
    if (is_valued_kind(kind)) {
        // custom_string already holds the edit, because the row stores it before calling back.
        set_setting(model_ctx, 0, state.index, evaluate(component.custom_string));
    } else if (kind == com_static_eval) {
        // Each line break becomes one space, so "A +\nB" is stored as "A + B" with its length
        // unchanged. This touches the board's text only, not the panel's buffer.
        std::replace(component.custom_string.begin(), component.custom_string.end(), '\n', ' ');
    }
    upgrade(presenter.update_state, UpdateRequest::RequestPreorder);
}

void build_shift_note(const PanelFrame& frame) {
    push_font_at(font_regular, SHIFT_NOTE_SCALE * frame.s);
    const std::string note = translate(TEXT_SHIFT_NOTE);
    igSetCursorPos({float(frame.X), float(setting_row_y(-1, frame.H))});
    igTextUnformatted(note.c_str());
    pop_font_at();
}

}  // namespace

void build_text_settings(ModelContext& model_ctx, PresenterContext& presenter, ComponentPanel& state,
                         const PanelFrame& frame) {
    const ComponentKind kind = frame.component.kind;
    if (!is_valued_kind(kind) && kind != com_static_eval && kind != com_halt) return;
    // Drawn before the row's y is set, so the row's place does not depend on where the preview
    // leaves the cursor.
    if (kind == com_static_eval) build_component_preview(frame);
    // In developer mode row 0 holds the "Immutable" check box.
    igSetCursorPosY(float(setting_row_y(dev_mode ? -1 : 0, frame.H)));
    const TextRow row = text_row(kind);
    build_string_setting_row(model_ctx, state, frame, row.name, *row.legend, {0, row.hint}, frame.X,
                             TEXT_INPUT_SHARE * frame.W, [&] { write_back(model_ctx, presenter, state, kind); });
    // The buffer may be dereferenced here only because the row above makes it when it is missing.
    if (is_valued_kind(kind)) frame_wrong_value(text_of(*state.setting_buffer), frame.s);
    if (kind == com_static_indexer) build_shift_note(frame);
}

}  // namespace korvella
