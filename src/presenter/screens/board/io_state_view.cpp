/*
 * Builds the level input/output panel anew each frame and passes the player's clicks and typing on
 * to the model. build_io_state_view copies the entry lists, opens a child window and hands one
 * PanelFrame down through build_section, build_entry and build_body, where the bit width picks the
 * widget. Values are read afresh by component index, and inputs and memories are first checked to
 * still exist with the right kind. Headers and entries sit on a fixed vertical grid whose steps
 * needed_height repeats to size the window, so the two must change together.
 */
#include "presenter/screens/board/io_state_view.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "model/core/model_state.hpp"
#include "model/game/utilities/component_names.hpp"
#include "platform/gui/gui.hpp"
#include "platform/gui/gui_flags.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/board/queries/io_states.hpp"
#include "presenter/flows/board/queries/value_format.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/component_picker/menu_fonts.hpp"
#include "presenter/screens/board/panel_parts/board_pictures.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/services/sound/audio.hpp"
#include "presenter/state/animations.hpp"

namespace korvella::io_state_view {

namespace {

// Scrolling stays enabled, since a panel with many entries can be taller than the height it is
// given.
constexpr int32_t PANEL_WINDOW_FLAGS =
    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse;
constexpr float BIG_ICON = 35.0f;
constexpr float SMALL_ICON = 20.0f;
constexpr ImVec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
// In place of a missing picture: dark for 0, light for 1.
constexpr uint32_t FALLBACK_BIT[2] = {0x24222EFF, 0xE49F44FF};
// Wide inputs are read-only numbers on these levels.
constexpr std::array<std::string_view, 4> READ_ONLY_WIDE_LEVELS = {"sandbox", "preview_architecture",
                                                                   "preview_foundry", "main"};

enum SectionKind : uint8_t { sk_inputs, sk_memories, sk_outputs };

// Only borrows its entries and header, so it must not outlive the list copy made in
// build_io_state_view.
struct Section {
    SectionKind kind;
    const std::vector<IoState>* entries;
    const TranslatableText* header;
    const char* id;
};

// What one frame of the panel shares between its entries.
struct PanelFrame {
    ModelContext& model_ctx;
    PresenterContext& presenter_ctx;
    const ViewModel& camera;
    std::optional<Texture> picture{};
    float s = 1.0f;
    float width = 0.0f;      // W, the panel's window width
    float running_y = 0.0f;  // the fixed grid of headers and entries
    size_t field_count = 0;  // value fields drawn so far this frame
    // In the sandbox an input's bits are drawn like an output's and take no clicks.
    bool sandbox = false;
};

// Moves only the x position: in a panel 250 wide an item of 50 starts at 100.
void centre(const PanelFrame& panel, float item_width) { igSetCursorPosX((panel.width - item_width) * 0.5f); }

// Hover colour of a clickable item just drawn: pressed, hovered, normal.
template <typename T>
T by_hover(T normal, T hovered, T pressed) {
    // The GUI answers for the last item submitted, so this must run right after the button. With
    // the mouse held but moved off the item, the normal colour returns.
    if (!igIsItemHovered(0)) return normal;
    return igIsItemActive() ? pressed : hovered;
}

// The icon's row of the picture: its left half for a 0 bit, its right half for a 1 bit.
void draw_icon(const PanelFrame& panel, const IoStateUv& row, uint64_t bit, float size) {
    const UvRect& uv = row[bit & 1];
    draw_board_picture(panel.picture, ImVec2{size, size}, {uv[0], uv[1]}, {uv[2], uv[3]}, WHITE, FALLBACK_BIT[bit & 1]);
}

// The entry may be older than the board, so the component is looked up again; if it is gone,
// camera and selection stay as they are and only the sound plays.
void select_from_name(PanelFrame& panel, int64_t index) {
    const std::optional<Component> component = get_component(panel.model_ctx, index);
    if (component.has_value()) {
        const Vector2 goal{static_cast<float>(component->position.x), static_cast<float>(component->position.y)};
        target(panel.presenter_ctx.board.camera_target, CAMERA_SOURCE_IO_VIEW, CAMERA_SECONDS, goal,
               get_camera_position(panel.camera), panel.presenter_ctx.now);
        // Cleared first, so the component ends up as the whole selection and is not added to an
        // earlier one.
        deselect_everything();
        select_component(panel.model_ctx, index, NO_ID);
        upgrade(panel.presenter_ctx.update_state, UpdateRequest::RequestUpdateSelectionContent);
    }
    play_sound(snd_button);
}

// The clickable area is an invisible button placed first, and the text is painted over it
// afterwards, because the text's colour depends on the button's hover state.
void build_name(PanelFrame& panel, const IoState& entry) {
    push_menu_font(mf_bold, 0.8, panel.s);
    const ImVec2 size = igCalcTextSize(entry.name.c_str(), nullptr, false, -1.0f);
    centre(panel, size.x);
    const ImVec2 at = igGetCursorPos();
    ImVec4 color = COLOR_TEXT_NORMAL;
    if (dev_mode || get_campaign_level(loaded_level).kind != LevelKind::misc) {
        // An empty name still gets a button of one pixel: the GUI refuses items of no size.
        if (igInvisibleButton("capture", {std::max(size.x, 1.0f), std::max(size.y, 1.0f)}, 0)) {
            select_from_name(panel, entry.index);
        }
        color = by_hover(COLOR_TEXT_NORMAL, COLOR_TEXT_HOVERED, COLOR_TEXT_PRESSED);
        igSetCursorPos(at);
    }
    igPushStyleColor_Vec4(ImGuiCol_Text, color);
    igTextUnformatted(entry.name.c_str());
    igPopStyleColor();
    pop_menu_font();
}

// Tests the component again at the moment of the click, so a stale entry changes nothing and makes
// no sound.
void flip_input_bit(PanelFrame& panel, int64_t index, int64_t bit) {
    if (!is_live_input(panel.model_ctx, index)) return;
    flip_component_global_input(panel.model_ctx, index, bit);
    play_sound(snd_tick);
}

// One bit icon; an input's icon outside the sandbox is a button that flips the bit.
void build_bit(PanelFrame& panel, const IoState& entry, bool is_input, uint64_t value, int64_t bit, bool small) {
    const float size = (small ? SMALL_ICON : BIG_ICON) * panel.s;
    // Bit 0 is the lowest: for the value 6 (binary 110) bit 1 gives 1 and bit 0 gives 0. The value
    // was read before any click, so a flip shows from the next frame.
    const uint64_t shown = (value >> bit) & 1;
    const IoStateUv out_row = small ? UV_IO_OUT_SMALL : UV_IO_OUT_NORMAL;
    if (!is_input || panel.sandbox) {
        draw_icon(panel, out_row, shown, size);
        return;
    }
    const ImVec2 at = igGetCursorPos();
    // The icons share this label; the ids pushed by build_section and build_bit_row keep them
    // apart.
    if (igInvisibleButton("##bit", {size, size}, 0)) flip_input_bit(panel, entry.index, bit);
    const IoStateUv row = small ? by_hover(UV_IO_IN_SMALL_NORMAL, UV_IO_IN_SMALL_HOVERED, UV_IO_IN_SMALL_PRESSED)
                                 : by_hover(UV_IO_IN_NORMAL, UV_IO_IN_HOVERED, UV_IO_IN_PRESSED);
    igSetCursorPos(at);
    draw_icon(panel, row, shown, size);
}

void build_bold_number(const PanelFrame& panel, const std::string& text, double factor) {
    push_menu_font(mf_bold, factor, panel.s);
    centre(panel, igCalcTextSize(text.c_str(), nullptr, false, -1.0f).x);
    igTextUnformatted(text.c_str());
    pop_menu_font();
}

void build_bit_row(PanelFrame& panel, const IoState& entry, bool is_input, uint64_t value) {
    const int64_t width = entry.size.amount;
    const float icon = SMALL_ICON * panel.s;
    // The row is centred as a whole: at scale 1 in a panel 250 wide, four bits take 80 and start
    // at 85.
    float x = 0.5f * panel.width - float(width) * icon / 2.0f;
    const float y = igGetCursorPosY();
    for (int64_t i = 0; i < width; ++i) {
        igPushID_Int(static_cast<int32_t>(i));
        igSetCursorPos({x, y});
        // The highest bit is leftmost: the four-bit value 5 is drawn as 0, 1, 0, 1.
        build_bit(panel, entry, is_input, value, width - 1 - i, true);
        igPopID();
        x += icon;
    }
    build_bold_number(panel, value_to_string(value, static_cast<int>(width)), 0.8);
}

void build_read_only_number(const PanelFrame& panel, uint64_t value, int64_t width) {
    const std::string text = value_to_string(value, static_cast<int>(width));
    push_menu_font(mf_regular, 1.0, panel.s);
    const float natural = igCalcTextSize(text.c_str(), nullptr, false, -1.0f).x;
    pop_menu_font();
    // Shrinks long numbers: in a panel 250 wide a text of natural width 550 gets the factor 0.5,
    // while one of 200 keeps the upper limit of 0.8. A width of 0 must not reach the division.
    const double factor = natural > 0.0f ? std::min(0.8, 1.1 * panel.width / natural) : 0.8;
    build_bold_number(panel, text, factor);
}

void write_typed_value(PanelFrame& panel, const IoState& entry, const std::string& text) {
    if (!is_live_input(panel.model_ctx, entry.index)) return;
    // Cut to the entry's width: if the text evaluates to 70000, a 16-bit input receives 4464.
    set_component_global_input(panel.model_ctx, entry.index, keep_low_bits(evaluate(text), entry.size.amount));
    play_sound(snd_tick);
}

void build_value_field(PanelFrame& panel, const IoState& entry, uint64_t value) {
    std::vector<IoInputBuffer>& buffers = panel.presenter_ctx.board.io_input_buffers;
    // Buffers are kept between frames and matched to fields by drawing order alone. This function
    // fills one only on creation, so it does not overwrite a half-typed text with the value it
    // evaluates to.
    if (panel.field_count >= buffers.size()) {
        buffers.push_back(make_text_buffer<IO_INPUT_BUFFER_BYTES>(value_field_text(value, entry.size.amount)));
    }
    // Taken after the push, which may move the buffers in memory and would leave an earlier
    // reference dangling.
    IoInputBuffer& buffer = buffers[std::min(panel.field_count, buffers.size() - 1)];
    const float s = panel.s;
    push_menu_font(mf_regular, 1.0, s);
    const float natural = igCalcTextSize(buffer.data(), nullptr, false, -1.0f).x;
    pop_menu_font();
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 5.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, ImVec2{10.0f, 10.0f} * s);
    igPushStyleVar_Float(ImGuiStyleVar_FrameBorderSize, 1.0f * s);
    igPushStyleColor_Vec4(ImGuiCol_FrameBg, COLOR_UI_BG);
    igPushStyleColor_Vec4(ImGuiCol_FrameBgHovered, COLOR_INPUT_HOVERED);
    igPushStyleColor_Vec4(ImGuiCol_FrameBgActive, COLOR_UI_BG);
    const double field_scale = std::min(0.8 * s, 0.8 * panel.width / (2.0 * 10.0 * s + natural));
    push_menu_font(mf_regular, field_scale, 1.0);
    const float text_width = igCalcTextSize(buffer.data(), nullptr, false, -1.0f).x;
    // Both paddings plus the text, but at most nine tenths of the panel: with scale 1 and a panel
    // 250 wide, a text of 100 gives a field of 120 and one of 300 gives 225.
    const float field_width = std::min(2.0f * 10.0f * s + text_width, 0.9f * panel.width);
    igSetCursorPosX(0.5f * (panel.width - field_width));
    // Every keystroke counts, not only Enter.
    if (igInputTextEx("##INPUT", "", buffer.data(), VALUE_FIELD_BYTES, {field_width, 0.0f},
                      ImGuiInputTextFlags_NoHorizontalScroll)) {
        write_typed_value(panel, entry, buffer_to_string(buffer.bytes));
    }
    igPopStyleVar(3);
    igPopStyleColor(3);
    pop_menu_font();
    // Moves the next field on to its own buffer, so each value field drawn must reach this line.
    ++panel.field_count;
}

// An entry the board no longer has, or whose component is of another kind now, reads 0.
uint64_t read_input(const PanelFrame& panel, const IoState& entry) {
    return is_live_input(panel.model_ctx, entry.index) ? get_component_global_input(panel.model_ctx, entry.index) : 0;
}

uint64_t read_memory(const PanelFrame& panel, const IoState& entry) {
    const std::optional<Component> component = get_component(panel.model_ctx, entry.index);
    const bool live = component.has_value() && is_io_state_memory_kind(component->kind);
    return live ? get_component_memory(panel.model_ctx, entry.index) : 0;
}

bool is_read_only_wide_level() {
    return std::ranges::find(READ_ONLY_WIDE_LEVELS, loaded_level) != READ_ONLY_WIDE_LEVELS.end();
}

// One big icon, a row of small ones over the number, a value field (inputs only) or a read-only number.
void build_body(PanelFrame& panel, const IoState& entry, bool is_input, uint64_t value) {
    const int64_t width = entry.size.amount;
    // A width of 0 or less would also land here and show bit 0.
    if (width <= 1) {
        centre(panel, BIG_ICON * panel.s);
        build_bit(panel, entry, is_input, value, 0, false);
    } else if (width <= 8) {
        build_bit_row(panel, entry, is_input, value);
    } else if (is_input && !is_read_only_wide_level()) {
        build_value_field(panel, entry, value);
    } else {
        build_read_only_number(panel, value, width);
    }
}

void build_entry(PanelFrame& panel, SectionKind kind, const IoState& entry) {
    build_name(panel, entry);
    switch (kind) {
    case sk_inputs: build_body(panel, entry, true, read_input(panel, entry)); return;
    case sk_memories: build_body(panel, entry, false, read_memory(panel, entry)); return;
    case sk_outputs: build_body(panel, entry, false, get_component_input(panel.model_ctx, entry.index, entry.size)); return;
    }
}

void build_section(PanelFrame& panel, const Section& section) {
    // Entries are numbered from 0 in each list, so the section's id is what keeps entry 0 of the
    // inputs distinct from entry 0 of the outputs.
    igPushID_Str(section.id);
    const std::string header = translate(*section.header);
    centre(panel, igCalcTextSize(header.c_str(), nullptr, false, -1.0f).x);
    igTextUnformatted(header.c_str());
    // The grid advances by fixed steps whatever the height of the widgets: at scale 1 a section
    // starting at y 10 has its first entry at 50 and its second at 140.
    panel.running_y += 40.0f * panel.s;
    igSetCursorPosY(panel.running_y);
    for (size_t i = 0; i < section.entries->size(); ++i) {
        igPushID_Int(static_cast<int32_t>(i));
        build_entry(panel, section.kind, (*section.entries)[i]);
        igPopID();
        panel.running_y += 90.0f * panel.s;
        igSetCursorPosY(panel.running_y);
    }
    igPopID();
}

}  // namespace

// At scale 1, two inputs, no memories and one output need 22 + 220 + 130 = 372. The steps of 40
// and 90 are those of build_section.
double needed_height(const IoStates& io_states, double scale) {
    const std::vector<IoState>* lists[] = {&io_states.inputs, &io_states.memories, &io_states.outputs};
    double height = 2.0 * (1.0 + 10.0 * scale);
    for (const std::vector<IoState>* list : lists) {
        if (!list->empty()) height += 40.0 * scale + 90.0 * scale * double(list->size());
    }
    return height;
}

uint64_t keep_low_bits(uint64_t value, int64_t width) {
    const int64_t bits = std::clamp<int64_t>(width, 1, 64);
    // The clamp keeps the shift between 0 and 63, as shifting a 64-bit value by 64 is undefined.
    // Width 8 shifts by 56 and leaves the mask 0xFF, so 0x1FF becomes 0xFF.
    return value & (~uint64_t{0} >> (64 - bits));
}

std::string value_field_text(uint64_t value, int64_t width) {
    const std::string digits = value_to_string(value, static_cast<int>(width), display_numbers_as);
    return display_numbers_as == nf_hex ? "0x" + digits : digits;
}

bool is_live_input(const ModelContext& model_ctx, int64_t component_index) {
    const std::optional<Component> component = get_component(model_ctx, component_index);
    return component.has_value() && is_io_state_input_kind(component->kind);
}

void build_io_state_view(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ViewModel& camera,
                         double max_height, Vector2, double scale) {
    const float s = static_cast<float>(scale);
    // A copy: a click may replace the lists while they are drawn.
    const IoStates lists = presenter_ctx.board.io_states;
    const Section sections[] = {
        {sk_inputs, &lists.inputs, &TEXT_INPUTS, "inputs"},
        {sk_memories, &lists.memories, &TEXT_MEMORY, "memories"},
        {sk_outputs, &lists.outputs, &TEXT_OUTPUTS, "outputs"},
    };
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 12.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, ImVec2{10.0f, 10.0f} * s);
    igPushStyleVar_Float(ImGuiStyleVar_ScrollbarSize, 15.0f * s);
    igPushStyleVar_Float(ImGuiStyleVar_GrabRounding, 15.0f * s);
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, COLOR_UI_BG);
    igSetCursorPosX(15.0f * s);
    // When max_height is the smaller, the child window scrolls.
    const float height = static_cast<float>(std::min(max_height, needed_height(lists, scale)));
    igBeginChild_Str("##InputOutputView", {PANEL_WIDTH * s, height}, ImGuiChildFlags_AlwaysUseWindowPadding,
                     PANEL_WINDOW_FLAGS);
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {0.0f, 5.0f * s});
    push_menu_font_scale(mf_regular, 1.0, scale);
    PanelFrame panel{.model_ctx = model_ctx, .presenter_ctx = presenter_ctx, .camera = camera};
    panel.picture = board_picture(IO_STATE_TEXTURE);
    panel.s = s;
    // Read inside the child, so it is the panel's own width, not the root window's.
    panel.width = igGetWindowWidth();
    panel.running_y = igGetCursorPosY();
    panel.sandbox = is_level(bl_sandbox, loaded_level);
    for (const Section& section : sections) {
        if (!section.entries->empty()) build_section(panel, section);
    }
    // ItemSpacing and the font scale were pushed inside the child and are undone before it ends;
    // the other styles were pushed outside and go after.
    igPopStyleVar();
    pop_menu_font_scale();
    igEndChild();
    igPopStyleVar(4);
    igPopStyleColor();
}

}  // namespace korvella::io_state_view
