/*
 * Draws the current state of a timed fade as darkness around a rectangle, with a stretched frame
 * picture on the rectangle itself. A full-viewport window without background or input supplies the
 * origin of the dark bands, while the drawing goes to the foreground list. Position, size and
 * opacity all come from the same evaluated state, so frame and bands move together.
 */
#include "presenter/screens/board/dark_overlay.hpp"

#include "platform/gui/gui.hpp"
#include "platform/gui/gui_flags.hpp"
#include "presenter/gui/converters.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/panel_parts/board_pictures.hpp"

namespace korvella::dark_overlay {

namespace {

constexpr int32_t OVERLAY_WINDOW_FLAGS =
    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollbar |
    ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBackground |
    ImGuiWindowFlags_NoMouseInputs | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoBringToFrontOnFocus;
// Texture coordinates of the slice borders: each corner takes a tenth of the picture, the middle
// the other eight tenths.
constexpr float SLICE_EDGES[4] = {0.0f, 0.1f, 0.9f, 1.0f};

// The nine slices: corners c, edges and centre stretched over the rectangle at m of size z.
// Without the picture a plain frame of the corner's width marks the rectangle.
void draw_focus_slices(ImDrawList* list, ImVec2 m, ImVec2 z, ImVec2 c, float alpha) {
    const std::optional<Texture> picture = board_picture(FOCUS_PICTURE);
    if (!picture.has_value()) {
        ImDrawList_AddRect(list, m, m + z, color_to_uint32({0.0f, 0.0f, 0.0f, alpha}), 0.0f, 0, c.x);
        return;
    }
    const uint32_t tint = color_to_uint32({1.0f, 1.0f, 1.0f, alpha});
    // Corners keep their size and the middle takes the rest: m.x 100, z.x 300 and c.x 10 give 100,
    // 110, 390 and 400. The rectangle has to be at least two corners wide and high for these to
    // stay in order.
    const float xs[4] = {m.x, m.x + c.x, m.x + z.x - c.x, m.x + z.x};
    const float ys[4] = {m.y, m.y + c.y, m.y + z.y - c.y, m.y + z.y};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            ImDrawList_AddImage(list, picture->id, {xs[column], ys[row]}, {xs[column + 1], ys[row + 1]},
                                {SLICE_EDGES[column], SLICE_EDGES[row]}, {SLICE_EDGES[column + 1], SLICE_EDGES[row + 1]},
                                tint);
        }
    }
}

// The top and bottom bands span the full width, the side bands just the rectangle's height. They
// must not overlap, as a half-transparent black drawn twice would be darker there. On a screen of
// 1000 by 600 with m (100, 50) and z (300, 200), the sides cover x 0 to 100 and 400 to 1000, both
// for y 50 to 250.
void draw_darkness(ImDrawList* list, ImVec2 p, ImVec2 d, ImVec2 m, ImVec2 z, uint32_t black) {
    ImDrawList_AddRectFilled(list, p, p + ImVec2{d.x, m.y}, black);
    ImDrawList_AddRectFilled(list, p + ImVec2{0.0f, m.y + z.y}, p + d, black);
    ImDrawList_AddRectFilled(list, p + ImVec2{0.0f, m.y}, p + ImVec2{m.x, m.y + z.y}, black);
    ImDrawList_AddRectFilled(list, p + ImVec2{m.x + z.x, m.y}, p + ImVec2{d.x, m.y + z.y}, black);
}

}  // namespace

void build(std::optional<DarkOverlayFade>& fade, const SecondsClock& now, ImVec2 screen_size, double scale) {
    // Expired fades are removed before the check below, so a finished fade-out draws no further
    // frame.
    clear_if_fully_hidden(fade, now);
    if (!fade.has_value()) return;
    const OverlayState state = current_state(*fade, now);
    const ImVec2 m{state.position.x, state.position.y};
    const ImVec2 z{state.size.x, state.size.y};
    const float alpha = static_cast<float>(state.opacity);
    const GuiViewport viewport = igGetMainViewport();
    igSetNextWindowPos(viewport.Pos + viewport.Size / 2.0f, ImGuiCond_Always, {0.5f, 0.5f});
    igSetNextWindowSize(viewport.Size, ImGuiCond_Always);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_WindowBorderSize, 0.0f);
    igPushStyleVar_Float(ImGuiStyleVar_WindowRounding, 0.0f);
    igBegin(WINDOW_NAME, nullptr, OVERLAY_WINDOW_FLAGS);
    // The three style values matter when the window begins, so they can be dropped right after it.
    igPopStyleVar(3);
    ImDrawList* list = igGetForegroundDrawList_ViewportPtr(viewport);
    const ImVec2 corner = ImVec2{10.0f, 10.0f} * static_cast<float>(scale);
    draw_focus_slices(list, m, z, corner, alpha);
    // With the cursor at the window's corner, its screen position is the origin the bands are
    // measured from.
    igSetCursorPos({0.0f, 0.0f});
    draw_darkness(list, igGetCursorScreenPos(), screen_size, m, z, color_to_uint32({0.0f, 0.0f, 0.0f, alpha}));
    igEnd();
}

}  // namespace korvella::dark_overlay
