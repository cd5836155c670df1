/*
 * Supplies the widgets and drawing helpers that the bottom panel's bodies share: toggles, page
 * arrows, the manual button, centred text and the picture of a custom component with its pin
 * names. They place items by setting the window's cursor, and text is measured in the font current
 * at that moment, so a font must be pushed before measuring. Helpers that push without popping
 * leave the balance to their caller.
 */
#include "presenter/screens/board/bottom_panel/common.hpp"

#include <algorithm>
#include <vector>

#include "platform/gui/gui.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/flows/board/previews/snapshot.hpp"
#include "presenter/flows/levels/level_design.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella {

namespace {

// Unscaled; it also serves as the toggle's distance from the left edge.
constexpr float ROUNDING = 10.0f;
constexpr ImVec2 TOGGLE_SIZE{60.0f, 30.0f};
// The toggle spans 10 to 70, so the manual button starts 10 to the right of it.
constexpr float MANUAL_X = 80.0f;
constexpr float MANUAL_PADDING = 15.0f;

struct PageButton {
    const char* id = "";
    bool from_right = false;  // the centre's x is measured from the window's right edge
    float centre_x = 0.0f;    // times s
    float centre_y = 0.0f;    // times h
    const char* glyph = "";
    float k = 1.0f;  // text scale, times s
};

constexpr PageButton PREV_PAGE{"##PrevPage", false, 50.0f, 0.5f, GLYPH_PREV_PAGE, 4.0f};
constexpr PageButton NEXT_PAGE{"##NextPage", true, 50.0f, 0.5f, GLYPH_NEXT_PAGE, 4.0f};
constexpr PageButton ADD_PREV_PAGE{"##AddPrevPage", false, 50.0f, 0.75f, GLYPH_ADD_PAGE, 2.0f};
constexpr PageButton ADD_NEXT_PAGE{"##AddNextPage", true, 50.0f, 0.75f, GLYPH_ADD_PAGE, 1.0f};
constexpr PageButton DEL_THIS_PAGE{"##DelThisPage", false, 100.0f, 0.75f, GLYPH_DELETE_PAGE, 2.0f};

// An invisible button of the glyph's size takes the click, and the glyph is drawn over it
// afterwards, because its colour depends on the hover and press state of the item just submitted.
bool build_page_button(const PageButton& button, double s, double h) {
    push_font_at(font_icon, button.k * s);
    const ImVec2 glyph = igCalcTextSize(button.glyph);
    const float line = igGetTextLineHeight();
    // With s = 1, h = 300 and a window 1920 wide, the next-page glyph is centred at x = 1870 and y
    // = 150.
    const float cx = button.from_right ? igGetWindowWidth() - float(button.centre_x * s) : float(button.centre_x * s);
    const ImVec2 p{cx - glyph.x / 2.0f, float(button.centre_y * h) - line / 2.0f};
    igSetCursorPos(p);
    const bool clicked = igInvisibleButton(button.id, glyph, 0);
    ImVec4 color = COLOR_TEXT_NORMAL;
    if (igIsItemHovered()) color = igIsItemActive() ? COLOR_TEXT_PRESSED : COLOR_TEXT_HOVERED;
    // The button has moved the cursor on, so it is set back to put the glyph exactly over the
    // click area.
    igSetCursorPos(p);
    igTextColored(color, "%s", button.glyph);
    pop_font_at();
    return clicked;
}

// Bottom row 16 facing down and top row -15 facing up sit at the picture's edge: no arrow, label close by.
uint8_t pin_side(uint8_t side) { return side > 3 ? 3 : side; }
bool is_edge_pin(uint8_t side, Point pin) {
    return (pin_side(side) == 1 && pin.y == 16) || (pin_side(side) == 3 && pin.y == -15);
}

}  // namespace

// Pushes three style variables and three colours, which pop_round_button_style takes off again;
// the two counts must change together. A DisabledAlpha of 1 keeps disabled buttons from fading.
void push_round_button_style(double s, ImVec4 face) {
    igPushStyleVar_Float(ImGuiStyleVar_DisabledAlpha, 1.0f);
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, ROUNDING * float(s));
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    igPushStyleColor_Vec4(ImGuiCol_Button, face);
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, COLOR_TEXT_HOVERED);
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, COLOR_TEXT_PRESSED);
}

void pop_round_button_style() {
    igPopStyleVar(3);
    igPopStyleColor(3);
}

// The child window gives its content an ID scope of its own, so the fixed "##Button" inside does
// not collide with that of another toggle as long as child_id differs.
bool build_glyph_toggle(const char* child_id, ImVec2 at, const char* glyph, ImVec4 face, double s) {
    const float fs = float(s);
    igSetCursorPos(at);
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, ROUNDING * fs);
    igBeginChild_Str(child_id, TOGGLE_SIZE * fs, ImGuiChildFlags_None, ImGuiWindowFlags_None);
    push_round_button_style(s, face);
    push_font_at(font_icon, s);
    const ImVec2 p = igGetCursorPos();
    const bool pressed = igButton("##Button", TOGGLE_SIZE * fs);
    // Centres the glyph on the button: one of 20 by 20 at s = 1 is shifted by (20, 5). p was read
    // before the button moved the cursor.
    igSetCursorPos(p + (TOGGLE_SIZE * fs - igCalcTextSize(glyph)) * 0.5f);
    igTextUnformatted(glyph);
    // Styles and fonts pushed inside the child are popped before igEndChild; the rounding pushed
    // before the child began is popped after it.
    pop_round_button_style();
    pop_font_at();
    igEndChild();
    igPopStyleVar();
    return pressed;
}

void build_toggle_button(bool& collapsed, double s, double y) {
    const char* glyph = collapsed ? GLYPH_PANEL_COLLAPSED : GLYPH_PANEL_EXPANDED;
    if (build_glyph_toggle("##Toggle", {ROUNDING * float(s), float(y)}, glyph, COLOR_UI_BG, s)) {
        collapsed = !collapsed;
    }
}

// The label is both the drawn glyph and the button's ID, so two such buttons in one window need
// different labels.
bool build_square_icon_button(const char* label, ImVec2 at, double s) {
    const float fs = float(s);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, ROUNDING * fs);
    igPushStyleVar_Vec2(ImGuiStyleVar_ButtonTextAlign, {0.5f, 0.5f});
    igPushStyleColor_Vec4(ImGuiCol_Button, COLOR_UI_BG_TOP_BAR);
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, COLOR_BUTTON_HOVERED);
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, COLOR_BUTTON_PRESSED);
    push_font_at(font_icon, 0.9 * s);
    igSetCursorPos(at);
    const bool clicked = igButton(label, {30.0f * fs, 30.0f * fs});
    pop_font_at();
    igPopStyleColor(3);
    igPopStyleVar(3);
    return clicked;
}

void build_manual_button(PresenterContext& presenter, const std::string& page, double s, double y) {
    const float fs = float(s);
    const std::string label = translate(TEXT_MANUAL);
    const float width =
        2.0f * MANUAL_PADDING * fs + text_size_at(font_bold, s, label).x + text_size_at(font_icon, s, GLYPH_MANUAL).x;
    igSetCursorPos({MANUAL_X * fs, float(y)});
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, ROUNDING * fs);
    // Sized to the button: the GUI has no child that follows its content in the same frame.
    igBeginChild_Str("##Edit", {width, 30.0f * fs}, ImGuiChildFlags_AlwaysUseWindowPadding, ImGuiWindowFlags_None);
    push_round_button_style(s, COLOR_UI_BG);
    // The caption mixes two fonts, which one button label cannot do, so an unlabelled button lies
    // below and both texts are drawn over it.
    if (igButton("##Button", {width, 30.0f * fs})) {
        open(presenter.board.popups.manual, init_popup_manual(page));
    }
    igSetCursorPos({MANUAL_PADDING * fs, 0.0f});
    push_font_at(font_regular, s);
    igTextUnformatted(label.c_str());
    pop_font_at();
    igSameLine();
    push_font_at(font_icon, s);
    igTextUnformatted(GLYPH_MANUAL);
    pop_font_at();
    pop_round_button_style();
    igEndChild();
    igPopStyleVar();
}

// The caller must pop three colours after its button.
void push_guide_button_colors() {
    igPushStyleColor_Vec4(ImGuiCol_Button, igColor(0xC9982EFF));
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, igColor(0xE6BE67FF));
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, igColor(0xB9982EFF));
}

// w is the width to centre in, measured from the window's left edge. Text wider than w gets a
// negative x and sticks out on both sides.
void draw_centred_text(const std::string& text, float w, float y) {
    igSetCursorPos({(w - igCalcTextSize(text.c_str()).x) * 0.5f, y});
    igTextUnformatted(text.c_str());
}

bool build_prev_button(double s, double h) { return build_page_button(PREV_PAGE, s, h); }
bool build_next_button(double s, double h) { return build_page_button(NEXT_PAGE, s, h); }
bool build_add_prev_button(double s, double h) { return build_page_button(ADD_PREV_PAGE, s, h); }
bool build_add_next_button(double s, double h) { return build_page_button(ADD_NEXT_PAGE, s, h); }
bool build_del_this_button(double s, double h) { return build_page_button(DEL_THIS_PAGE, s, h); }

// Gives left, top, right and bottom relative to the pin's anchor, before scaling: a bar 4 thick
// from 15 to 40 away, pointing right, down, left or up for sides 0 to 3. An edge pin gets an empty
// rectangle.
ArrowRect get_arrow_rect(uint8_t side, Point pin) {
    if (is_edge_pin(side, pin)) return {0.0f, 0.0f, 0.0f, 0.0f};
    switch (pin_side(side)) {
    case 0: return {15.0f, -2.0f, 40.0f, 2.0f};
    case 1: return {-2.0f, 15.0f, 2.0f, 40.0f};
    case 2: return {-40.0f, -2.0f, -15.0f, 2.0f};
    default: return {-2.0f, -40.0f, 2.0f, -15.0f};
    }
}

// Returns the label's top left corner relative to the anchor, 5 s beyond the bar's end at 40 s.
// For side 2, a 60 by 20 label at s = 1 gets (-105, -10), so its right edge lies at -45.
ImVec2 get_label_offset(uint8_t side, Point pin, ImVec2 label_size, double s) {
    const float fs = float(s);
    const float w = label_size.x;
    const float h = label_size.y;
    switch (pin_side(side)) {
    case 0: return {45.0f * fs, -h / 2.0f};
    case 1: return {-w / 2.0f, (is_edge_pin(side, pin) ? 5.0f : 45.0f) * fs};
    case 2: return {-w - 45.0f * fs, -h / 2.0f};
    default: return {-w / 2.0f, -h - (is_edge_pin(side, pin) ? 8.0f : 45.0f) * fs};
    }
}

void build_custom_component_preview(int64_t custom_id, double H, ImVec2 D, double s) {
    push_font_at(font_bold, 0.8 * s);
    const std::optional<Texture> picture =
        create_texture_unsafe(get_captured_path(custom_id), FILTER_LINEAR, WRAP_CLAMP_TO_BORDER);
    // Without a picture neither image nor pin names are drawn, but the font pushed above must
    // still come off.
    if (!picture.has_value()) {
        pop_font_at();
        return;
    }
    // With H = 300 the band is 180 high and starts at 90, which leaves 30 below it.
    const float band = float(18.0 * H / 30.0);
    const float margin = float(9.0 * H / 30.0);
    // Components at least 10 units high fill the band; lower ones share the scale of a 10-unit one.
    const ImVec2 size{picture->size.x, picture->size.y};
    // With a band of 180, a 20 by 20 picture is drawn 180 by 180 and a 20 by 5 one 360 by 90. The
    // lower limit of 10 also rules out a division by zero.
    const ImVec2 drawn = size / std::max(size.y, 10.0f) * band;
    const ImVec2 p{(D.x - drawn.x) * 0.5f, (band - drawn.y) * 0.5f + margin};
    igSetCursorPos(p);
    // The same corner in screen coordinates, read before igImage moves the cursor: the draw list
    // needs these for the bars, while the names are placed in window coordinates.
    const ImVec2 q = igGetCursorScreenPos();
    igImage(picture->id, drawn, {0.0f, 0.0f}, {1.0f, 1.0f}, igColor(0xFFFFFFFF), igColor(0x00000000));
    // Called while the bold font is still pushed, so the names are measured and drawn in it.
    draw_pin_labels(custom_id, p, q, drawn, s);
    pop_font_at();
}

void draw_pin_labels(int64_t custom_id, ImVec2 at, ImVec2 screen_at, ImVec2 size, double s) {
    // Every bar first, then the names, so no bar crosses a name.
    const float fs = float(s);
    const std::vector<PinLabel> labels = get_label_offsets(com_custom, custom_id);
    for (const PinLabel& label : labels) {
        // label.offset is multiplied by the drawn size: (0.5, 1) on a 360 by 90 picture lies 180
        // to the right of its corner and 90 below.
        const ImVec2 anchor = screen_at + ImVec2{label.offset.x, label.offset.y} * size;
        const ArrowRect arrow = get_arrow_rect(label.facing, label.position);
        ImDrawList_AddRectFilled(igGetWindowDrawList(), anchor + ImVec2{arrow[0], arrow[1]} * fs,
                                 anchor + ImVec2{arrow[2], arrow[3]} * fs, 0xFFFFFFFFu, ROUNDING * fs, 0);
    }
    for (const PinLabel& label : labels) {
        const std::string text = translate(label.name);
        const ImVec2 offset = get_label_offset(label.facing, label.position, igCalcTextSize(text.c_str()), s);
        igSetCursorPos(at + ImVec2{label.offset.x, label.offset.y} * size + offset);
        igTextUnformatted(text.c_str());
    }
}

}  // namespace korvella
