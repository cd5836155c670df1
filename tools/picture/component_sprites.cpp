#include "component_sprites.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "model/core/prototype_list.hpp"

namespace picture {

using korvella::ComponentKind;
using korvella::Rect;

namespace {

constexpr float PIXELS = float(SPRITE_PIXELS_PER_CELL);
// In cells: the body keeps this far inside the shape's edge, the outline band is this wide, convex corners
// are rounded with this radius.
constexpr float INSET = 0.075f;
constexpr float OUTLINE = 0.1f;
constexpr float CORNER = 0.25f;
constexpr float FAR = 1.0e9f;

const Rgba BODY_GREY{SPRITE_BODY_GREY, SPRITE_BODY_GREY, SPRITE_BODY_GREY, 1.0f};
const Rgba OUTLINE_GREY{SPRITE_OUTLINE_GREY, SPRITE_OUTLINE_GREY, SPRITE_OUTLINE_GREY, 1.0f};
const Rgba SYMBOL_GREY{SPRITE_SYMBOL_GREY, SPRITE_SYMBOL_GREY, SPRITE_SYMBOL_GREY, 1.0f};

// Short symbols where the catalogue's name is long or another mesh draws the face ("").
const std::map<ComponentKind, const char*> SYMBOLS = {
    {korvella::com_and_3_bit, "AND"},      {korvella::com_or_3_bit, "OR"},
    {korvella::com_switch_bit, "SW"},      {korvella::com_switch_word, "SW"},
    {korvella::com_delay_line_bit, "DELAY"}, {korvella::com_delay_line_word, "DELAY"},
    {korvella::com_delay_line_word_config, "DELAY"}, {korvella::com_register_bit, "REG"},
    {korvella::com_register_word, "REG"},  {korvella::com_register_word_config, "REG"},
    {korvella::com_full_adder, "FA"},      {korvella::com_equal, "="},
    {korvella::com_less_u, "<U"},          {korvella::com_less_s, "<S"},
    {korvella::com_neg, "NEG"},            {korvella::com_add, "ADD"},
    {korvella::com_mul, "MUL"},            {korvella::com_div, "DIV"},
    {korvella::com_mod, "MOD"},            {korvella::com_inc, "INC"},
    {korvella::com_lsl, "SHL"},            {korvella::com_lsr, "SHR"},
    {korvella::com_rol, "ROL"},            {korvella::com_ror, "ROR"},
    {korvella::com_asr, "SAR"},            {korvella::com_clz, "CLZ"},
    {korvella::com_ctz, "CTZ"},            {korvella::com_counter, "COUNT"},
    {korvella::com_mux, "MUX"},            {korvella::com_decoder_1, "DEC"},
    {korvella::com_decoder_2, "DEC"},      {korvella::com_decoder_3, "DEC"},
    {korvella::com_constant, "CONST"},     {korvella::com_maker_word_2, "MAKE"},
    {korvella::com_maker_word_4, "MAKE"},  {korvella::com_maker_word_8, "MAKE"},
    {korvella::com_maker_bit_2, "MAKE"},   {korvella::com_maker_bit_4, "MAKE"},
    {korvella::com_maker_bit_8, "MAKE"},   {korvella::com_splitter_bit_2, "SPLIT"},
    {korvella::com_splitter_bit_4, "SPLIT"}, {korvella::com_splitter_bit_8, "SPLIT"},
    {korvella::com_splitter_word_2, "SPLIT"}, {korvella::com_splitter_word_4, "SPLIT"},
    {korvella::com_splitter_word_8, "SPLIT"}, {korvella::com_concatenator_2, "CAT"},
    {korvella::com_concatenator_4, "CAT"}, {korvella::com_concatenator_8, "CAT"},
    {korvella::com_level_gate, ""},        {korvella::com_level_delay_gate, ""},
    {korvella::com_level_input_1_pin, "IN"}, {korvella::com_level_input_word, "IN"},
    {korvella::com_level_input_switched, "IN"}, {korvella::com_level_input_2_pin, "IN"},
    {korvella::com_level_input_3_pin, "IN"}, {korvella::com_level_input_4_pin, "IN"},
    {korvella::com_cc_level_input, "IN"},  {korvella::com_cc_input, "IN"},
    {korvella::com_level_output_1_pin, "OUT"}, {korvella::com_level_output_word, "OUT"},
    {korvella::com_level_output_switched, "OUT"}, {korvella::com_level_output_2_pin, "OUT"},
    {korvella::com_level_output_3_pin, "OUT"}, {korvella::com_level_output_4_pin, "OUT"},
    {korvella::com_level_output_8_pin, "OUT"}, {korvella::com_level_output_counter, "COUNT"},
    {korvella::com_cc_level_output, "OUT"}, {korvella::com_cc_output, "OUT"},
    {korvella::com_probe_memory_bit, "PROBE"}, {korvella::com_probe_memory_word, "PROBE"},
    {korvella::com_probe_wire_bit, "PROBE"}, {korvella::com_probe_wire_word, "PROBE"},
    {korvella::com_probe_wire_asm, "ASM"}, {korvella::com_push_button, ""},
    {korvella::com_load_port, "LOAD"},     {korvella::com_store_port, "STORE"},
    {korvella::com_segment_display, ""},   {korvella::com_static_value, "VALUE"},
    {korvella::com_screen, ""},            {korvella::com_time, "TIME"},
    {korvella::com_keyboard, "KEYBOARD"},  {korvella::com_static_eval, "EVAL"},
    {korvella::com_verilog_input, "V IN"}, {korvella::com_verilog_output, "V OUT"},
    {korvella::com_static_indexer, "IDX"}, {korvella::com_static_indexer_config, "IDX"},
    {korvella::com_halt, "HALT"},          {korvella::com_ram, "RAM"},
};

// Kinds whose middle shows a live value drawn over the sprite by the probe meshes: half the height (in cells)
// of the band that value takes across the body, a bit probe's lamp (1.5 cells) or a word probe's text (0.75
// cells). Their symbol goes above that band, where nothing covers it.
const std::map<ComponentKind, float> FACE_HALF_HEIGHTS = {
    {korvella::com_delay_line_bit, 0.75f},          {korvella::com_register_bit, 0.75f},
    {korvella::com_probe_memory_bit, 0.75f},        {korvella::com_probe_wire_bit, 0.75f},
    {korvella::com_counter, 0.375f},                {korvella::com_register_word, 0.375f},
    {korvella::com_constant, 0.375f},               {korvella::com_register_word_config, 0.375f},
    {korvella::com_delay_line_word, 0.375f},        {korvella::com_delay_line_word_config, 0.375f},
    {korvella::com_static_value, 0.375f},           {korvella::com_probe_memory_word, 0.375f},
    {korvella::com_level_output_word, 0.375f},      {korvella::com_level_output_switched, 0.375f},
    {korvella::com_probe_wire_word, 0.375f},        {korvella::com_level_input_word, 0.375f},
    {korvella::com_level_input_switched, 0.375f},   {korvella::com_level_output_counter, 0.375f},
    {korvella::com_cc_output, 0.375f},              {korvella::com_cc_input, 0.375f},
    {korvella::com_cc_level_input, 0.375f},
};

// The ports' labels (the name a level script reads a port by) stand in the middle of the body, so their symbol
// takes the body's right quarter, where a label of a word does not reach.
bool has_middle_label(ComponentKind kind) {
    return kind == korvella::com_load_port || kind == korvella::com_store_port;
}

// The memory probes' link button takes the top right cell of that strip.
bool has_link_button(ComponentKind kind) {
    return kind == korvella::com_probe_memory_bit || kind == korvella::com_probe_memory_word;
}

// The shape's cells, looked up by position.
struct CellGrid {
    int min_x = 0;
    int min_y = 0;
    int width = 0;
    int height = 0;
    std::vector<bool> cells{};

    bool at(int x, int y) const {
        x -= min_x;
        y -= min_y;
        return x >= 0 && y >= 0 && x < width && y < height && cells[size_t(y) * size_t(width) + size_t(x)];
    }
};

CellGrid cell_grid(const std::vector<Rect>& shape) {
    CellGrid grid{INT32_MAX, INT32_MAX, 0, 0, {}};
    int max_x = INT32_MIN;
    int max_y = INT32_MIN;
    for (const Rect& r : shape) {
        grid.min_x = std::min(grid.min_x, int(r.x));
        grid.min_y = std::min(grid.min_y, int(r.y));
        max_x = std::max(max_x, r.x + r.w - 1);
        max_y = std::max(max_y, r.y + r.h - 1);
    }
    grid.width = max_x - grid.min_x + 1;
    grid.height = max_y - grid.min_y + 1;
    grid.cells.assign(size_t(grid.width) * size_t(grid.height), false);
    for (const Rect& r : shape) {
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) {
                grid.cells[size_t(y - grid.min_y) * size_t(grid.width) + size_t(x - grid.min_x)] = true;
            }
        }
    }
    return grid;
}

// How deep (in cells) a point lies inside the shape: the distance to the nearest cell outside it, with
// convex corners rounded and concave ones filled round; below 0 outside.
float shape_depth(const CellGrid& grid, float x, float y) {
    const int cx = int(std::floor(x + 0.5f));
    const int cy = int(std::floor(y + 0.5f));
    if (!grid.at(cx, cy)) return -1.0f;
    const float left = x - (float(cx) - 0.5f);
    const float top = y - (float(cy) - 0.5f);
    const float right = 1.0f - left;
    const float bottom = 1.0f - top;
    const bool out_left = !grid.at(cx - 1, cy);
    const bool out_right = !grid.at(cx + 1, cy);
    const bool out_top = !grid.at(cx, cy - 1);
    const bool out_bottom = !grid.at(cx, cy + 1);
    float depth = FAR;
    if (out_left) depth = std::min(depth, left);
    if (out_right) depth = std::min(depth, right);
    if (out_top) depth = std::min(depth, top);
    if (out_bottom) depth = std::min(depth, bottom);
    const float round = INSET + CORNER;
    auto corner = [&](bool out_a, bool out_b, bool diagonal_in, float a, float b) {
        if (out_a && out_b) {
            if (a < round && b < round) depth = std::min(depth, round - std::hypot(round - a, round - b));
        } else if (!out_a && !out_b && !diagonal_in) {
            depth = std::min(depth, std::hypot(a, b));
        }
    };
    corner(out_left, out_top, grid.at(cx - 1, cy - 1), left, top);
    corner(out_right, out_top, grid.at(cx + 1, cy - 1), right, top);
    corner(out_left, out_bottom, grid.at(cx - 1, cy + 1), left, bottom);
    corner(out_right, out_bottom, grid.at(cx + 1, cy + 1), right, bottom);
    return depth;
}

// The outline band, then the body inside it.
void paint_body(Picture& picture, const CellGrid& grid, SpriteFrame frame, Rgba body, Rgba outline) {
    auto deeper_than = [&](float inset) -> Shape {
        return [&grid, frame, inset](float x, float y) {
            return shape_depth(grid, x / PIXELS - frame.half_width, y / PIXELS - frame.half_height) >= inset;
        };
    };
    paint(picture, deeper_than(INSET), outline);
    paint(picture, deeper_than(INSET + OUTLINE), body);
}

// Where a symbol goes, in sprite pixels: its centre and the room it has along and across.
struct SymbolBox {
    float cx = 0.0f;
    float cy = 0.0f;
    float along = 0.0f;
    float across = 0.0f;
};

// The largest rectangle of the shape; for a port, its right quarter; for a kind with a live face in its middle,
// the strip of it above the face band, inside the outline.
SymbolBox symbol_box(const std::vector<Rect>& shape, SpriteFrame frame, ComponentKind kind) {
    const Rect& box = *std::max_element(shape.begin(), shape.end(),
                                        [](const Rect& a, const Rect& b) { return a.w * a.h < b.w * b.h; });
    const float left = float(box.x) - 0.5f + frame.half_width;
    const float top = float(box.y) - 0.5f + frame.half_height;
    SymbolBox symbol{(left + float(box.w) / 2.0f) * PIXELS, (top + float(box.h) / 2.0f) * PIXELS,
                     float(box.w) * PIXELS, float(box.h) * PIXELS};
    if (has_middle_label(kind)) {
        symbol.along = float(box.w) / 4.0f * PIXELS;
        symbol.cx = (left + float(box.w) * 7.0f / 8.0f) * PIXELS;
        return symbol;
    }
    const auto face = FACE_HALF_HEIGHTS.find(kind);
    if (face == FACE_HALF_HEIGHTS.end()) return symbol;
    const float strip_top = top + INSET + OUTLINE;
    const float strip_bottom = frame.half_height - face->second;
    symbol.cy = (strip_top + strip_bottom) / 2.0f * PIXELS;
    // The whole strip: a symbol drawn there has no room to lose to a second line.
    symbol.across = 2.0f * (strip_bottom - strip_top) * PIXELS;
    if (has_link_button(kind)) {
        symbol.along -= PIXELS;
        symbol.cx -= PIXELS / 2.0f;
    }
    return symbol;
}

// Across the box when it fits at a readable size, else up a tall narrow box; shrunk to fit.
void paint_symbol(Picture& picture, const Font& bold, const std::string& symbol, const SymbolBox& box, Rgba color) {
    if (symbol.empty()) return;
    const std::u32string text = to_u32(symbol);
    const float unit_width = text_width(bold, text, 1.0f);
    auto fitted = [&](float along, float across) {
        return std::min({15.0f, across * 0.5f, (along - 8.0f) / unit_width});
    };
    const float across = fitted(box.along, box.across);
    if (across >= 7.0f || box.along >= box.across) {
        draw_text(picture, bold, text, std::max(across, 6.0f), box.cx, box.cy, color);
        return;
    }
    draw_text(picture, bold, text, std::max(fitted(box.across, box.along), 6.0f), box.cx, box.cy, color, TextTurn::up);
}

Picture sprite_picture(const std::vector<Rect>& shape, SpriteFrame& frame) {
    frame = sprite_frame(shape);
    return blank_picture(int(std::lround(2.0f * frame.half_width * PIXELS)),
                         int(std::lround(2.0f * frame.half_height * PIXELS)));
}

// The constant components: a lamp on the body, in the colours of a true and a false bit.
Picture draw_constant_sprite(const std::vector<Rect>& shape, bool on) {
    SpriteFrame frame;
    Picture sprite = sprite_picture(shape, frame);
    paint_body(sprite, cell_grid(shape), frame, {0.20f, 0.24f, 0.31f, 1.0f}, {0.50f, 0.58f, 0.72f, 1.0f});
    const Rgba lamp = on ? Rgba{0.22f, 0.82f, 0.35f, 1.0f} : Rgba{0.85f, 0.33f, 0.38f, 1.0f};
    const float c = float(sprite.width) / 2.0f;
    paint(sprite, circle(c, c, 5.0f), lamp);
    return sprite;
}

Picture draw_grey_sprite(const std::vector<Rect>& shape, const std::string& symbol, const Font& bold,
                         ComponentKind kind = korvella::com_none) {
    SpriteFrame frame;
    Picture sprite = sprite_picture(shape, frame);
    paint_body(sprite, cell_grid(shape), frame, BODY_GREY, OUTLINE_GREY);
    paint_symbol(sprite, bold, symbol, symbol_box(shape, frame, kind), SYMBOL_GREY);
    return sprite;
}

}  // namespace

SpriteFrame sprite_frame(const std::vector<Rect>& shape) {
    SpriteFrame frame;
    for (const Rect& r : shape) {
        frame.half_width = std::max({frame.half_width, std::abs(float(r.x) - 0.5f), std::abs(float(r.x + r.w) - 0.5f)});
        frame.half_height =
            std::max({frame.half_height, std::abs(float(r.y) - 0.5f), std::abs(float(r.y + r.h) - 0.5f)});
    }
    return frame;
}

bool has_sprite(ComponentKind kind) {
    return kind != korvella::com_custom && !korvella::PROTOTYPES[kind].shape.empty();
}

std::string sprite_symbol(ComponentKind kind) {
    if (auto found = SYMBOLS.find(kind); found != SYMBOLS.end()) return found->second;
    return korvella::PROTOTYPES[kind].name.default_text;
}

Picture draw_component_sprite(ComponentKind kind, const Font& bold) {
    const std::vector<Rect>& shape = korvella::PROTOTYPES[kind].shape;
    if (kind == korvella::com_on || kind == korvella::com_off) return draw_constant_sprite(shape, kind == korvella::com_on);
    return draw_grey_sprite(shape, sprite_symbol(kind), bold, kind);
}

std::vector<NamedPicture> draw_component_sprites(const Font& bold) {
    std::vector<NamedPicture> sprites;
    for (int k = 0; k < korvella::COMPONENT_KIND_COUNT; ++k) {
        const auto kind = static_cast<ComponentKind>(k);
        if (!has_sprite(kind)) continue;
        sprites.emplace_back("component_sprites/" + korvella::to_text(kind) + ".png", draw_component_sprite(kind, bold));
    }
    sprites.emplace_back("component_sprites/placeholder.png", draw_grey_sprite({{-1, -1, 3, 3}}, "?", bold));
    return sprites;
}

std::vector<NamedPicture> draw_component_pictures(const std::filesystem::path& font_folder) {
    const Font bold = load_font(font_folder / "ZavuzadIrid_Bold.ttf");
    const Font mono = load_font(font_folder / "DejaVuSansMono.ttf");
    std::vector<NamedPicture> pictures = draw_component_sprites(bold);
    pictures.emplace_back("component_addon/console_font.png", draw_console_font(mono));
    return pictures;
}

}  // namespace picture
