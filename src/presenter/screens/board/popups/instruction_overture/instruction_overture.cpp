/*
 * Draws one frame of the explainer and writes clicks straight into the byte held in the popup's
 * data. `build` sets place and style, opens the window and calls `build_window_content`, which
 * runs the mode group first because the readings of the other two groups depend on the mode it
 * returns. Each group draws its bits before it reads the byte, so its label already fits a click
 * made in this frame. The fragments returned by the upper and lower groups then go into the
 * sentence at the bottom.
 */
#include "presenter/screens/board/popups/instruction_overture/instruction_overture.hpp"

#include <string>

#include "platform/gui/gui.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/markup/markup.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"
#include "presenter/screens/board/panel_parts/board_pictures.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/services/sound/audio.hpp"

namespace korvella::instruction_overture {

namespace {

constexpr int32_t EXPLAINER_WINDOW_FLAGS = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                           ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                           ImGuiWindowFlags_NoCollapse;
// A child without a border ignores the window padding unless AlwaysUseWindowPadding is set.
// AutoResizeY goes with the height of 0 passed to igBeginChild_Str, so the child grows with its
// text.
constexpr int32_t MARKUP_CHILD_FLAGS = ImGuiChildFlags_AlwaysUseWindowPadding | ImGuiChildFlags_AutoResizeY;
// A tall label can reach down over the bits. With NoMouseInputs its child takes no hover or click
// from the buttons under it.
constexpr int32_t MARKUP_WINDOW_FLAGS =
    EXPLAINER_WINDOW_FLAGS | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMouseInputs;
constexpr uint32_t HINT_COLOR = 0xC5C5C5FF;
// The same orange as the #e49f44 that marks the result condition in the sentences.
constexpr uint32_t VALUE_COLOR = 0xE49F44FF;
constexpr uint32_t IMAGE_TINT = 0xFFFFFFFF;

// A group of bits, from its highest to its lowest. Its centre lies that many bit steps (a bit and a gap) from
// the window's centre line; its label is that share of the window wide.
struct BitGroup {
    int high_bit = 0;
    int low_bit = 0;
    float centre_steps = 0.0f;
    float label_share = 0.0f;
    const char* child_id = "";
    ImVec2 bracket{};  // design pixels
};

// Bits 7 and 6 cover -308 to -160 design pixels from the centre line, so their middle is -234,
// which is -3 steps of 78 (70 + 8). Their bracket, 152 wide, reaches 2 pixels past them on each
// side. A change to SIZE_BIT or BIT_GAP moves the centres along, but not the bracket widths. The
// child ids must differ, as the three labels are children of one window.
const BitGroup MODE_GROUP{7, 6, -3.0f, 0.3f, "##ModeMarkup", {152.0f, 70.0f / 3.0f}};
const BitGroup UPPER_GROUP{5, 3, -0.5f, 0.4f, "##UpperMarkup", {230.0f, 70.0f / 3.0f}};
const BitGroup LOWER_GROUP{2, 0, 2.5f, 0.4f, "##LowerMarkup", {230.0f, 70.0f / 3.0f}};

// The window itself has no padding: the GUI clips a window's children half its padding in from its edges,
// which would leave a dark frame round the title bar. Its children get the padding.
void push_explainer_style(float s) {
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_WindowRounding, 10.0f * s);
    igPushStyleVar_Float(ImGuiStyleVar_WindowBorderSize, 1.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {0.0f, 0.0f});
    igPushStyleColor_Vec4(ImGuiCol_WindowBg, COLOR_POPUP_BG);
    igPushStyleColor_Vec4(ImGuiCol_Border, COLOR_UI_BORDER);
    igPushFont(font_bold);
}

// The counts must match push_explainer_style: one font, two colours and four style variables.
void pop_explainer_style() {
    igPopFont();
    igPopStyleColor(2);
    igPopStyleVar(4);
}

// Both parts of the size follow the screen's width.
void place_explainer_window(const PresenterContext& presenter_ctx, ImVec2 screen_size) {
    place_centred_window(presenter_ctx, screen_size);
    // Holds for the next igBegin only, so it has to run before it in each frame. A screen 1920
    // pixels wide gives a window of 768 by 480, whatever the screen's height.
    igSetNextWindowSize({0.4f * screen_size.x, 0.25f * screen_size.x}, ImGuiCond_Always);
}

// A line of text centred across the window at that height.
void build_centred_line(const std::string& text, float y, FontFile font, double factor, double scale,
                        const ImVec4* color) {
    // Comes before the measuring, because igCalcTextSize uses the font in force; with another font
    // the line would sit off centre. The guard needs a name to last until the text is drawn.
    auto pushed = scoped_font(font, factor, scale);
    igSetCursorPos({(igGetWindowWidth() - igCalcTextSize(text.c_str()).x) * 0.5f, y});
    if (color == nullptr) {
        igTextUnformatted(text.c_str());
        return;
    }
    igPushStyleColor_Vec4(ImGuiCol_Text, *color);
    auto pop_color = popping_style_colors(1);
    igTextUnformatted(text.c_str());
}

float bit_step(double scale) { return (SIZE_BIT + BIT_GAP) * static_cast<float>(scale); }

// Bit 7 is leftmost; the eight squares span the centre line ± 308 design pixels.
float bit_x(int bit, double scale) {
    // Counts squares from the left; the result is a square's left edge. Bit 7 gives k = 0 and -4 ×
    // 70 - 3.5 × 8 = -308; bit 0 gives k = 7 and 3 × 70 + 3.5 × 8 = 238, with its right edge at
    // 308.
    const auto k = static_cast<float>(7 - bit);
    const float s = static_cast<float>(scale);
    return igGetWindowWidth() * 0.5f + (k - 4.0f) * SIZE_BIT * s + (k - 3.5f) * BIT_GAP * s;
}

// Merely hovered shows the pressed row and held the hovered one, as the board's output pins do.
const IoStateUv& explainer_bit_row(bool hovered, bool held) {
    // Tested first, so a bit still held after the pointer has left it goes back to the normal row.
    if (!hovered) return UV_IO_OUT_NORMAL;
    return held ? UV_IO_OUT_HOVERED : UV_IO_OUT_PRESSED;
}

// The sprite shows the bit as it was before this frame's click.
void build_bit(int bit, float y, PopupArgs<InstructionOvertureData>& args) {
    // All eight buttons are called "##bit"; the bit number on the id stack is what keeps their ids
    // apart.
    igPushID_Int(bit);
    ScopeExit pop_id{[] { igPopID(); }};
    uint8_t& instruction = args.popup.data.instruction;
    const uint8_t value = instruction;
    const float size = SIZE_BIT * static_cast<float>(args.scale);
    const ImVec2 pos{bit_x(bit, args.scale), y};
    igSetCursorPos(pos);
    if (igInvisibleButton("##bit", {size, size}, 0)) {
        // The exclusive or flips this bit and leaves the other seven: 65 (binary 01000001) with
        // bit 6 becomes 65 ^ 64 = 1, which takes the top two bits from 1 (ALU) to 0 (Immediate).
        instruction = static_cast<uint8_t>(value ^ (1u << bit));
        play_sound(snd_button);
    }
    const bool is_set = ((value >> bit) & 1) != 0;
    // Hovered and active ask about the last item, so they must be read before the picture is
    // drawn. The row chosen by the pointer holds two pictures, index 0 for a clear bit and 1 for a
    // set one.
    const UvRect& uv = explainer_bit_row(igIsItemHovered(0), igIsItemActive())[is_set ? 1 : 0];
    // The button moved the cursor on; this puts the picture exactly over it.
    igSetCursorPos(pos);
    draw_board_picture(board_picture(IO_STATE_TEXTURE), {size, size}, {uv[0], uv[1]}, {uv[2], uv[3]},
                       igColor(IMAGE_TINT), is_set ? BIT_ONE_FALLBACK : BIT_ZERO_FALLBACK);
}

void build_group_bits(const BitGroup& group, float bits_y, PopupArgs<InstructionOvertureData>& args) {
    for (int bit = group.high_bit; bit >= group.low_bit; --bit) build_bit(bit, bits_y, args);
}

void build_markup_text(const std::string& markup, double scale) {
    // The width is that of the current window, so callers begin their child first.
    build_markup(to_markup_text(markup), scale, MarkupStyle{}, igGetWindowWidth());
}

// The label in a child of its own that takes the window's padding, and the bracket under it; a missing bracket
// leaves its place empty.
void build_group_label(const BitGroup& group, const std::string& label, float label_y, float bracket_y, double scale) {
    const float centre = igGetWindowWidth() * 0.5f + group.centre_steps * bit_step(scale);
    const float width = group.label_share * igGetWindowWidth();
    igSetCursorPos({centre - width * 0.5f, label_y});
    // The inner scope ends the child before the bracket is placed: after it, cursor positions
    // count from the explainer window again.
    igBeginChild_Str(group.child_id, {width, 0.0f}, MARKUP_CHILD_FLAGS, MARKUP_WINDOW_FLAGS);
    {
        ScopeExit end_child{[] { igEndChild(); }};
        build_markup_text(label, scale);
    }
    const ImVec2 size = group.bracket * static_cast<float>(scale);
    igSetCursorPos({centre - size.x * 0.5f, bracket_y});
    draw_board_picture(board_picture(BRACKET_TEXTURE), size, {0.0f, 0.0f}, {1.0f, 1.0f}, igColor(IMAGE_TINT),
                       0x00000000);
}

void build_description(const std::string& sentence, double scale) {
    if (sentence.empty()) return;
    const float w = igGetWindowWidth();
    // Only x is set. The height carries on from the value line drawn just before, so the order of
    // the two calls in build_window_content matters.
    igSetCursorPosX(0.1f * w);
    // Replaces the padding that `build` pushed for the labels: here the margins are the tenth of
    // the window left free on each side.
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    auto pop_padding = popping_style_vars(1);
    igBeginChild_Str("##DescriptionMarkup", {0.8f * w, 0.0f}, MARKUP_CHILD_FLAGS, MARKUP_WINDOW_FLAGS);
    ScopeExit end_child{[] { igEndChild(); }};
    build_markup_text("[center]" + sentence + "[/center]", scale);
}

void build_window_content(PopupArgs<InstructionOvertureData>& args) {
    const double scale = args.scale;
    const float h = igGetWindowHeight();
    build_centred_line(translate(TEXT_TITLE), 0.14f * h, font_regular, 2.0, scale, nullptr);
    const ImVec4 hint_color = igColor(HINT_COLOR);
    build_centred_line(translate(TEXT_HINT), 0.27f * h, font_regular, 0.85, scale, &hint_color);
    // Shares of the window's height: in a window 480 pixels high the labels start at 192, the
    // brackets at 240 and the bits at 264.
    const float label_y = 0.4f * h;
    const float bracket_y = 0.5f * h;
    const float bits_y = 0.55f * h;
    const InstructionMode mode = build_mode(label_y, bracket_y, bits_y, args);
    const std::string upper = build_upper(mode, label_y, bracket_y, bits_y, args);
    const std::string lower = build_lower(mode, label_y, bracket_y, bits_y, args);
    const InstructionOvertureData& data = args.popup.data;
    const ImVec4 value_color = igColor(VALUE_COLOR);
    build_centred_line(std::to_string(data.instruction), 0.7f * h, font_bold, 1.0, scale, &value_color);
    build_description(describe_instruction(mode, data, upper, lower), scale);
}

}  // namespace

InstructionMode build_mode(float label_y, float bracket_y, float bits_y, PopupArgs<InstructionOvertureData>& args) {
    build_group_bits(MODE_GROUP, bits_y, args);
    const InstructionOvertureData& data = args.popup.data;
    // The bits above stay clickable even now; what is left out is the label and the bracket.
    if (!data.modes_known) return imo_move;
    const InstructionMode mode = read_mode(data);
    build_group_label(MODE_GROUP, read_mode_label(data, mode), label_y, bracket_y, args.scale);
    return mode;
}

std::string build_upper(InstructionMode mode, float label_y, float bracket_y, float bits_y,
                        PopupArgs<InstructionOvertureData>& args) {
    build_group_bits(UPPER_GROUP, bits_y, args);
    const GroupReading reading = read_upper(mode, args.popup.data.instruction);
    // Without a label the fragment is dropped too, and describe_instruction gets an empty string
    // for this group.
    if (reading.label.empty()) return "";
    build_group_label(UPPER_GROUP, reading.label, label_y, bracket_y, args.scale);
    return reading.fragment;
}

std::string build_lower(InstructionMode mode, float label_y, float bracket_y, float bits_y,
                        PopupArgs<InstructionOvertureData>& args) {
    build_group_bits(LOWER_GROUP, bits_y, args);
    const GroupReading reading = read_lower(mode, args.popup.data);
    if (reading.label.empty()) return "";
    build_group_label(LOWER_GROUP, reading.label, label_y, bracket_y, args.scale);
    return reading.fragment;
}

void on_open(PresenterContext&, PopupArgs<InstructionOvertureData>&) {}

// Closing by the title bar's button plays `button` twice: once the button, once the window.
void build(ModelContext&, PresenterContext& presenter_ctx, PopupArgs<InstructionOvertureData>& args) {
    place_explainer_window(presenter_ctx, args.screen_size);
    push_explainer_style(static_cast<float>(args.scale));
    // Declared before the window's guard, so it runs after igEnd and the style holds for the whole
    // window.
    ScopeExit pop_style{[] { pop_explainer_style(); }};
    const bool was_open = args.popup.is_open;
    igBegin(WINDOW_ID, nullptr, EXPLAINER_WINDOW_FLAGS);
    {
        ScopeExit end_window{[] { igEnd(); }};
        const float s = static_cast<float>(args.scale);
        // Pushed after igBegin, so it leaves the window's own padding at zero and reaches only the
        // children begun from here on.
        igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {20.0f * s, 20.0f * s});
        auto pop_padding = popping_style_vars(1);
        build_window_content(args);
        build_title_bar(args.scale, args.popup.is_open);
    }
    // Comparing with the state before drawing limits the sound to the one frame in which the popup
    // closes.
    if (was_open && !args.popup.is_open) play_sound(snd_button);
}

void on_close(PresenterContext&) {}

}  // namespace korvella::instruction_overture
