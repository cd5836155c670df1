/*
 * Holds the styling, placement and small widgets that the board popups are assembled from. Push
 * and pop functions come in pairs whose counts must match, and style pushes that stay within one
 * function are undone by scope guards. The title bar is stacked from three child windows: a
 * rounded bar, a flat strip over its lower corners, and a content child with the close button.
 * That last child is still open when build_title_bar_frame returns, so its caller has to end it.
 * The remaining helpers clamp typed sizes and filter out stale component indices.
 */
#include "presenter/screens/board/popups/common.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "model/board/memory_manager.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/flows/board/queries/value_format.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella {

namespace {

constexpr int32_t TITLE_BAR_BACKGROUND_FLAGS = ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
constexpr int32_t TITLE_BAR_CONTENT_FLAGS = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                            ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                            ImGuiWindowFlags_NoCollapse;

// A bordered, rounded bar, and below its lower part a flat strip that hides the lower rounded corners.
void draw_title_bar_background(float s, float height, float rounding) {
    {
        igPushStyleVar_Float(ImGuiStyleVar_ChildBorderSize, 2.0f * s);
        igPushStyleColor_Vec4(ImGuiCol_Border, COLOR_UI_BORDER);
        igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, rounding);
        igPushStyleColor_Vec4(ImGuiCol_ChildBg, igColor(TITLE_BAR_COLOR_DEFAULT));
        auto pop_vars = popping_style_vars(2);
        auto pop_colors = popping_style_colors(2);
        igSetCursorPos({0.0f, 0.0f});
        igBeginChild_Str("##TitleBar1", {igGetWindowWidth(), 0.95f * height + rounding}, ImGuiChildFlags_Borders,
                         TITLE_BAR_BACKGROUND_FLAGS);
        igEndChild();
    }
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 0.0f);
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, igColor(TITLE_BAR_COLOR_DEFAULT));
    auto pop_vars = popping_style_vars(1);
    auto pop_colors = popping_style_colors(1);
    // The strip starts where the lower corners begin to curve. At s = 1 the bar is 0.95 * 34 + 10
    // = 42.3 high with a rounding of 10, so the strip starts at 32.3; being 1.7 + 10 = 11.7 high,
    // it ends at 44, just below the bar.
    igSetCursorPos({2.5f * s, 0.95f * height});
    igBeginChild_Str("##TitleBar2", {igGetWindowWidth() - 3.98f * s, 0.05f * height + rounding},
                     ImGuiChildFlags_None, TITLE_BAR_BACKGROUND_FLAGS);
    igEndChild();
}

void draw_close_icon(ImVec2 button_pos, ImVec2 button_size) {
    std::optional<Texture> picture = create_texture(CLOSE_ICON_PATH, FILTER_LINEAR, WRAP_CLAMP_TO_BORDER);
    if (picture) {
        // 0.175 + 0.65 + 0.175 = 1, so the picture is centred: a button of 30 pixels gets a
        // picture of 19.5, set in by 5.25.
        igSetCursorPos(button_pos + button_size * 0.175f);
        igImage(picture->id, button_size * 0.65f, {0.0f, 0.0f}, {1.0f, 1.0f}, igColor(0xFFFFFFFF),
                igColor(0x00000000));
        return;
    }
    // The glyph is measured in the current font, so the icon font has to be pushed by now, as
    // build_close_button does.
    igSetCursorPos(button_pos + (button_size - igCalcTextSize(CLOSE_GLYPH)) * 0.5f);
    igText("%s", CLOSE_GLYPH);
}

bool build_close_button(float s, double scale) {
    const ImVec2 size{CLOSE_BUTTON_SIZE * s, CLOSE_BUTTON_SIZE * s};
    // In a window 400 wide at s = 1 the button starts at 400 - 30 - 7 = 363, which leaves the
    // margin free on its right.
    igSetCursorPosX(igGetWindowWidth() - CLOSE_BUTTON_SIZE * s - CLOSE_BUTTON_MARGIN * s);
    igSetCursorPosY(CLOSE_BUTTON_MARGIN * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    igPushStyleColor_Vec4(ImGuiCol_Button, igColor(CLOSE_BUTTON_COLOR));
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, igColor(CLOSE_BUTTON_COLOR_HOVERED));
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, igColor(CLOSE_BUTTON_COLOR_ACTIVE));
    auto pop_padding = popping_style_vars(1);
    auto pop_colors = popping_style_colors(3);
    auto font = scoped_font(font_icon, 0.9, scale);
    // Taken before the button is submitted, because that moves the cursor; the icon is then laid
    // over the button at this spot.
    const ImVec2 pos = igGetCursorPos();
    bool clicked = false;
    {
        igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 10.0f * s);
        auto pop_rounding = popping_style_vars(1);
        clicked = igButton("##Image", size);
    }
    draw_close_icon(pos, size);
    return clicked;
}

}  // namespace

void push_font(FontFile font, double factor, double scale) { push_font_at(font, factor * scale); }

void pop_font() { pop_font_at(); }

ImVec2 text_size(FontFile font, double factor, double scale, const std::string& text) {
    return text_size_at(font, factor * scale, text);
}

void build_title(const std::string& title, double scale) {
    auto font = scoped_font(font_bold, 1.0, scale);
    igSetCursorPosX((igGetWindowWidth() - igCalcTextSize(title.c_str()).x) * 0.5f);
    igText("%s", title.c_str());
}

void push_field_frame(double scale) {
    const float s = static_cast<float>(scale);
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 10.0f * s);
    igPushStyleVar_Float(ImGuiStyleVar_FrameBorderSize, 1.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, ImVec2{FIELD_PADDING, FIELD_PADDING} * s);
    igPushStyleColor_Vec4(ImGuiCol_FrameBg, COLOR_POPUP_INPUT_BG);
}

void pop_field_frame() {
    igPopStyleVar(3);
    igPopStyleColor(1);
}

bool build_ok_button(double scale) {
    const float s = static_cast<float>(scale);
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 10.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, ImVec2{OK_BUTTON_PADDING, 0.0f} * s);
    auto pop_vars = popping_style_vars(2);
    // The font comes before the measuring, or the width would fit another font. At s = 1 a text 24
    // wide gives 2 * 20 + 24 = 64.
    auto font = scoped_font(font_bold, 0.8, scale);
    const std::string ok = translate(TEXT_OK);
    const float width = 2.0f * OK_BUTTON_PADDING * s + igCalcTextSize(ok.c_str()).x;
    igSetCursorPosX((igGetWindowWidth() - width) * 0.5f);
    return igButton(ok.c_str(), {width, 0.0f});
}

Bits typed_bit_size(std::string_view typed) {
    // A parsed 0 or -5 becomes 1, and 100 becomes 64.
    return bits(std::clamp<int64_t>(parse_int_tolerant(typed, 0), 1, MAX_WIRE_WIDTH.amount));
}

void place_centred_window(const PresenterContext& presenter_ctx, ImVec2 screen_size) {
    const Vector2 last = presenter_ctx.window_size;
    const bool resized = last.x != screen_size.x || last.y != screen_size.y;
    // Going from 1280x720 to 1920x1080 selects ImGuiCond_Always and puts the window's centre at
    // (960, 540), even if it had been dragged elsewhere.
    igSetNextWindowPos(screen_size * 0.5f, resized ? ImGuiCond_Always : ImGuiCond_Appearing, {0.5f, 0.5f});
}

// The result points into the schematic's component list, so it holds only until that list changes;
// look it up again rather than keep it.
const Component* find_shown_memory(const ModelContext& model_ctx, int64_t component_index) {
    const std::vector<Component>& components = model_ctx.schematic.components;
    if (component_index < 0 || component_index >= static_cast<int64_t>(components.size())) return nullptr;
    const Component& component = components[static_cast<size_t>(component_index)];
    if (component.kind != com_ram || component.buffer.size.amount <= 0) return nullptr;
    const auto [first, second] = get_hex_editor_address_range(component.buffer);
    // Testing the smaller address works whichever of the two comes first.
    return std::min(first, second) != 0 ? &component : nullptr;
}

void push_modal_style(double scale) {
    const float s = static_cast<float>(scale);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, ImVec2{10.0f, 10.0f} * s);
    igPushStyleVar_Float(ImGuiStyleVar_WindowRounding, 10.0f * s);
    igPushStyleVar_Float(ImGuiStyleVar_PopupBorderSize, 1.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, ImVec2{10.0f, 10.0f} * s);
    igPushStyleColor_Vec4(ImGuiCol_Border, COLOR_UI_BORDER);
    igPushStyleColor_Vec4(ImGuiCol_PopupBg, COLOR_POPUP_BG);
}

void pop_modal_style() {
    // The counts follow push_modal_style: four variables and two colours. A push added there needs
    // its count raised here.
    igPopStyleVar(4);
    igPopStyleColor(2);
}

bool build_title_bar_frame(double scale) {
    const float s = static_cast<float>(scale);
    const float height = TITLE_BAR_HEIGHT * s;
    const float rounding = TITLE_BAR_ROUNDING * s;
    draw_title_bar_background(s, height, rounding);
    igSetCursorPos({0.0f, 0.0f});
    igBeginChild_Str("##TitleBar3", {igGetWindowWidth(), height + rounding}, ImGuiChildFlags_None,
                     TITLE_BAR_CONTENT_FLAGS);
    // On a throw the caller gets no result and would not end the child, so it is ended here first.
    // The close button's guards have unwound by then, so its styles are popped while the child is
    // still current.
    try {
        return build_close_button(s, scale);
    } catch (...) {
        igEndChild();
        throw;
    }
}

void build_title_bar(double scale, bool& is_open) {
    const bool clicked = build_title_bar_frame(scale);
    // The child is open whether or not the button was clicked, so it is ended before the early
    // return.
    igEndChild();
    if (!clicked) return;
    is_open = false;
    play_sound(snd_button);
}

}  // namespace korvella
