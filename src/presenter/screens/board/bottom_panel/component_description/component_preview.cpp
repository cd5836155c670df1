/*
 * Places a component's captured picture in the panel and lays a bar and a name over it for each
 * pin label. The labels and the picture are fetched first, because the direction of the labels and
 * the fitted height together decide how far down the picture goes. The resulting corner is then
 * kept twice, as window coordinates for the text cursor and as screen coordinates for the draw
 * list, and both are handed to the label drawing.
 */
#include "presenter/screens/board/bottom_panel/component_description/component_preview.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/gui.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/flows/board/previews/snapshot.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/bottom_panel/common.hpp"
#include "presenter/screens/board/panel_parts/board_pictures.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella {

namespace {

constexpr double PIN_LABEL_SCALE = 0.8;
constexpr float BAR_ROUNDING = 10.0f;
constexpr uint8_t SIDE_UP = 3;

// Sides past 3 are drawn as up, so they count as up for the picture's place too.
bool points_up(const PinLabel& label) { return label.facing >= SIDE_UP; }

// The picture's size on screen: its pixels times s, at most half the panel wide.
ImVec2 fitted_size(ImVec2 pixels, double W, double s) {
    // Height is scaled before the width is overwritten, since the ratio needs the old width. With
    // s = 1 and W = 800, a 600 by 300 picture becomes 400 by 200.
    ImVec2 size = pixels * float(s);
    const float half = float(0.5 * W);
    if (half < size.x) {
        size.y = size.y * half / size.x;
        size.x = half;
    }
    return size;
}

// Without a picture its size comes from the grid rectangle the picture would cover.
ImVec2 picture_pixels(const std::optional<Texture>& picture, ComponentKind kind, int64_t custom_id) {
    if (picture.has_value()) return ImVec2{picture->size.x, picture->size.y} * float(PIXELS_PER_BOARD_UNIT);
    const VectorRect rect = get_snapshot_rect(kind, custom_id);
    return ImVec2{rect.max.x - rect.min.x, rect.max.y - rect.min.y} * float(PIXELS_PER_BOARD_UNIT);
}

// The label's offset is a share of the picture's size, so labels follow the picture when it is
// shrunk. p and o are the same corner: the bar needs screen coordinates (o), the cursor window
// coordinates (p).
void draw_pin_label(const PinLabel& label, ImVec2 p, ImVec2 o, ImVec2 size, double s) {
    const std::string text = translate(label.name);
    if (text.empty()) return;
    const float fs = float(s);
    const ImVec2 position{label.offset.x, label.offset.y};
    const ImVec2 anchor = o + position * size;
    const ArrowRect bar = get_arrow_rect(label.facing, label.position);
    ImDrawList_AddRectFilled(igGetWindowDrawList(), anchor + ImVec2{bar[0], bar[1]} * fs,
                             anchor + ImVec2{bar[2], bar[3]} * fs, igPackedColor32(0xFFFFFFFF), BAR_ROUNDING * fs, 0);
    const ImVec2 offset = get_label_offset(label.facing, label.position, igCalcTextSize(text.c_str()), s);
    igSetCursorPos(p + position * size + offset);
    igTextUnformatted(text.c_str());
}

}  // namespace

void build_component_preview(ComponentKind kind, int64_t custom_id, bool immutable, double W, double H, double s) {
    // The font must be current before draw_pin_label measures its text, or the names would sit off
    // their bars.
    push_font_at(font_bold, PIN_LABEL_SCALE * s);
    const std::vector<PinLabel> labels = get_label_offsets(kind, custom_id);
    const bool up = std::any_of(labels.begin(), labels.end(), points_up);
    const std::optional<Texture> picture = preview_picture(get_captured_path(kind, custom_id, immutable));
    const ImVec2 size = fitted_size(picture_pixels(picture, kind, custom_id), W, s);
    // With H = 300, a picture 200 tall starts at 50 and one 199 tall at 110; a label that points
    // up forces 110 at either height.
    const double y = up || size.y < 2.0 * H / 3.0 ? 11.0 * H / 30.0 : 5.0 * H / 30.0;
    const ImVec2 p{float(0.5 * (W - size.x)), float(y)};
    igSetCursorPos(p);
    const ImVec2 o = igGetCursorScreenPos();
    // A missing picture leaves its place blank and unlabelled.
    draw_board_picture(picture, size, {0.0f, 0.0f}, {1.0f, 1.0f}, igColor(0xFFFFFFFF), 0x00000000);
    if (picture.has_value()) {
        for (const PinLabel& label : labels) draw_pin_label(label, p, o, size, s);
    }
    pop_font_at();
}

void build_component_preview(const PanelFrame& frame) {
    const Component& component = frame.component;
    build_component_preview(component.kind, component.custom_id, component.is_immutable, frame.W, frame.H, frame.s);
}

}  // namespace korvella
