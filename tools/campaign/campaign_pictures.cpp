/*
 * Draws two fixed pictures from filled shapes and writes them as PNG files into their level
 * folders. Each drawing starts from a blank canvas and paints from back to front, so the order of
 * the paint calls decides what stays visible. A picture that cannot be written ends the run with
 * an exception.
 */
#include "campaign_pictures.hpp"

#include <stdexcept>

#include "canvas.hpp"

namespace campaign_builder {

namespace {

using namespace picture;

const Rgba FACE{0.06f, 0.06f, 0.08f, 1.0f};
const Rgba RIM{0.42f, 0.45f, 0.52f, 1.0f};
const Rgba LIT{0.94f, 0.62f, 0.27f, 1.0f};
const Rgba WOOD{0.55f, 0.40f, 0.26f, 1.0f};
const Rgba WOOD_SHADE{0.40f, 0.28f, 0.18f, 1.0f};

// A bar between two points, pointed at both ends: the areas of a segment display, upright.
Shape area_bar(float x0, float y0, float x1, float y1) {
    // Half the bar's thickness, and the distance over which each end narrows to its point.
    constexpr float HALF = 9.0f;
    // Space left before each end, so that bars sharing a corner do not touch.
    constexpr float GAP = 4.0f;
    // From (40,40) to (110,40) the tips lie at x 44 and 106, with full thickness, y 31 to 49,
    // between x 53 and 97. The first point must be the left or upper one, and the ends at least 26
    // apart, or the outline folds over itself.
    if (y0 == y1) {
        return polygon({{x0 + GAP, y0},
                        {x0 + GAP + HALF, y0 - HALF},
                        {x1 - GAP - HALF, y0 - HALF},
                        {x1 - GAP, y0},
                        {x1 - GAP - HALF, y0 + HALF},
                        {x0 + GAP + HALF, y0 + HALF}});
    }
    return polygon({{x0, y0 + GAP},
                    {x0 + HALF, y0 + GAP + HALF},
                    {x0 + HALF, y1 - GAP - HALF},
                    {x0, y1 - GAP},
                    {x0 - HALF, y1 - GAP - HALF},
                    {x0 - HALF, y0 + GAP + HALF}});
}

// 160 x 240: the eight areas lit on a dark face. The level's panel writes each area's bit beside it.
Picture draw_segments() {
    constexpr float L = 40, R = 110, T = 40, M = 120, B = 200;
    Picture picture = blank_picture(160, 240);
    // The face is painted over this with an inset of 4, which leaves a rim 4 wide.
    paint(picture, rounded_rect(2, 2, 158, 238, 16), RIM);
    paint(picture, rounded_rect(6, 6, 154, 234, 13), FACE);
    const Shape areas[8] = {area_bar(L, T, R, T), area_bar(R, T, R, M), area_bar(R, M, R, B), area_bar(L, B, R, B),
                            area_bar(L, M, L, B), area_bar(L, T, L, M), area_bar(L, M, R, M), circle(132, 200, 9)};
    for (const Shape& area : areas) paint(picture, area, LIT);
    return picture;
}

// 420 x 150: three pegs on a board, five disks on the first, the largest at the bottom.
Picture draw_pegs() {
    Picture picture = blank_picture(420, 150);
    paint(picture, rounded_rect(6, 128, 414, 144, 5), WOOD_SHADE);
    // The pegs reach down to y 132, past the board's upper edge at 128, so no gap shows between
    // them.
    for (float x : {70.0f, 210.0f, 350.0f}) paint(picture, rounded_rect(x - 5, 20, x + 5, 132, 4), WOOD);
    const Rgba colours[5] = {{0.86f, 0.36f, 0.36f, 1.0f},
                             {0.93f, 0.62f, 0.27f, 1.0f},
                             {0.90f, 0.84f, 0.36f, 1.0f},
                             {0.40f, 0.74f, 0.46f, 1.0f},
                             {0.36f, 0.60f, 0.86f, 1.0f}};
    for (int disk = 0; disk < 5; ++disk) {
        // Disk 0 is the bottom one, with half width 52 and top 108; disk 4 has 16 and 28. Tops are
        // 20 apart and disks 18 high, so 2 stay free between them and above the board.
        const float half = 16.0f + 9.0f * float(4 - disk);
        const float top = 108.0f - 20.0f * float(disk);
        paint(picture, rounded_rect(70 - half, top, 70 + half, top + 18, 8), colours[disk]);
    }
    return picture;
}

void write(const std::filesystem::path& file, const Picture& picture) {
    if (!write_png(file, picture)) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

void write_campaign_pictures(const std::filesystem::path& campaign) {
    write(campaign / "rivoruvu_decoder" / "segments.png", draw_segments());
    write(campaign / "tower" / "pegs.png", draw_pegs());
}

}  // namespace campaign_builder
