/*
 * Shows the start of a memory's reset image as clickable bits and writes clicks back. Each build
 * looks the memory up again by its id, copies the shown bytes and disassembles the copy, then
 * draws byte by byte in address order while the decoded lines are used up alongside. A click
 * travels back up as an address and a bit, and is applied only after all the bytes are drawn. The
 * memory is then looked up once more, because the window may stay open only while it is still a
 * punch card.
 */
#include "presenter/screens/board/popups/punch_card.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "model/board/memory_manager.hpp"
#include "model/core/globals.hpp"
#include "model/isa_spec/disassembler.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/board/queries/value_format.hpp"
#include "presenter/flows/levels/foundry_inputs.hpp"
#include "presenter/flows/programs/punch_card.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/screens/board/panel_parts/board_pictures.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella::punch_card {

namespace {

constexpr int32_t WINDOW_FLAGS = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                 ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                 ImGuiWindowFlags_NoCollapse;

// The first bytes in address order; a big-endian memory stores address 0 at its end.
std::vector<uint8_t> read_shown_bytes(const Buffer& buffer) {
    // A memory smaller than SHOWN_BYTES gives a shorter vector, and an empty one is never read.
    // With 256 bytes in big-endian order, address 0 comes from image[255] and address 31 from
    // image[224]. The result is a copy, so a later bit flip does not change what this frame draws.
    const int64_t size = buffer.size.amount;
    const auto* image = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(buffer.reset_data));
    std::vector<uint8_t> bytes(static_cast<size_t>(std::min(size, SHOWN_BYTES)));
    for (int64_t i = 0; i < static_cast<int64_t>(bytes.size()); ++i) {
        bytes[static_cast<size_t>(i)] = image[buffer.is_little_endian ? i : size - 1 - i];
    }
    return bytes;
}

// Lowest start last, so lines are taken off the end as the bytes are drawn.
std::vector<DisassemblyLine> read_lines_backwards(const std::vector<uint8_t>& bytes, const IsaSpec& spec) {
    // Lines starting at 0, 4 and 6 are returned as 6, 4, 0, so the next one to draw is at back()
    // and can be removed cheaply.
    std::vector<DisassemblyLine> lines =
        disassemble(bytes, spec, 0, default_byte_formatter, spec.endianness == end_little);
    std::reverse(lines.begin(), lines.end());
    return lines;
}

// Four style variables, two colours and one font are pushed; pop_window_style pops exactly these
// numbers, so the two have to change together.
void push_window_style(float s) {
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_WindowRounding, 10.0f * s);
    igPushStyleVar_Float(ImGuiStyleVar_WindowBorderSize, 1.0f * s);
    igPushStyleColor_Vec4(ImGuiCol_WindowBg, COLOR_POPUP_BG);
    igPushStyleColor_Vec4(ImGuiCol_Border, COLOR_UI_BORDER);
    igPushFont(font_bold);
}

void pop_window_style() {
    igPopFont();
    igPopStyleColor(2);
    igPopStyleVar(4);
}

// Held shows the hovered row and merely hovered the pressed one, as the board's output pins do.
const IoStateUv& bit_sprite_row(bool hovered, bool held) {
    // Tested first, so a bit that is still held after the pointer has left it looks normal.
    if (!hovered) return UV_IO_OUT_NORMAL;
    return held ? UV_IO_OUT_HOVERED : UV_IO_OUT_PRESSED;
}

void draw_bit(ImVec2 pos, bool value, bool hovered, bool held, float s) {
    const UvRect& uv = bit_sprite_row(hovered, held)[value ? 1 : 0];
    // The invisible button has moved the cursor on, so it is put back to draw the picture over the
    // button.
    igSetCursorPos(pos);
    draw_board_picture(board_picture(IO_STATE_TEXTURE), {BIT_SIZE * s, BIT_SIZE * s}, {uv[0], uv[1]}, {uv[2], uv[3]},
                       igColor(0xFFFFFFFF), value ? BIT_ONE_FALLBACK_COLOR : BIT_ZERO_FALLBACK_COLOR);
}

// A text centred on x, in its colour, as written.
void draw_centred_text(const std::string& text, float x, float y, uint32_t color) {
    igPushStyleColor_Vec4(ImGuiCol_Text, igColor(color));
    auto pop_color = popping_style_colors(1);
    // The width is measured in the current font, so the caller has to push its font before the
    // call. A text 60 wide centred on x = 200 starts at 170.
    igSetCursorPos({x - 0.5f * igCalcTextSize(text.c_str()).x, y});
    igTextUnformatted(text.c_str());
}

struct Click {
    int64_t address = 0;
    // Counted from the left as drawn: 0 is the most significant bit of the byte, 7 the least.
    int64_t bit = 0;
};

// One byte's bits, value and instruction; the bit clicked, if any.
std::optional<Click> build_byte(int64_t address, uint8_t value, std::vector<DisassemblyLine>& lines, double scale) {
    const float s = static_cast<float>(scale);
    // At scale 1, address 5 is column 1 of row 1, which puts its first bit at x = 245 + 80 = 325
    // and y = 95 + 54 = 149. Its fifth bit starts 4 * 25 + 5 = 105 further right, past the nibble
    // gap.
    const float x = static_cast<float>(address % BYTES_PER_ROW) * BYTE_STRIDE * s + LEFT_MARGIN * s;
    const float y = static_cast<float>(address / BYTES_PER_ROW) * ROW_STRIDE * s + TOP_MARGIN * s;
    std::optional<Click> click;
    for (int32_t b = 0; b < 8; ++b) {
        // The buttons share one label, so the bit number, together with the row and column ids
        // pushed by build_bytes, is what tells them apart.
        igPushID_Int(b);
        auto pop_id = ScopeExit{[] { igPopID(); }};
        const ImVec2 pos{x + static_cast<float>(b) * BIT_SIZE * s + (b >= 4 ? NIBBLE_GAP * s : 0.0f), y};
        igSetCursorPos(pos);
        if (igInvisibleButton(BIT_ID, {BIT_SIZE * s, BIT_SIZE * s}, 0)) click = Click{address, b};
        // Both queries refer to the last item submitted, so they must come before draw_bit submits
        // another.
        const bool hovered = igIsItemHovered(0);
        const bool held = igIsItemActive();
        // The value 5 is 00000101: b = 5 shifts by 2 and b = 7 by 0, and these two bits are drawn
        // as ones.
        draw_bit(pos, ((value >> (7 - b)) & 1) != 0, hovered, held, s);
    }
    auto font = scoped_font(font_bold, TEXT_FACTOR, scale);
    const float centre = x + 4.0f * BIT_SIZE * s;
    draw_centred_text(value_to_string(value, 8), centre, y + VALUE_OFFSET * s, VALUE_COLOR);
    // Works only if bytes are built in ascending address order. An instruction of several bytes is
    // drawn under its first; the bytes after it find a higher start at back() and draw none.
    if (!lines.empty() && lines.back().start == address) {
        draw_centred_text(lines.back().text, centre, y + INSTRUCTION_OFFSET * s, INSTRUCTION_COLOR);
        lines.pop_back();
    }
    return click;
}

void build_row_label(int64_t row, double scale) {
    const float s = static_cast<float>(scale);
    auto font = scoped_font(font_bold, TEXT_FACTOR, scale);
    igPushStyleColor_Vec4(ImGuiCol_Text, igColor(ROW_LABEL_COLOR));
    auto pop_color = popping_style_colors(1);
    igSetCursorPos({ROW_LABEL_X * s, static_cast<float>(row) * ROW_STRIDE * s + TOP_MARGIN * s});
    // The label is the decimal address of the row's first byte, so row 2 reads 8.
    igTextUnformatted(std::to_string(row * BYTES_PER_ROW).c_str());
}

// The rows of bytes, each inside the id scopes of its row and column; the bit clicked, if any.
std::optional<Click> build_bytes(const std::vector<uint8_t>& bytes, std::vector<DisassemblyLine> lines, double scale) {
    std::optional<Click> click;
    const auto count = static_cast<int64_t>(bytes.size());
    for (int64_t row = 0; row * BYTES_PER_ROW < count; ++row) {
        igPushID_Int(static_cast<int32_t>(row));
        auto pop_row = ScopeExit{[] { igPopID(); }};
        build_row_label(row, scale);
        // The second condition ends a partly filled last row: 10 bytes give two full rows and a
        // third with two bytes.
        for (int64_t column = 0; column < BYTES_PER_ROW && row * BYTES_PER_ROW + column < count; ++column) {
            igPushID_Int(static_cast<int32_t>(column));
            auto pop_column = ScopeExit{[] { igPopID(); }};
            const int64_t address = row * BYTES_PER_ROW + column;
            if (auto clicked = build_byte(address, bytes[static_cast<size_t>(address)], lines, scale)) click = clicked;
        }
    }
    return click;
}

// The bit flips in the image (the simulation restarts from it), the circuit is saved and the board redrawn.
void apply_click(ModelContext& model_ctx, PresenterContext& presenter_ctx, int64_t component_id, Click click) {
    // The flip comes before the save, so that the save runs on the changed image. Both calls go
    // through the replaceable pointers in state.
    state.toggle_bit(model_ctx, component_id, static_cast<uint64_t>(click.address), static_cast<uint64_t>(click.bit));
    state.save(model_ctx, presenter_ctx);
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestStatic);
}

}  // namespace

// The values are positional and must keep the order of State's fields: first toggle_bit, then
// save.
State default_state() { return {toggle_punch_card_bit, save}; }

void on_open(PresenterContext&, PopupArgs<int64_t>&) {}

void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<int64_t>& args) {
    const int64_t component_id = args.popup.data;
    const Component* memory = find_shown_memory(model_ctx, component_id);
    // Returns before any style or window is pushed, so nothing has to be unwound.
    if (memory == nullptr) {
        args.popup.is_open = false;
        play_sound(snd_button);
        return;
    }
    const float s = static_cast<float>(args.scale);
    const std::vector<uint8_t> bytes = read_shown_bytes(memory->buffer);
    std::vector<DisassemblyLine> lines = read_lines_backwards(bytes, model_ctx.last_spec_result.spec);

    place_centred_window(presenter_ctx, args.screen_size);
    // The size fits 32 bytes exactly: 80 + 3 * 245 + 205 + 20 = 1040 wide, and 54 + 7 * 95 + 65 +
    // 20 = 804 high. Changing SHOWN_BYTES or a stride means working it out again.
    igSetNextWindowSize({WINDOW_WIDTH * s, WINDOW_HEIGHT * s}, ImGuiCond_Always);
    push_window_style(s);
    ScopeExit pop_style{[] { pop_window_style(); }};
    {
        igBegin(WINDOW_ID, nullptr, WINDOW_FLAGS);
        // The inner block ends the window before pop_style runs, also when something inside
        // throws.
        ScopeExit end_window{[] { igEnd(); }};
        const std::optional<Click> click = build_bytes(bytes, std::move(lines), args.scale);
        if (click) apply_click(model_ctx, presenter_ctx, component_id, *click);
        // The close button plays its own sound.
        build_title_bar(args, [&] { args.popup.is_open = false; });
        // No child is begun in this method: the call pairs with the one that build_title_bar
        // leaves open, and has to come before igEnd.
        igEndChild();
    }
    // Looked up again instead of reusing the earlier pointer, because a click has changed and
    // saved the circuit since. The is_open test keeps the sound from playing twice when the close
    // button was used in this frame.
    const Component* still = find_shown_memory(model_ctx, component_id);
    if (args.popup.is_open && (still == nullptr || get_init_data(*still) != ini_punch_card)) {
        args.popup.is_open = false;
        play_sound(snd_button);
    }
}

// Nothing to release, as the bytes and lines live only within one build.
void on_close(PresenterContext&) {}

}  // namespace korvella::punch_card
