#include "board_screen_pictures.hpp"

#include <algorithm>
#include <cmath>

namespace picture {

namespace {

constexpr int HEAD_PIXELS = 64;
constexpr int FOCUS_PIXELS = 100;

// A round wire end: a disc with a darker rim and a small highlight, so it reads as a knob at any tint.
Picture draw_head(Rgba body, Rgba rim) {
    constexpr float C = HEAD_PIXELS / 2.0f;
    Picture head = blank_picture(HEAD_PIXELS, HEAD_PIXELS);
    paint(head, circle(C, C, C * 0.92f), rim);
    paint(head, circle(C, C, C * 0.74f), body);
    paint(head, circle(C * 0.78f, C * 0.74f, C * 0.18f), {1.0f, 1.0f, 1.0f, 0.55f});
    return head;
}

// Black at the outer edge, clear from a tenth inwards; the corners fade by their distance to the inner square.
Picture draw_focus_frame() {
    Picture frame = blank_picture(FOCUS_PIXELS, FOCUS_PIXELS);
    const float border = FOCUS_PIXELS * 0.1f;
    paint_coverage(frame,
                   [border](int x, int y) {
                       const float px = float(x) + 0.5f;
                       const float py = float(y) + 0.5f;
                       const float dx = std::max({border - px, px - (FOCUS_PIXELS - border), 0.0f});
                       const float dy = std::max({border - py, py - (FOCUS_PIXELS - border), 0.0f});
                       const float t = std::clamp(std::hypot(dx, dy) / border, 0.0f, 1.0f);
                       return t * t * (3.0f - 2.0f * t);
                   },
                   {0.0f, 0.0f, 0.0f, 1.0f});
    return frame;
}

}  // namespace

std::vector<NamedPicture> draw_board_screen_pictures() {
    std::vector<NamedPicture> pictures;
    pictures.emplace_back("wire/head_mask.png", draw_head({1.0f, 1.0f, 1.0f, 1.0f}, {0.72f, 0.72f, 0.72f, 1.0f}));
    pictures.emplace_back("wire/head_default.png", draw_head({0.89f, 0.62f, 0.27f, 1.0f}, {0.55f, 0.36f, 0.12f, 1.0f}));
    pictures.emplace_back("dark_overlay_focus.png", draw_focus_frame());
    return pictures;
}

}  // namespace picture
