/*
 * Picks a scheme's colours and draws a framed rectangle as two filled ones, the larger frame first
 * and the fill over it, so the frame stays visible as a band. No state is kept between calls.
 */
#include "presenter/gui/markup/renderer/box_schemes.hpp"

#include "platform/gui/gui.hpp"
#include "presenter/gui/imgui_base.hpp"

namespace korvella {

const BoxScheme& get_scheme(BBCodeScheme scheme) {
    return scheme < SCHEMES.size() ? SCHEMES[scheme] : SCHEMES[bbs_default];
}

void render_box(ImVec2 p_min, ImVec2 p_max, double scale, const BoxScheme& scheme, bool left_edge, bool right_edge) {
    int32_t corners = left_edge && right_edge ? ImDrawFlags_RoundCornersAll
                      : left_edge             ? ImDrawFlags_RoundCornersLeft
                      : right_edge            ? ImDrawFlags_RoundCornersRight
                                              : ImDrawFlags_RoundCornersNone;
    float k = static_cast<float>(scale);
    float left = left_edge ? 1.0f : 0.0f;
    float right = right_edge ? 1.0f : 0.0f;
    // An open side has factor 0 and gets no band, so pieces of a highlight split over lines end
    // flush there. At scale 1.5 the band is 2 * 1.5 = 3 wide.
    ImVec2 outer_min = p_min - ImVec2{2.0f * left * k, 2.0f * k};
    ImVec2 outer_max = p_max + ImVec2{2.0f * right * k, 2.0f * k};
    auto radius = static_cast<float>(scheme.corner_radius * scale);
    ImDrawList* list = igGetWindowDrawList();
    ImDrawList_AddRectFilled(list, outer_min, outer_max, scheme.frame_color, radius, corners);
    ImDrawList_AddRectFilled(list, p_min, p_max, scheme.fill_color, radius, corners);
}

}  // namespace korvella
