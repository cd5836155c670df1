// wire_pictures: the pictures of the wire meshes, by their paths below the asset folder: "wire/bit_drone.png".
#pragma once

#include <vector>

#include "canvas.hpp"

namespace picture {

std::vector<NamedPicture> draw_wire_pictures();

}  // namespace picture
