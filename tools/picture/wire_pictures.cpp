// wire_pictures: "wire/bit_drone.png", the signal drone that runs along the wires: a light orb with a soft glow,
// white so that the shader tints it with the wire's colour (64 x 64; a value drone stretches its middle column
// into a pill). The glow falls off smoothly from the orb's rim, so it is drawn by coverage, not as a shape.
#include "wire_pictures.hpp"

#include <algorithm>
#include <cmath>

namespace picture {
namespace {

constexpr int DRONE_PIXELS = 64;

Picture draw_bit_drone() {
    Picture drone = blank_picture(DRONE_PIXELS, DRONE_PIXELS);
    const float centre = DRONE_PIXELS / 2.0f;
    auto radius = [centre](int x, int y) {  // 1 at the picture's edge
        return std::hypot(float(x) + 0.5f - centre, float(y) + 0.5f - centre) / centre;
    };
    paint_coverage(drone, [&](int x, int y) { return std::pow(std::clamp(1.0f - radius(x, y), 0.0f, 1.0f), 2.0f) * 0.8f; },
                   {1, 1, 1, 1});
    // The orb, with a slightly darker rim that shows its edge.
    paint(drone, circle(centre, centre, centre * 0.5f), {0.82f, 0.82f, 0.86f, 1});
    paint(drone, circle(centre, centre, centre * 0.3f), {1, 1, 1, 1});
    return drone;
}

}  // namespace

std::vector<NamedPicture> draw_wire_pictures() {
    std::vector<NamedPicture> pictures;
    pictures.emplace_back("wire/bit_drone.png", draw_bit_drone());
    return pictures;
}

}  // namespace picture
