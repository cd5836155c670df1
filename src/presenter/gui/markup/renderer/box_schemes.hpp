// box_schemes: the colours and corner radius of each highlight scheme, and the drawing of one framed
// rectangle (a box, or one line's run of highlighted text) into the current window's draw list.
#pragma once

#include <array>
#include <cstdint>

#include "platform/gui/gui_values.hpp"
#include "presenter/gui/markup/bbcode_parser.hpp"

namespace korvella {

struct BoxScheme {
    uint32_t fill_color = 0;   // the GUI's packed colour: red in the low byte
    uint32_t frame_color = 0;  // packed, shows as a band around the fill
    double corner_radius = 0.0;  // design pixels, times the scale
    bool operator==(const BoxScheme&) const = default;
};

// Indexed by BBCodeScheme: default, info, warning, danger.
inline constexpr std::array<BoxScheme, 4> SCHEMES{{
    {0xff443c3cu, 0xff655959u, 5.0},  // (60, 60, 68), (89, 89, 101)
    {0xff4c301cu, 0xffffd6d6u, 0.0},  // (28, 48, 76), (214, 214, 255)
    {0xff1d4c5cu, 0xffc3f0ffu, 0.0},  // (92, 76, 29), (255, 240, 195)
    {0xff1e1e56u, 0xffbcbfffu, 0.0},  // (86, 30, 30), (255, 191, 188)
}};

// The scheme's row; a value outside the four gives the default scheme.
const BoxScheme& get_scheme(BBCodeScheme scheme);

// Draws the frame, then the fill from p_min to p_max (screen positions). The frame is 2 x scale wide above
// and below, and on a side only where that side closes the passage; only those corners are rounded.
void render_box(ImVec2 p_min, ImVec2 p_max, double scale, const BoxScheme& scheme, bool left_edge, bool right_edge);

}  // namespace korvella
