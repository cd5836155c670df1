/*
 * Draws the labelled inputs, check boxes and combo boxes of the setting rows, each inside the same
 * bracket: read-only greying, pushed style and font, the widget, then pops in matching counts.
 * Check boxes and the bound text rows write the board's component themselves, while the plain
 * input row and the combo box leave storing to their caller, through a callback or a returned
 * index. Text buffers live in the panel state and are filled once, so that redrawing does not
 * overwrite what the player types. Each check box ends by comparing the frame's copy with the
 * board to notice data that turned mutable or immutable.
 */
#include "presenter/screens/board/bottom_panel/component_description/setting_rows.hpp"

#include <algorithm>

#include "model/board/component_cells.hpp"
#include "model/board/memory_manager.hpp"
#include "model/core/errors.hpp"
#include "model/core/model_state.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/levels/foundry_inputs.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"
#include "presenter/gui/strings.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella {

namespace {

constexpr double ROW_TEXT_SCALE = 0.9;
constexpr float ROW_ROUNDING = 5.0f;
constexpr float ROW_PADDING = 10.0f;  // frame padding across, and the gap between a label and its field
constexpr ImVec4 FRAME_BG = palette_color(0x25252AFF);
constexpr ImVec4 FRAME_BG_HOVERED = palette_color(0x505050FF);
constexpr ImVec4 FRAME_BG_ACTIVE = palette_color(0x606060FF);
constexpr ImVec4 CHECK_MARK = palette_color(0xC0C0C0FF);
constexpr ImVec4 LIST_TEXT = palette_color(0xF0F0F0FF);
constexpr ImVec4 LIST_TEXT_DISABLED = palette_color(0x808080FF);

// Begun when the loaded level is a preview; ended with end_read_only.
bool begin_read_only() {
    const bool read_only = is_read_only_preview();
    if (read_only) igBeginDisabled(true);
    return read_only;
}

// Takes the answer of begin_read_only instead of asking again, so the begin and end calls stay
// paired even if an edit callback changes the loaded level in between.
void end_read_only(bool read_only) {
    if (read_only) igEndDisabled();
}

// Used both to measure and to draw a legend; with different margins the measured height could miss
// a line break that the drawing makes.
MarkupStyle legend_style(double s) {
    MarkupStyle style{};
    style.margin = {float(ROW_PADDING * s), 0.0f};
    return style;
}

// Edits must go through this reference, since frame.component is only a copy.
Component& board_component(ModelContext& model_ctx, const ComponentPanel& state) {
    return component_slot(model_ctx.schematic, state.index);
}

// What differs between the check boxes when drawn: the GUI id, the label, which points at a
// constant, and the update a click asks for.
struct BindingRow {
    const char* id = "";
    const TranslatableText* label = nullptr;
    UpdateRequest request = UpdateRequest::RequestPreorder;
};

// A value outside the enumerators ends in internal_fault rather than in an empty row, whose null
// label the check box would dereference.
BindingRow binding_row(SettingBinding binding) {
    switch (binding) {
    case SettingBinding::immutable: return {"##ck_immutable", &TEXT_IMMUTABLE, UpdateRequest::RequestResetCycle};
    case SettingBinding::mutable_data:
        return {"##ck_mutable_data", &TEXT_MUTABLE_DATA, UpdateRequest::RequestResetCycle};
    case SettingBinding::little_endian:
        return {"##ck_little_endian", &TEXT_LITTLE_ENDIAN, UpdateRequest::RequestPreorder};
    case SettingBinding::keyboard_mode:
        return {"##ck_keyboard_mode", &TEXT_LOCATION_MODE, UpdateRequest::RequestPreorder};
    }
    internal_fault("unknown setting binding " + std::to_string(int(binding)));
}

// A numeric setting counts as ticked when it is not zero: a stored 5 shows a ticked box, and a
// click on it then writes 0.
bool shown_value(SettingBinding binding, const Component& component) {
    switch (binding) {
    case SettingBinding::immutable: return component.is_immutable;
    case SettingBinding::mutable_data: return get_setting(2, component) != 0;
    case SettingBinding::little_endian: return is_little_endian(component);
    case SettingBinding::keyboard_mode: return get_setting(0, component) != 0;
    }
    internal_fault("unknown setting binding " + std::to_string(int(binding)));
}

// Each case must address the same data as its case in shown_value, or a box would show one thing
// and change another. An unknown binding writes nothing here; the check box has already passed
// through the two switches that fault on it.
void write_value(SettingBinding binding, ModelContext& model_ctx, const ComponentPanel& state, bool value) {
    switch (binding) {
    case SettingBinding::immutable: board_component(model_ctx, state).is_immutable = value; return;
    case SettingBinding::mutable_data: set_setting(model_ctx, 2, state.index, value ? 1 : 0); return;
    case SettingBinding::little_endian: board_component(model_ctx, state).buffer_info.is_little_endian = value; return;
    case SettingBinding::keyboard_mode: set_setting(model_ctx, 0, state.index, value ? 1 : 0); return;
    }
}

// An edit of this frame turned the component's data mutable or immutable: its program is shown or edited
// now, and its memory starts again from the initial data.
void follow_immutable_data(ModelContext& model_ctx, PresenterContext& presenter, const ComponentPanel& state,
                           const PanelFrame& frame) {
    Component& component = board_component(model_ctx, state);
    // The copy dates from before this frame's edits and so serves as the old value. Comparing the
    // derived answer, not one flag, covers whichever setting changed it. The next frame's copy
    // holds the edit, which ends the difference.
    if (is_immutable_data(component) == is_immutable_data(frame.component)) return;
    open_program_editor(model_ctx, presenter, component, state.index);
    component.buffer_info.generation += 1;
    upgrade(presenter.update_state, UpdateRequest::RequestPreorder);
}

// The input row over a buffer of the panel state bound to a text field of the component: filled from the
// frame copy when made, and stored into the board's component on an edit before the caller's write-back.
template <size_t N>
void build_bound_row(ModelContext& model_ctx, const ComponentPanel& state, const PanelFrame& frame,
                     std::optional<TextBuffer<N>>& slot, std::string Component::*field, const std::string& name,
                     const TranslatableText& legend, const TranslatableText& hint, double legend_width,
                     double input_width, const std::function<void()>& write_back) {
    // Only a missing buffer is filled from the component; refilling it in each frame would undo
    // the player's typing.
    if (!slot.has_value()) slot = make_text_buffer<N>(frame.component.*field);
    TextBuffer<N>& buffer = *slot;
    // The text is stored first because a caller's write_back may read the field again, as the text
    // settings do when they evaluate custom_string. Capturing by reference is enough, since the
    // row calls this before it returns.
    auto store = [&] {
        board_component(model_ctx, state).*field = text_of(buffer);
        write_back();
    };
    build_input_row(name, legend, hint, legend_width, input_width, buffer.bytes, store, frame.s);
}

}  // namespace

// Pushes two style variables and three colours; pop_frame_style pops exactly these counts, so a
// push added here needs its pop there.
void push_frame_style(double s) {
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, ROW_ROUNDING * float(s));
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {ROW_PADDING * float(s), 0.0f});
    igPushStyleColor_Vec4(ImGuiCol_FrameBg, FRAME_BG);
    igPushStyleColor_Vec4(ImGuiCol_FrameBgHovered, FRAME_BG_HOVERED);
    igPushStyleColor_Vec4(ImGuiCol_FrameBgActive, FRAME_BG_ACTIVE);
}

void pop_frame_style() {
    igPopStyleVar(2);
    igPopStyleColor(3);
}

std::optional<LevelKind> loaded_level_kind() {
    auto found = campaign.levels.find(loaded_level);
    if (found == campaign.levels.end()) return std::nullopt;
    return found->second.kind;
}

// An empty kind equals neither preview kind, so a level the campaign lacks counts as editable.
bool is_read_only_preview() {
    const std::optional<LevelKind> kind = loaded_level_kind();
    return kind == LevelKind::preview_architecture || kind == LevelKind::preview_foundry;
}

void build_input_row(const std::string& name, const TranslatableText& legend, const TranslatableText& hint,
                     double legend_width, double input_width, std::span<char> buffer,
                     const std::function<void()>& write_back, double s) {
    const bool read_only = begin_read_only();
    const std::string legend_text = translate(legend);
    const std::string hint_text = translate(hint);
    push_frame_style(s);
    push_font_at(font_regular, ROW_TEXT_SCALE * s);
    // The caller has already set the row's y. It is kept here because drawing the legend moves the
    // cursor, and the field has to come back to this line.
    const float y0 = igGetCursorPosY();
    const float line = igGetTextLineHeight();
    // The legend's child draws its markup at its own scale; the row's font comes back for the field.
    pop_font_at();
    const MarkupStyle style = legend_style(s);
    // The legend wraps within legend_width, so its height depends on the translation and has to be
    // measured before it is placed.
    const float h = get_markup_size(legend_width, to_markup_text(legend_text), ROW_TEXT_SCALE * s, style).size.y;
    // The legend's last line sits on the input's line.
    igSetCursorPos({0.0f, y0 - h + line});
    // Without window padding the legend gets the child's whole area, which is what the measured
    // height assumes.
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igBeginChild_Str(("##Legend_" + name).c_str(), {float(legend_width), h}, ImGuiChildFlags_AlwaysUseWindowPadding,
                     ImGuiWindowFlags_None);
    build_markup(to_markup_text("[right]" + legend_text + "[/right]"), ROW_TEXT_SCALE * s, style, igGetWindowWidth());
    igEndChild();
    igPopStyleVar();
    push_font_at(font_regular, ROW_TEXT_SCALE * s);
    igSetCursorPos({float(legend_width), y0});
    // ImGui edits the buffer in place and returns true once it holds the new text, so write_back
    // can read it at once. The size passed includes the closing zero: a buffer of 10 bytes takes
    // 9.
    if (igInputTextEx(("##Input_" + name).c_str(), hint_text.c_str(), buffer.data(), int32_t(buffer.size()),
                      {float(input_width), 0.0f}, ImGuiInputTextFlags_None)) {
        write_back();
    }
    pop_font_at();
    pop_frame_style();
    end_read_only(read_only);
}

void build_label_setting_row(ModelContext& model_ctx, ComponentPanel& state, const PanelFrame& frame,
                             const std::string& name, const TranslatableText& legend, const TranslatableText& hint,
                             double legend_width, double input_width, const std::function<void()>& write_back) {
    build_bound_row(model_ctx, state, frame, state.label_buffer, &Component::user_label, name, legend, hint,
                    legend_width, input_width, write_back);
}

void build_string_setting_row(ModelContext& model_ctx, ComponentPanel& state, const PanelFrame& frame,
                              const std::string& name, const TranslatableText& legend, const TranslatableText& hint,
                              double legend_width, double input_width, const std::function<void()>& write_back) {
    build_bound_row(model_ctx, state, frame, state.setting_buffer, &Component::custom_string, name, legend, hint,
                    legend_width, input_width, write_back);
}

std::span<char> get_input_buffer(ComponentPanel& state, size_t size, int64_t value) {
    // With size 10 and value 25, an empty buffer becomes "25" padded with zeros. The next call
    // finds 10 bytes and ignores its value, even if that has changed. The panel state holds one
    // such buffer, and a call for a larger size reassigns it, which can leave earlier spans
    // dangling.
    if (state.input_buffer.size() < size) {
        state.input_buffer.assign(size, '\0');
        copy_to_buffer(std::to_string(value), state.input_buffer);
    }
    return state.input_buffer;
}

void build_setting_checkbox(ModelContext& model_ctx, PresenterContext& presenter, const ComponentPanel& state,
                            const PanelFrame& frame, SettingBinding binding) {
    const bool read_only = begin_read_only();
    const BindingRow row = binding_row(binding);
    const std::string label = translate(*row.label);
    const float fs = float(frame.s);
    push_frame_style(frame.s);
    igPushStyleColor_Vec4(ImGuiCol_CheckMark, CHECK_MARK);
    push_font_at(font_regular, ROW_TEXT_SCALE * frame.s);
    igSetCursorPosX(float(frame.X) - igCalcTextSize(label.c_str()).x - ROW_PADDING * fs);
    igTextUnformatted(label.c_str());
    igSameLine(0.0f, -1.0f);
    igSetCursorPosX(float(frame.X));
    // ImGui flips this local, not the frame's copy, so after a click it holds the new state to be
    // written.
    bool value = shown_value(binding, frame.component);
    if (igCheckbox(row.id, &value)) {
        write_value(binding, model_ctx, state, value);
        upgrade(presenter.update_state, row.request);
    }
    // Stands outside the click branch and costs only a comparison when nothing changed. It has to
    // follow write_value, or the click's effect would not be on the board yet.
    follow_immutable_data(model_ctx, presenter, state, frame);
    pop_font_at();
    igPopStyleColor();
    pop_frame_style();
    end_read_only(read_only);
}

// Nothing is stored here: the caller writes the returned index back, and must treat -1 as no pick,
// not as a value.
int64_t config_listbox(ListboxAlign align, double scale, int64_t current, const std::string& label,
                       const std::vector<std::string>& items, double x, std::optional<double> y,
                       const std::vector<bool>& disabled) {
    const bool read_only = begin_read_only();
    int64_t result = -1;
    const float pad = float(ROW_PADDING * scale);
    const int64_t count = int64_t(items.size());
    // Stored settings can lie outside the list: the nearest item is previewed and no entry is marked.
    const std::string preview = count == 0 ? std::string{} : items[size_t(std::clamp<int64_t>(current, 0, count - 1))];
    // Both bounds are checked because the stored current, which may be negative or past the end,
    // is asked about too; such an index counts as not disabled.
    auto is_disabled = [&](int64_t i) { return i >= 0 && i < int64_t(disabled.size()) && disabled[size_t(i)]; };

    // The box is as wide as its widest item in the font the items are drawn in.
    const FontFile item_font = align == ListboxAlign::right ? font_bold : font_regular;
    push_font_at(item_font, ROW_TEXT_SCALE * scale);
    float box_width = igCalcTextSize(preview.c_str()).x;
    for (const std::string& item : items) box_width = std::max(box_width, igCalcTextSize(item.c_str()).x);
    // At scale 1 a widest item of 120 gives a box of 160. Measuring all the items keeps the width
    // the same whichever one is chosen.
    box_width += 4.0f * pad;
    pop_font_at();

    push_font_at(font_regular, ROW_TEXT_SCALE * scale);
    const float label_width = igCalcTextSize(label.c_str()).x;
    if (y.has_value()) igSetCursorPosY(float(*y));
    // For `right` the start follows from the width: x = 500 and a box of 160 start it at 340. The
    // label is then placed back from the box's start, so it keeps its gap in both alignments.
    const float box_x = align == ListboxAlign::right ? float(x) - box_width : float(x);
    igSetCursorPosX(box_x - label_width - pad);
    igTextUnformatted(label.c_str());
    igSameLine(0.0f, -1.0f);
    igSetCursorPosX(box_x);
    pop_font_at();

    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {pad, 0.5f * pad});
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, ROW_ROUNDING * float(scale));
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {pad, 0.0f});
    // In ImGui's colour list the hovered and active variants directly follow each of these base
    // entries, so slot + 1 and slot + 2 reach them. The loop pushes 9 colours; with the two below
    // that makes the 11 popped at the end.
    for (int32_t slot : {ImGuiCol_FrameBg, ImGuiCol_Button, ImGuiCol_Header}) {
        igPushStyleColor_Vec4(slot, FRAME_BG);
        igPushStyleColor_Vec4(slot + 1, FRAME_BG_HOVERED);
        igPushStyleColor_Vec4(slot + 2, FRAME_BG_ACTIVE);
    }
    igPushStyleColor_Vec4(ImGuiCol_Text, is_disabled(current) ? LIST_TEXT_DISABLED : LIST_TEXT);
    igPushStyleColor_Vec4(ImGuiCol_CheckMark, LIST_TEXT);
    push_font_at(item_font, ROW_TEXT_SCALE * scale);
    igSetNextItemWidth(box_width);
    // True only while the list is open, so the inner pops and igEndCombo belong inside this
    // branch. The id is built from the label, so two boxes with the same label in one window would
    // clash.
    if (igBeginCombo(("##combo " + label).c_str(), preview.c_str(), 0)) {
        // The list takes the box's font scale from its parent window: only the font is pushed.
        igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, ImVec2{10.0f, 5.0f} * float(scale));
        // The outer text colour may be the grey of a disabled current item; without this push the
        // items on offer would inherit it.
        igPushStyleColor_Vec4(ImGuiCol_Text, LIST_TEXT);
        igPushFont(item_font);
        for (int64_t i = 0; i < count; ++i) {
            if (is_disabled(i)) continue;
            // Ids by index keep two items with the same text apart.
            igPushID_Int(int32_t(i));
            if (igSelectable(items[size_t(i)].c_str(), i == current, 0, {0.0f, 0.0f})) result = i;
            igPopID();
        }
        igPopFont();
        igPopStyleColor();
        igPopStyleVar();
        igEndCombo();
    }
    pop_font_at();
    igPopStyleColor(11);
    igPopStyleVar(3);
    end_read_only(read_only);
    return result;
}

}  // namespace korvella
