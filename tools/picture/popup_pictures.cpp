#include "popup_pictures.hpp"

#include <utility>

namespace picture {

namespace {

constexpr int CLOSE_PIXELS = 48;
constexpr int MENTOR_WIDTH = 320;
constexpr int MENTOR_HEIGHT = 440;
constexpr int COMPLETE_PIXELS = 256;
// Twice the bracket's design size of 230 x 23, so it stays sharp at larger UI scales.
constexpr int BRACKET_WIDTH = 460;
constexpr int BRACKET_HEIGHT = 46;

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

// The band of a circle that a second circle, moved by (dx, dy), does not cover: a curved stroke.
Shape crescent(float cx, float cy, float radius, float dx, float dy) {
    return without(circle(cx, cy, radius), circle(cx + dx, cy + dy, radius));
}

// The dialogue's guide: a small robot in a blue coat, a gate on its chest and a lamp on its antenna. Its
// face is a dark screen; smiling, its eyes close into arcs and its mouth curves up.
Picture draw_mentor(bool smiling) {
    constexpr float W = MENTOR_WIDTH;
    constexpr float CX = W / 2.0f;
    const Rgba metal{0.80f, 0.84f, 0.90f, 1.0f};
    const Rgba metal_shade{0.58f, 0.63f, 0.72f, 1.0f};
    const Rgba coat{0.22f, 0.41f, 0.62f, 1.0f};
    const Rgba coat_shade{0.16f, 0.30f, 0.47f, 1.0f};
    const Rgba screen{0.09f, 0.11f, 0.17f, 1.0f};
    const Rgba glow{0.48f, 0.88f, 1.0f, 1.0f};
    const Rgba gold{0.93f, 0.68f, 0.29f, 1.0f};
    Picture mentor = blank_picture(MENTOR_WIDTH, MENTOR_HEIGHT);
    // Body: a whole bust, rounded below and clear of the picture's lower edge, which the dialogue's bottom
    // edge and rounded corner meet.
    paint(mentor, rounded_rect(28, 338, W - 28, MENTOR_HEIGHT - 14, 44), coat_shade);
    paint(mentor, rounded_rect(36, 344, W - 36, MENTOR_HEIGHT - 20, 38), coat);
    paint(mentor, rounded_rect(CX - 34, 316, CX + 34, 352, 10), metal_shade);
    // The chest plate with a gold gate and its pins.
    constexpr float GY = 383;  // the gate's middle
    paint(mentor, rounded_rect(CX - 52, GY - 27, CX + 52, GY + 27, 14), coat_shade);
    paint(mentor, segment(CX - 38, GY - 11, CX - 18, GY - 11, 3.5f), gold);
    paint(mentor, segment(CX - 38, GY + 11, CX - 18, GY + 11, 3.5f), gold);
    paint(mentor, both(rounded_rect(CX - 22, GY - 20, CX + 4, GY + 20, 3), circle(CX + 4, GY, 20)), gold);
    paint(mentor, both(rounded_rect(CX - 16, GY - 14, CX + 4, GY + 14, 2), circle(CX + 4, GY, 14)), coat_shade);
    paint(mentor, segment(CX + 24, GY, CX + 38, GY, 3.5f), gold);
    // Antenna and its lamp.
    paint(mentor, segment(CX, 100, CX, 44, 5), metal_shade);
    paint(mentor, circle(CX, 36, 15), gold);
    paint(mentor, circle(CX - 5, 31, 4.5f), {1.0f, 0.93f, 0.75f, 1.0f});
    // Ears, head and the face screen.
    paint(mentor, rounded_rect(40, 176, 70, 250, 12), metal_shade);
    paint(mentor, rounded_rect(W - 70, 176, W - 40, 250, 12), metal_shade);
    paint(mentor, rounded_rect(56, 96, W - 56, 326, 56), metal_shade);
    paint(mentor, rounded_rect(60, 92, W - 60, 318, 54), metal);
    paint(mentor, rounded_rect(84, 134, W - 84, 286, 34), screen);
    if (smiling) {
        for (float eye : {CX - 38, CX + 38}) paint(mentor, crescent(eye, 202, 19, 0, 9), glow);
        paint(mentor, crescent(CX, 222, 36, 0, -11), glow);
        const Rgba cheek{1.0f, 0.52f, 0.62f, 0.55f};
        paint(mentor, circle(CX - 64, 240, 10), cheek);
        paint(mentor, circle(CX + 64, 240, 10), cheek);
    } else {
        for (float eye : {CX - 38, CX + 38}) paint(mentor, circle(eye, 200, 15), glow);
        paint(mentor, segment(CX - 26, 250, CX + 26, 250, 4.5f), glow);
    }
    return mentor;
}

// The level-complete badge: a gold medal with a green tick, hung from a blue ribbon, on a clear ground.
Picture draw_level_complete() {
    constexpr float C = COMPLETE_PIXELS / 2.0f;
    Picture badge = blank_picture(COMPLETE_PIXELS, COMPLETE_PIXELS);
    const Rgba ribbon{0.20f, 0.42f, 0.78f, 1.0f};
    const Rgba ribbon_shade{0.13f, 0.28f, 0.56f, 1.0f};
    const Rgba gold_shade{0.72f, 0.50f, 0.12f, 1.0f};
    const Rgba gold{0.96f, 0.76f, 0.26f, 1.0f};
    const Rgba gold_light{1.0f, 0.88f, 0.52f, 1.0f};
    const Rgba tick{0.26f, 0.74f, 0.38f, 1.0f};
    paint(badge, polygon({{C - 70, 8}, {C - 30, 8}, {C + 10, 120}, {C - 30, 120}}), ribbon_shade);
    paint(badge, polygon({{C + 30, 8}, {C + 70, 8}, {C + 30, 120}, {C - 10, 120}}), ribbon);
    paint(badge, circle(C, 160, 86), gold_shade);
    paint(badge, circle(C, 160, 78), gold);
    paint(badge, without(circle(C, 160, 66), circle(C, 160, 60)), gold_light);
    paint(badge, segment(C - 34, 162, C - 8, 188, 10), tick);
    paint(badge, segment(C - 8, 188, C + 38, 132, 10), tick);
    return badge;
}

// The instruction explainer's bracket over a group of bits: a bar with a foot down at each end towards the bits
// and a point up at its middle towards the group's label. The game stretches it across groups of two and three
// bits, so every stroke is straight and upright.
Picture draw_group_bracket() {
    constexpr float W = BRACKET_WIDTH;
    constexpr float H = BRACKET_HEIGHT;
    constexpr float STROKE = 7.0f;
    constexpr float BAR_TOP = 24.0f;
    Picture bracket = blank_picture(BRACKET_WIDTH, BRACKET_HEIGHT);
    const Rgba light{0.86f, 0.86f, 0.90f, 1.0f};
    const float r = STROKE / 2.0f;
    paint(bracket, rounded_rect(3, BAR_TOP, W - 3, BAR_TOP + STROKE, r), light);
    paint(bracket, rounded_rect(3, BAR_TOP, 3 + STROKE, H - 3, r), light);
    paint(bracket, rounded_rect(W - 3 - STROKE, BAR_TOP, W - 3, H - 3, r), light);
    paint(bracket, polygon({{W / 2 - 16, BAR_TOP + 1}, {W / 2 + 16, BAR_TOP + 1}, {W / 2, 4}}), light);
    return bracket;
}

}  // namespace

std::vector<NamedPicture> draw_popup_pictures() {
    std::vector<NamedPicture> pictures;
    pictures.emplace_back("dialogue/close.png", draw_close_icon());
    pictures.emplace_back("dialogue/mentor_neutral.png", draw_mentor(false));
    pictures.emplace_back("dialogue/mentor_smile.png", draw_mentor(true));
    pictures.emplace_back("dialogue/level_complete.png", draw_level_complete());
    pictures.emplace_back("dialogue/specification_selection.png", draw_group_bracket());
    return pictures;
}

}  // namespace picture
