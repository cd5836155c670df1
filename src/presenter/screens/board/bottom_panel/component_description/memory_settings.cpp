/*
 * Lets the player change a memory's size, byte order, initial data and pipeline depth. The size
 * goes through a text field kept in the panel state: typing alters only that text, and "Save"
 * turns it into a power of two and either applies it or opens a confirmation dialog, which reads
 * the same text again. The two list rows write their choice at once and then request an update.
 * Values shown in the lists come from the frame's copy, while writes go to the board by the
 * state's index.
 */
#include "presenter/screens/board/bottom_panel/component_description/memory_settings.hpp"

#include <algorithm>
#include <bit>
#include <limits>
#include <span>
#include <vector>

#include "model/board/component_cells.hpp"
#include "model/core/model_state.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/board/queries/value_format.hpp"
#include "presenter/flows/levels/foundry_inputs.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/gui/strings.hpp"
#include "presenter/screens/board/bottom_panel/component_description/component_preview.hpp"
#include "presenter/screens/board/bottom_panel/component_description/setting_rows.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella {

namespace {

// The text's terminating zero is included, so at most 17 characters fit.
constexpr size_t SIZE_BUFFER_BYTES = 18;
constexpr double SIZE_INPUT_SHARE = 0.138;
constexpr double SIZE_ROW_SCALE = 0.9;
constexpr double DIALOG_TEXT_SCALE = 1.1;
constexpr double DIALOG_WIDTH_SHARE = 0.3;
constexpr int64_t MEBIBYTE = int64_t{1} << 20;
constexpr int32_t SIZE_WARNING_FLAGS = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize;
constexpr const char* SIZE_WARNING_ID = "##SizeWarning";
// These enum values serve as positions in INIT_DATA_NAMES and in the exclusion list, so the names
// must stay in enum order.
constexpr int64_t INIT_DATA_ASSEMBLER = ini_assembler;
constexpr int64_t INIT_DATA_PERSISTENT = ini_persistent;

// The text lives in the panel state between frames. The memory's present size goes along as the
// value a fresh field starts from.
std::span<char> size_buffer(const ModelContext& model_ctx, ComponentPanel& state) {
    return get_input_buffer(state, SIZE_BUFFER_BYTES, get_byte_buffer_size(model_ctx, state.index).amount);
}

// The field is made again from the size the memory then has.
void forget_size_text(ComponentPanel& state) { state.input_buffer.clear(); }

// The size is set before the text is dropped, so that the rebuilt field shows the new size, and
// before save, so that the saved board includes it.
void apply_memory_size(ModelContext& model_ctx, PresenterContext& presenter, ComponentPanel& state, int64_t bytes) {
    set_byte_buffer_size(model_ctx, presenter, state.index, Bytes{bytes});
    forget_size_text(state);
    save(model_ctx, presenter);
    upgrade(presenter.update_state, UpdateRequest::RequestStatic);
}

// Runs every frame but draws only after "Save" has opened the popup. It must be called at the same
// id level as igOpenPopup, because popup ids depend on the id stack.
void build_size_warning(ModelContext& model_ctx, PresenterContext& presenter, ComponentPanel& state,
                        const PanelFrame& frame) {
    const float s = float(frame.s);
    igPushStyleVar_Float(ImGuiStyleVar_WindowRounding, 10.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {20.0f * s, 20.0f * s});
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {10.0f * s, 20.0f * s});
    igSetNextWindowPos(frame.D / 2.0f, ImGuiCond_Always, {0.5f, 0.5f});
    igSetNextWindowSize({float(DIALOG_WIDTH_SHARE) * frame.D.x, 0.0f}, ImGuiCond_Always);
    if (igBeginPopupModal(SIZE_WARNING_ID, nullptr, SIZE_WARNING_FLAGS)) {
        push_font_at(font_bold, DIALOG_TEXT_SCALE * frame.s);
        // The size is worked out again from the field's text instead of being stored. The dialog
        // is modal, so the text cannot be edited behind it.
        const int64_t bytes = memory_size_from_text(buffer_to_string(size_buffer(model_ctx, state)));
        const std::string message = translate(TEXT_SIZE_WARNING, {{"size", memory_size_text(bytes)}});
        igPushTextWrapPos(0.0f);
        igTextUnformatted(message.c_str());
        igPopTextWrapPos();
        // Half the window, less one side's padding and half the gap between the buttons. With s =
        // 1 and a window 600 wide each button is 275, and 275 + 10 + 275 + 40 = 600.
        const ImVec2 button{igGetWindowWidth() / 2.0f - 20.0f * s - 10.0f * s / 2.0f, 0.0f};
        // The part after ### alone forms the button's id, so it stays the same in every language.
        if (igButton((translate(TEXT_YES) + "###Yes").c_str(), button)) {
            apply_memory_size(model_ctx, presenter, state, bytes);
            igCloseCurrentPopup();
        }
        igSameLine(0.0f, -1.0f);
        // Declining drops the typed text, so the field returns to the memory's present size.
        if (igButton((translate(TEXT_NO) + "###No").c_str(), button)) {
            forget_size_text(state);
            igCloseCurrentPopup();
        }
        pop_font_at();
        igEndPopup();
    }
    // The three style values were pushed whether or not the dialog is open, so they are popped
    // outside the block.
    igPopStyleVar(3);
}

void build_init_data_row(ModelContext& model_ctx, PresenterContext& presenter, const ComponentPanel& state,
                         const PanelFrame& frame) {
    std::vector<std::string> items{};
    for (const TranslatableText& name : INIT_DATA_NAMES) items.push_back(translate(name));
    igSetCursorPosY(float(setting_row_y(2, frame.H)));
    const int64_t picked =
        config_listbox(ListboxAlign::value_column, frame.s, initial_data(frame.component), translate(TEXT_INIT_DATA),
                       items, frame.X, std::nullopt, init_data_exclusions());
    // A negative result means that nothing was picked in this frame, so neither the board nor the
    // update request is touched.
    if (picked < 0) return;
    component_slot(model_ctx.schematic, state.index).buffer_info.init_data = InitialDataKind(picked);
    upgrade(presenter.update_state, UpdateRequest::RequestPreorder);
}

// Setting 0 must select SRAM. An immutable memory then shows the depth only in developer mode or
// in an isa_test level.
bool shows_pipeline_depth(const Component& component) {
    if (get_setting(0, component) != 1) return false;  // SRAM
    return dev_mode || !component.is_immutable || loaded_level_kind() == LevelKind::isa_test;
}

void build_pipeline_depth_row(ModelContext& model_ctx, PresenterContext& presenter, const ComponentPanel& state,
                              const PanelFrame& frame) {
    // The items count up from 0, so an item's position is the depth itself and can be stored
    // unchanged.
    std::vector<std::string> items{};
    for (int64_t depth = 0; depth < PIPELINE_DEPTHS; ++depth) items.push_back(std::to_string(depth));
    igSetCursorPosY(float(setting_row_y(3, frame.H)));
    // A stored depth past the list previews the last item and marks none.
    const uint64_t stored = get_setting(1, frame.component);
    // Capped before the cast: a stored value of 2^63 or more would otherwise turn negative.
    const int64_t current = int64_t(std::min<uint64_t>(stored, uint64_t(std::numeric_limits<int64_t>::max())));
    const int64_t picked = config_listbox(ListboxAlign::value_column, frame.s, current, translate(TEXT_PIPELINE_DEPTH),
                                          items, frame.X, std::nullopt);
    if (picked < 0) return;
    set_setting(model_ctx, 1, state.index, uint64_t(picked));
    upgrade(presenter.update_state, UpdateRequest::RequestPreorder);
}

}  // namespace

// True marks an entry that cannot be picked: the assembler in the foundry, and persistent data
// outside the sandbox unless developer mode is on.
std::vector<bool> init_data_exclusions() {
    std::vector<bool> excluded(INIT_DATA_NAMES.size(), false);
    excluded[INIT_DATA_ASSEMBLER] = is_level(bl_foundry, loaded_level);
    excluded[INIT_DATA_PERSISTENT] = !is_level(bl_sandbox, loaded_level) && !dev_mode;
    return excluded;
}

int64_t memory_size_from_text(std::string_view text) {
    // Clamping comes before the unsigned cast, so a negative number becomes the minimum and not a
    // huge value. Within the limits, 3000000 is rounded up to 4194304, and a power of two stays as
    // it is.
    const int64_t typed = std::clamp(parse_int_tolerant(text, 0), MIN_BYTE_BUFFER_SIZE, MAX_TYPED_MEMORY_BYTES);
    return int64_t(std::bit_ceil(uint64_t(typed)));
}

std::string memory_size_text(int64_t bytes) {
    if (bytes < LARGE_MEMORY_BYTES) return translate(TEXT_SIZE_MB, {{"size", std::to_string(bytes / MEBIBYTE)}});
    // Whole tenths, so the text does not depend on how the platform prints a fraction.
    const int64_t tenths = bytes * 10 / LARGE_MEMORY_BYTES;
    // One and a half times LARGE_MEMORY_BYTES gives 15 tenths, printed as "1.5"; further digits
    // are cut off, not rounded.
    return translate(TEXT_SIZE_GB, {{"size", std::to_string(tenths / 10) + "." + std::to_string(tenths % 10)}});
}

void build_memory_size_row(ModelContext& model_ctx, PresenterContext& presenter, ComponentPanel& state,
                           const PanelFrame& frame, int64_t r0) {
    const float s = float(frame.s);
    igSetCursorPosY(float(setting_row_y(r0, frame.H)));
    const bool read_only = is_read_only_preview();
    if (read_only) igBeginDisabled(true);
    // This view is valid only until the text is dropped: apply_memory_size clears the storage
    // behind it. Do not read it after the "Save" branch; the dialog fetches its own.
    const std::span<char> buffer = size_buffer(model_ctx, state);
    push_frame_style(frame.s);
    push_font_at(font_regular, SIZE_ROW_SCALE * frame.s);
    const std::string label = translate(TEXT_SIZE);
    // The label is right-aligned, ending 10 s before the value column at X.
    igSetCursorPosX(float(frame.X) - 10.0f * s - igCalcTextSize(label.c_str()).x);
    igTextUnformatted(label.c_str());
    igSameLine(0.0f, -1.0f);
    igSetCursorPosX(float(frame.X));
    // Typing only changes the field; "Save" applies it.
    igInputTextEx("##Size", "", buffer.data(), int32_t(buffer.size()), {float(SIZE_INPUT_SHARE * frame.W), 0.0f},
                  ImGuiInputTextFlags_None);
    igSameLine(0.0f, -1.0f);
    if (igButton((translate(TEXT_SAVE) + "###Save").c_str(), {0.0f, 0.0f})) {
        const int64_t bytes = memory_size_from_text(buffer_to_string(buffer));
        // Only growth to a large size asks first. From four times LARGE_MEMORY_BYTES, going down
        // to twice that limit applies at once, while going up to eight times it opens the dialog.
        if (bytes < LARGE_MEMORY_BYTES || bytes <= get_byte_buffer_size(model_ctx, state.index).amount) {
            apply_memory_size(model_ctx, presenter, state, bytes);
        } else {
            igOpenPopup(SIZE_WARNING_ID);
        }
    }
    pop_font_at();
    // The dialog sets its own fonts, after the row's.
    build_size_warning(model_ctx, presenter, state, frame);
    pop_frame_style();
    // Closed after the dialog, so a read-only preview disables its buttons as well.
    if (read_only) igEndDisabled();
}

void build_memory_settings(ModelContext& model_ctx, PresenterContext& presenter, ComponentPanel& state,
                           const PanelFrame& frame) {
    const Component& memory = frame.component;
    if (memory.kind != com_ram) return;
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {10.0f * float(frame.s), 15.0f * float(frame.s)});
    if (!memory.is_immutable || dev_mode) {
        // The rows move up past the common rows' check boxes: "Immutable" in developer mode, and "Mutable
        // data" above it for an immutable memory.
        const int64_t r0 = -3 + (dev_mode ? 0 : 1) + (memory.is_immutable ? 0 : 1);
        // A mutable memory starts at row -1, or at -2 in developer mode; an immutable one, shown
        // only in developer mode, starts at -3. The byte order follows one row below, while the
        // initial data stays on row 2.
        build_memory_size_row(model_ctx, presenter, state, frame, r0);
        igSetCursorPosY(float(setting_row_y(r0 + 1, frame.H)));
        build_setting_checkbox(model_ctx, presenter, state, frame, SettingBinding::little_endian);
        build_init_data_row(model_ctx, presenter, state, frame);
    }
    // Tested apart from the rows above, because an isa_test level shows the depth even for an
    // immutable memory whose other rows are hidden.
    if (shows_pipeline_depth(memory)) build_pipeline_depth_row(model_ctx, presenter, state, frame);
    igPopStyleVar();
    build_component_preview(frame);
}

}  // namespace korvella
