/*
 * Draws the file explorer's square icons from flat shapes, back to front, and enlarges some of
 * them into previews. An icon function returns a finished picture of its own, so a variant can
 * start from the closed folder and add its sign on top. Later paint covers earlier paint, so the
 * order of calls is part of each design.
 */
#include "file_explorer_pictures.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace picture {

namespace {

const Rgba PAPER{0.96f, 0.96f, 0.97f, 1.0f};
const Rgba SHADE{0.74f, 0.75f, 0.79f, 1.0f};  // the folder's back and the sheet's fold
// At alpha 0.55 the rim lets what lies under it show through, and two rims painted over each other
// come out stronger than one.
const Rgba EXPLORER_RIM{0.10f, 0.11f, 0.15f, 0.55f};  // keeps a light shape's edge on a light row
const Rgba EXPLORER_GOLD{0.93f, 0.70f, 0.25f, 1.0f};
const Rgba BLUE{0.36f, 0.60f, 0.92f, 1.0f};
const Rgba GREEN{0.35f, 0.78f, 0.42f, 1.0f};
const Rgba DARK{0.17f, 0.18f, 0.24f, 1.0f};

// A shape and a rim one and a half pixels around it.
void paint_rimmed(Picture& icon, const Shape& shape, const Shape& grown, Rgba color) {
    // `grown` comes from the caller, since a shape is only a yes or no test and cannot be widened
    // here. It goes first, because painted afterwards it would tint the shape itself.
    paint(icon, grown, EXPLORER_RIM);
    paint(icon, shape, color);
}

Shape folder_back() { return both(rounded_rect(6, 14, 28, 24, 3), rounded_rect(6, 18, 58, 52, 4)); }

Picture draw_folder_closed() {
    Picture icon = blank_picture(ICON_PIXELS, ICON_PIXELS);
    paint_rimmed(icon, folder_back(),
                 both(rounded_rect(4.5f, 12.5f, 29.5f, 25, 4), rounded_rect(4.5f, 16.5f, 59.5f, 53.5f, 5)), SHADE);
    // The front starts at y = 23, which leaves the tab and a 5 pixel strip of the back showing
    // above it.
    paint(icon, rounded_rect(6, 23, 58, 52, 4), PAPER);
    return icon;
}

// The back stands, the front leans forward as a flap opened towards the viewer.
Picture draw_folder_open() {
    Picture icon = blank_picture(ICON_PIXELS, ICON_PIXELS);
    paint_rimmed(icon, folder_back(),
                 both(rounded_rect(4.5f, 12.5f, 29.5f, 25, 4), rounded_rect(4.5f, 16.5f, 59.5f, 53.5f, 5)), SHADE);
    const Shape flap = polygon({{14, 28}, {62, 28}, {52, 52}, {4, 52}});
    paint(icon, polygon({{12.5f, 26.5f}, {64, 26.5f}, {53, 53.5f}, {1.5f, 53.5f}}), EXPLORER_RIM);
    paint(icon, flap, PAPER);
    return icon;
}

Picture draw_folder_new() {
    Picture icon = draw_folder_closed();
    paint(icon, circle(46, 44, 15), EXPLORER_RIM);
    paint(icon, circle(46, 44, 13.5f), GREEN);
    paint(icon, segment(46, 36, 46, 52, 2.6f), PAPER);
    paint(icon, segment(38, 44, 54, 44, 2.6f), PAPER);
    return icon;
}

// An arrow that leaves the folder upwards and turns back left: the folder above.
Picture draw_dir_up() {
    Picture icon = draw_folder_closed();
    const Rgba ink = DARK;
    paint(icon, segment(40, 46, 40, 32, 3.2f), ink);
    paint(icon, segment(40, 32, 24, 32, 3.2f), ink);
    // The head's base at x = 26 overlaps the shaft, which runs on to 24, so no gap shows between
    // them.
    paint(icon, polygon({{16, 32}, {26, 24}, {26, 40}}), ink);
    return icon;
}

// A sheet with a folded corner and lines of code in the editor's colours.
Picture draw_program_file() {
    Picture icon = blank_picture(ICON_PIXELS, ICON_PIXELS);
    const Shape sheet = polygon({{12, 4}, {40, 4}, {52, 16}, {52, 60}, {12, 60}});
    // The cut corner moves only 0.6 along x, from 40 to 40.6, while the top edge moves 1.5 up: 1.5
    // * (sqrt(2) - 1) is about 0.6, which keeps the rim 1.5 wide across the diagonal too.
    paint(icon, polygon({{10.5f, 2.5f}, {40.6f, 2.5f}, {53.5f, 15.4f}, {53.5f, 61.5f}, {10.5f, 61.5f}}), EXPLORER_RIM);
    paint(icon, sheet, PAPER);
    paint(icon, polygon({{40, 4}, {52, 16}, {40, 16}}), SHADE);
    const std::pair<float, Rgba> lines[] = {{24, BLUE}, {32, EXPLORER_GOLD}, {40, BLUE}, {48, GREEN}};
    float indent = 18;
    for (const auto& [y, color] : lines) {
        paint(icon, segment(indent, y, indent + 8, y, 2.0f), color);
        paint(icon, segment(indent + 13, y, 46, y, 2.0f), DARK);
        // The exact comparison works because a float holds 18 and 22 without rounding.
        indent = indent == 18 ? 22 : 18;
    }
    return icon;
}

// Pins on the four sides of a square body.
void paint_pins(Picture& icon, float x0, float y0, float x1, float y1, int count, Rgba color) {
    for (int k = 0; k < count; ++k) {
        // Pins sit in the middle of `count` equal slots, in a span that stays 6 away from each
        // corner. From 14 to 50 with 4 pins, t is 0.125, 0.375, 0.625 and 0.875, which gives x =
        // 23, 29, 35 and 41. The sides must be longer than 12 for the pins to spread in order.
        const float t = (float(k) + 0.5f) / float(count);
        const float x = x0 + 6 + t * (x1 - x0 - 12);
        const float y = y0 + 6 + t * (y1 - y0 - 12);
        paint(icon, segment(x, y0 - 6, x, y0, 1.8f), color);
        paint(icon, segment(x, y1, x, y1 + 6, 1.8f), color);
        paint(icon, segment(x0 - 6, y, x0, y, 1.8f), color);
        paint(icon, segment(x1, y, x1 + 6, y, 1.8f), color);
    }
}

Picture draw_architecture() {
    Picture icon = blank_picture(ICON_PIXELS, ICON_PIXELS);
    // The pins go first, so that the body's rim crosses their inner ends and sets them off from
    // the body.
    paint_pins(icon, 14, 14, 50, 50, 4, PAPER);
    paint(icon, rounded_rect(12.5f, 12.5f, 51.5f, 51.5f, 5), EXPLORER_RIM);
    paint(icon, rounded_rect(14, 14, 50, 50, 4), PAPER);
    paint(icon, rounded_rect(22, 22, 42, 42, 3), DARK);
    paint(icon, rounded_rect(26, 26, 38, 38, 2), EXPLORER_GOLD);
    return icon;
}

// A component as the board draws one: a body with pins on its left and right.
Picture draw_component() {
    Picture icon = blank_picture(ICON_PIXELS, ICON_PIXELS);
    for (float y : {20.0f, 32.0f, 44.0f}) {
        paint(icon, segment(4, y, 16, y, 2.2f), PAPER);
        paint(icon, circle(6, y, 3.2f), EXPLORER_GOLD);
    }
    paint(icon, segment(48, 32, 60, 32, 2.2f), PAPER);
    paint(icon, circle(58, 32, 3.2f), EXPLORER_GOLD);
    paint(icon, rounded_rect(14.5f, 8.5f, 49.5f, 55.5f, 7), EXPLORER_RIM);
    paint(icon, rounded_rect(16, 10, 48, 54, 6), PAPER);
    paint(icon, rounded_rect(22, 16, 42, 48, 3), SHADE);
    return icon;
}

// Two gates joined by a wire with its joints.
Picture draw_wire() {
    Picture icon = blank_picture(ICON_PIXELS, ICON_PIXELS);
    const Rgba wire = GREEN;
    paint(icon, segment(22, 17, 33, 17, 4.0f), wire);
    paint(icon, segment(33, 17, 33, 47, 4.0f), wire);
    paint(icon, segment(33, 47, 44, 47, 4.0f), wire);
    paint(icon, circle(33, 17, 5.5f), wire);
    paint(icon, circle(33, 47, 5.5f), wire);
    // The gates hide the wire's ends: it starts at x = 22 under the first, which reaches to 24,
    // and stops at 44 under the second, which starts at 40.
    paint(icon, rounded_rect(1.5f, 4.5f, 25.5f, 29.5f, 5), EXPLORER_RIM);
    paint(icon, rounded_rect(3, 6, 24, 28, 4), PAPER);
    paint(icon, rounded_rect(38.5f, 34.5f, 62.5f, 59.5f, 5), EXPLORER_RIM);
    paint(icon, rounded_rect(40, 36, 61, 58, 4), PAPER);
    return icon;
}

// The schematic browser's previews: an icon twice as large, each new pixel between its four nearest
// old ones, so that the edges stay smooth at the previews' 125 pixels.
Picture twice_as_large(const Picture& icon) {
    Picture large = blank_picture(2 * icon.width, 2 * icon.height);
    auto at = [&](int x, int y) {
        // Clamping repeats the border pixels, so a neighbour asked for at -1 or at the width
        // itself still reads inside the vector.
        return icon.pixels[size_t(std::clamp(y, 0, icon.height - 1) * icon.width + std::clamp(x, 0, icon.width - 1))];
    };
    for (int y = 0; y < large.height; ++y) {
        for (int x = 0; x < large.width; ++x) {
            // The new pixel's centre in old pixel indices: x = 0 gives -0.25 and x = 1 gives 0.25.
            // `floor` turns the first into x0 = -1 with tx = 0.75; a plain cast would give 0 and a
            // negative weight.
            const float fx = (float(x) + 0.5f) / 2.0f - 0.5f;
            const float fy = (float(y) + 0.5f) / 2.0f - 0.5f;
            const int x0 = int(std::floor(fx));
            const int y0 = int(std::floor(fy));
            const float tx = fx - float(x0);
            const float ty = fy - float(y0);
            Rgba mixed{};
            const std::pair<Rgba, float> corners[] = {{at(x0, y0), (1 - tx) * (1 - ty)},
                                                      {at(x0 + 1, y0), tx * (1 - ty)},
                                                      {at(x0, y0 + 1), (1 - tx) * ty},
                                                      {at(x0 + 1, y0 + 1), tx * ty}};
            // Colours weighted by their alpha, so that transparent pixels do not darken the edges.
            for (const auto& [color, weight] : corners) {
                mixed.r += color.r * color.a * weight;
                mixed.g += color.g * color.a * weight;
                mixed.b += color.b * color.a * weight;
                mixed.a += color.a * weight;
            }
            // Undoes the alpha weighting: white at weight 0.75 beside a transparent pixel sums to
            // r = 0.75 and a = 0.75, and the division brings r back to 1. With a = 0 there is
            // nothing to divide by, and the pixel stays all zero.
            if (mixed.a > 0) {
                mixed.r /= mixed.a;
                mixed.g /= mixed.a;
                mixed.b /= mixed.a;
            }
            pixel(large, x, y) = mixed;
        }
    }
    return large;
}

}  // namespace

std::vector<NamedPicture> draw_file_explorer_pictures() {
    std::vector<NamedPicture> pictures;
    pictures.emplace_back("file_explorer/folder_unexpanded.png", draw_folder_closed());
    pictures.emplace_back("file_explorer/folder_expanded.png", draw_folder_open());
    pictures.emplace_back("file_explorer/folder_new.png", draw_folder_new());
    pictures.emplace_back("file_explorer/dir_up.png", draw_dir_up());
    pictures.emplace_back("file_explorer/asm_file.png", draw_program_file());
    pictures.emplace_back("file_explorer/architecture.png", draw_architecture());
    pictures.emplace_back("file_explorer/component.png", draw_component());
    pictures.emplace_back("file_explorer/wire.png", draw_wire());
    // Each preview is enlarged from a newly drawn icon, so a change to that icon's drawing reaches
    // its preview too.
    pictures.emplace_back("file_explorer/wire_preview.png", twice_as_large(draw_wire()));
    pictures.emplace_back("file_explorer/architecture_preview.png", twice_as_large(draw_architecture()));
    pictures.emplace_back("file_explorer/folder_preview.png", twice_as_large(draw_folder_closed()));
    pictures.emplace_back("file_explorer/dir_up_preview.png", twice_as_large(draw_dir_up()));
    return pictures;
}

}  // namespace picture
