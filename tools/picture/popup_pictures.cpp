#include "popup_pictures.hpp"

#include <utility>

namespace picture {

namespace {

constexpr int CLOSE_PIXELS = 48;

// Two white strokes with round ends on a faint dark rim, so the cross keeps its edge on every shade of the
// button's red.
Picture draw_close_icon() {
    constexpr float S = CLOSE_PIXELS;
    constexpr float INSET = 11.0f;
    Picture icon = blank_picture(CLOSE_PIXELS, CLOSE_PIXELS);
    const Rgba rim{0.08f, 0.09f, 0.13f, 0.45f};
    const Rgba white{1.0f, 1.0f, 1.0f, 1.0f};
    for (const auto& [half_width, color] : {std::pair{5.0f, rim}, std::pair{3.6f, white}}) {
        paint(icon, segment(INSET, INSET, S - INSET, S - INSET, half_width), color);
        paint(icon, segment(S - INSET, INSET, INSET, S - INSET, half_width), color);
    }
    return icon;
}

}  // namespace

std::vector<NamedPicture> draw_popup_pictures() {
    std::vector<NamedPicture> pictures;
    pictures.emplace_back("dialogue/close.png", draw_close_icon());
    return pictures;
}

}  // namespace picture
