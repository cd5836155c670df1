/*
 * Paints the menu's pictures from geometric shapes, with no image or font read. The wordmark is
 * built from stroke points scaled to pixels, while the badge and the symbols combine circles,
 * rectangles and polygons into a Shape before painting. Later paint covers earlier paint, so the
 * order of calls sets what lies in front. draw_menu_pictures gathers the results under their file
 * names.
 */
#include "menu_pictures.hpp"

#include <array>
#include <string>
#include <utility>

namespace picture {

namespace {

constexpr float LETTER_HEIGHT = 110.0f;
constexpr float STROKE = 9.0f;  // half width of a letter's stroke

const Rgba MENU_INK{0.92f, 0.92f, 0.94f, 1.0f};
const Rgba MENU_GOLD{0.93f, 0.73f, 0.20f, 1.0f};
const Rgba MENU_CHIP{0.19f, 0.19f, 0.22f, 1.0f};
const Rgba MENU_EDGE{0.42f, 0.42f, 0.47f, 1.0f};
const Rgba LAMP_ON{0.30f, 0.80f, 0.42f, 1.0f};
const Rgba LAMP_OFF{0.85f, 0.33f, 0.33f, 1.0f};
const Rgba GREY{0.73f, 0.73f, 0.73f, 1.0f};  // the menu's text colour at rest

// A letter as strokes through points in a 1 x 1 box, y downward.
using Stroke = std::vector<std::pair<float, float>>;
// Points are scaled by LETTER_HEIGHT both across and down; width only decides where the next
// letter starts.
struct Letter {
    float width = 0.9f;  // of the box's height
    std::vector<Stroke> strokes{};
};

const Letter K{0.8f, {{{0, 0}, {0, 1}}, {{0.8f, 0}, {0, 0.58f}}, {{0.28f, 0.38f}, {0.8f, 1}}}};
const Letter O{0.9f,
               {{{0.45f, 0},
                 {0.78f, 0.1f},
                 {0.9f, 0.5f},
                 {0.78f, 0.9f},
                 {0.45f, 1},
                 {0.12f, 0.9f},
                 {0, 0.5f},
                 {0.12f, 0.1f},
                 {0.45f, 0}}}};
const Letter R{0.8f,
               {{{0, 1}, {0, 0}, {0.55f, 0}, {0.78f, 0.12f}, {0.78f, 0.4f}, {0.55f, 0.52f}, {0, 0.52f}},
                {{0.4f, 0.52f}, {0.8f, 1}}}};
const Letter V{0.9f, {{{0, 0}, {0.45f, 1}, {0.9f, 0}}}};
const Letter E{0.7f, {{{0.7f, 0}, {0, 0}, {0, 1}, {0.7f, 1}}, {{0, 0.5f}, {0.55f, 0.5f}}}};
const Letter L{0.65f, {{{0, 0}, {0, 1}, {0.65f, 1}}}};
const Letter A{0.9f, {{{0, 1}, {0.45f, 0}, {0.9f, 1}}, {{0.18f, 0.64f}, {0.72f, 0.64f}}}};

const std::array<const Letter*, 8> WORDMARK{&K, &O, &R, &V, &E, &L, &L, &A};

Picture draw_logo_header() {
    const float gap = 0.32f * LETTER_HEIGHT;
    // Together with the 2 * STROKE added below, this leaves 18 pixels on each side, half of which
    // the strokes' own thickness fills. The eight widths add up to 6.3, so 693 for letters, 246.4
    // for seven gaps and 36 for margins make 975.4, cut to 975.
    float width = 2.0f * STROKE;
    for (const Letter* letter : WORDMARK) width += letter->width * LETTER_HEIGHT + gap;
    width -= gap;
    Picture header = blank_picture(int(width + 2.0f * STROKE), int(LETTER_HEIGHT + 4.0f * STROKE));
    float x = 2.0f * STROKE;
    const float y = 2.0f * STROKE;
    for (const Letter* letter : WORDMARK) {
        for (const Stroke& stroke : letter->strokes) {
            // Joins each point to the one before it, so a stroke needs at least two points to
            // show. O closes because its last point repeats its first.
            for (size_t i = 1; i < stroke.size(); ++i) {
                paint(header,
                      segment(x + stroke[i - 1].first * LETTER_HEIGHT, y + stroke[i - 1].second * LETTER_HEIGHT,
                              x + stroke[i].first * LETTER_HEIGHT, y + stroke[i].second * LETTER_HEIGHT, STROKE),
                      MENU_INK);
            }
        }
        x += letter->width * LETTER_HEIGHT + gap;
    }
    return header;
}

// An AND gate's body: a flat back at x0 and a round front reaching x1, facing right.
Shape and_body(float x0, float y0, float x1, float y1) {
    const float radius = (y1 - y0) / 2.0f;
    // Centre of the round front. For the badge's outer body, from 140 to 255 across and 120 to 280
    // down, the radius is 80 and the centre 175. The circle then reaches back to 95, and the part
    // left of the flat back at 140 has to be cut away.
    const float front = x1 - radius;
    const Shape round_front = without(circle(front, (y0 + y1) / 2.0f, radius), rounded_rect(0, y0, x0, y1, 0));
    return both(rounded_rect(x0, y0, front, y1, 0), round_front);
}

// A round badge: an AND gate with a lamp on each input and one on its output.
Picture draw_logo() {
    constexpr int SIZE = 400;
    Picture logo = blank_picture(SIZE, SIZE);
    paint(logo, circle(200, 200, 190), MENU_EDGE);
    paint(logo, circle(200, 200, 178), MENU_CHIP);
    // The upper input is lit and the lower is not, so the AND gate's output lamp is off.
    for (float y : {160.0f, 240.0f}) {
        paint(logo, segment(70, y, 150, y, 8), MENU_GOLD);
        paint(logo, circle(70, y, 18), y < 200 ? LAMP_ON : LAMP_OFF);
    }
    // Both bodies have their front centred at 175, so the wall is an even 18 thick. Painted after
    // the input wires, it covers their ends.
    paint(logo, without(and_body(140, 120, 255, 280), and_body(158, 138, 237, 262)), MENU_GOLD);
    paint(logo, segment(255, 200, 330, 200, 8), MENU_GOLD);
    paint(logo, circle(330, 200, 18), LAMP_OFF);
    return logo;
}

// The symbols, drawn in one colour on a 64-pixel square.
Shape people() {
    return both(both(circle(24, 22, 9), circle(42, 24, 7.5f)),
                both(rounded_rect(9, 34, 39, 54, 10), rounded_rect(32, 35, 56, 52, 9)));
}

Shape speech_bubble() {
    // The tail starts at 40, above the body's lower edge at 44, so the two join without a seam.
    const Shape body = both(rounded_rect(6, 10, 58, 44, 12), polygon({{16, 40}, {30, 40}, {14, 56}}));
    return without(body, both(both(circle(20, 27, 4.5f), circle(32, 27, 4.5f)), circle(44, 27, 4.5f)));
}

Shape play_button() { return without(rounded_rect(4, 12, 60, 52, 12), polygon({{26, 21}, {26, 43}, {44, 32}})); }

Shape two_bubbles() {
    const Shape back = both(rounded_rect(20, 6, 60, 34, 10), polygon({{46, 30}, {54, 30}, {56, 40}}));
    const Shape front = both(rounded_rect(4, 22, 44, 52, 10), polygon({{10, 48}, {20, 48}, {8, 60}}));
    // The back bubble is first cut by the front one's body grown by 3 on each side. In a single
    // colour, that clear gap is what keeps the two apart.
    return both(without(back, rounded_rect(1, 19, 47, 55, 12)), front);
}

struct CommunityIcon {
    const char* name = "";
    // Must be set in every entry, since draw_menu_pictures calls it directly.
    Shape (*symbol)() = nullptr;
    Rgba accent{};
};

const std::array<CommunityIcon, 4> COMMUNITY_ICONS{{
    {"qq", &people, {0.25f, 0.62f, 0.95f, 1.0f}},
    {"reddit", &speech_bubble, {0.98f, 0.45f, 0.20f, 1.0f}},
    {"youtube", &play_button, {0.93f, 0.25f, 0.25f, 1.0f}},
    {"discord", &two_bubbles, {0.45f, 0.50f, 0.95f, 1.0f}},
}};

Picture draw_icon(const Shape& symbol, Rgba color) {
    Picture icon = blank_picture(ICON_PIXELS, ICON_PIXELS);
    paint(icon, symbol, color);
    return icon;
}

}  // namespace

std::vector<NamedPicture> draw_menu_pictures() {
    std::vector<NamedPicture> pictures{};
    pictures.emplace_back("common/logo_header.png", draw_logo_header());
    pictures.emplace_back("common/logo.png", draw_logo());
    for (const CommunityIcon& icon : COMMUNITY_ICONS) {
        // Built once and painted twice, so both states share one outline and only the colour
        // changes.
        const Shape symbol = icon.symbol();
        pictures.emplace_back(std::string("main_menu/") + icon.name + ".png", draw_icon(symbol, icon.accent));
        pictures.emplace_back(std::string("main_menu/") + icon.name + "_grey.png", draw_icon(symbol, GREY));
    }
    return pictures;
}

}  // namespace picture
