/*
 * Builds each 32-pixel cursor from its own blank picture: a badge painter runs first, then the
 * shared pointer is laid over it, so the pointer wins where the two meet. Within a badge, the
 * order of painting decides what stays visible: the rim, the face, then details such as dots or a
 * cross.
 */
#include "cursor_pictures.hpp"

#include <functional>
#include <utility>

namespace picture {

namespace {

constexpr int CURSOR_PIXELS = 32;
const Rgba RIM{0.05f, 0.05f, 0.07f, 1.0f};

// A shape drawn twice, a dark rim first and the face over it, so it reads on light and dark boards alike.
void paint_rimmed(Picture& picture, const std::function<Shape(float grow)>& shape, Rgba face) {
    // The builder is called once per size and must widen its shape by `grow` on all sides; the
    // face then covers all but that border.
    paint(picture, shape(1.2f), RIM);
    paint(picture, shape(0.0f), face);
}

void paint_pointer(Picture& picture) {
    const std::vector<std::pair<float, float>> outline = {{0.5f, 0.5f},  {0.5f, 16.0f}, {4.5f, 12.2f}, {7.4f, 18.5f},
                                                          {9.8f, 17.4f}, {7.0f, 11.2f}, {12.2f, 11.2f}};
    paint(picture, polygon(outline), OPAQUE_WHITE);
    // The edges are stroked after the fill, 0.7 to each side of the outline. The modulo closes it:
    // with 7 points, k = 6 draws from point 6 back to point 0.
    for (size_t k = 0; k < outline.size(); ++k) {
        const auto [x0, y0] = outline[k];
        const auto [x1, y1] = outline[(k + 1) % outline.size()];
        paint(picture, segment(x0, y0, x1, y1, 0.7f), RIM);
    }
}

Picture with_badge(const std::function<void(Picture&)>& badge) {
    Picture cursor = blank_picture(CURSOR_PIXELS, CURSOR_PIXELS);
    badge(cursor);
    paint_pointer(cursor);
    return cursor;
}

// Four arrows out from the badge's centre: drag to resize.
void size_badge(Picture& picture) {
    constexpr float CX = 22.5f;
    constexpr float CY = 22.5f;
    constexpr float REACH = 7.5f;
    paint_rimmed(
        picture,
        [&](float grow) {
            Shape bars = both(segment(CX - REACH, CY, CX + REACH, CY, 1.1f + grow),
                              segment(CX, CY - REACH, CX, CY + REACH, 1.1f + grow));
            // For the right arrow with no growth, the tip is at x = 22.5 + 8.5 = 31 and the base
            // at 22.5 + 4.9 = 27.4. (-dy, dx) is the direction turned a quarter, so one formula
            // serves all four arrows.
            const float tip = REACH + 1.0f + grow;
            const float side = 2.6f + grow;
            const float back = REACH - 2.6f - 0.5f * grow;
            for (const auto& [dx, dy] :
                 {std::pair{1.0f, 0.0f}, std::pair{-1.0f, 0.0f}, std::pair{0.0f, 1.0f}, std::pair{0.0f, -1.0f}}) {
                bars = both(bars, polygon({{CX + dx * tip, CY + dy * tip},
                                           {CX + dx * back - dy * side, CY + dy * back + dx * side},
                                           {CX + dx * back + dy * side, CY + dy * back - dx * side}}));
            }
            return bars;
        },
        OPAQUE_WHITE);
}

// A speech bubble with three dots: write a comment.
void comment_badge(Picture& picture) {
    paint_rimmed(
        picture,
        [](float grow) {
            // The tail starts at y = 26, inside the bubble that ends at 27, so the two join
            // without a gap.
            return both(rounded_rect(13.0f - grow, 14.0f - grow, 31.0f + grow, 27.0f + grow, 3.5f + grow),
                        polygon({{16.0f - grow, 26.0f}, {22.0f + grow, 26.0f}, {15.5f - grow, 31.5f + grow}}));
        },
        OPAQUE_WHITE);
    for (float x : {17.5f, 22.0f, 26.5f}) paint(picture, circle(x, 20.5f, 1.5f), RIM);
}

// A red disc with a white cross: delete.
void delete_badge(Picture& picture) {
    paint_rimmed(picture, [](float grow) { return circle(23.0f, 23.0f, 8.0f + grow); }, {0.86f, 0.2f, 0.2f, 1.0f});
    paint(picture, segment(19.5f, 19.5f, 26.5f, 26.5f, 1.4f), OPAQUE_WHITE);
    paint(picture, segment(26.5f, 19.5f, 19.5f, 26.5f, 1.4f), OPAQUE_WHITE);
}

}  // namespace

std::vector<NamedPicture> draw_cursor_pictures() {
    std::vector<NamedPicture> pictures;
    pictures.emplace_back("cursors/size.png", with_badge(size_badge));
    pictures.emplace_back("cursors/comment.png", with_badge(comment_badge));
    pictures.emplace_back("cursors/delete.png", with_badge(delete_badge));
    return pictures;
}

}  // namespace picture
