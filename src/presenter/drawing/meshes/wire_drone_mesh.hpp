// wire_drone_mesh: the signal drones that run along the drawn wires, one instance per segment record of
// "u_wire_segments" (the segment mesh's count), moving with the frame time and the drone speed in the
// direction of the wire's flow reference; a bus wire's drones carry the values of its flow lists in
// "u_wire_flows" as digits. Draw layer 4. No vertex data and no setters: the wire update pass fills the
// named buffers and sets the count.
#pragma once

#include <array>
#include <optional>

#include "presenter/drawing/meshes/common.hpp"

namespace korvella {

struct WireDroneMesh {
    MultiMesh mesh{};
    Tbo tbo_static{};
    Tbo tbo_dynamic{};
    std::array<Tbo, 2> tbo_streams{};
    Shader shader{};
    std::array<Texture, 2> textures{};  // "wire/bit_drone.png", "state_text.png"
    uint32_t instance_count = 0;
    bool operator==(const WireDroneMesh&) const = default;
};

namespace wire_drone_mesh {
// Both textures, or nothing when either does not load.
std::optional<std::array<Texture, 2>> texture_getter();
std::optional<WireDroneMesh> create(bool snapshot_mode, uint32_t capacity);
}  // namespace wire_drone_mesh

bool expand(WireDroneMesh& mesh, uint32_t capacity);

}  // namespace korvella
