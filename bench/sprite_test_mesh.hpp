// The component sprites of the benchmarks that draw a board: the sprite test mesh (the component sprite layout)
// with the benchmark shaders of bench/shaders and the window icon as its picture.
#pragma once

#include <array>
#include <string>

#include "platform/engine/game_engine.hpp"
#include "presenter/drawing/meshes/common.hpp"
#include "presenter/drawing/meshes/test_meshes.hpp"

namespace korvella {

inline SpriteTestMesh bench_sprite_mesh(uint32_t capacity) {
    SpriteTestMesh mesh;
    std::string folder = KORVELLA_BENCH_SHADER_FOLDER;
    mesh.shader = {game_engine().shader_create((folder + "/sprite.vert").c_str(), (folder + "/sprite.frag").c_str())};
    mesh.texture = *create_texture("window/korvella.png", FILTER_LINEAR, WRAP_CLAMP_TO_EDGE);
    std::array<uint8_t, 16> corners = quad_corners({0.5f, 0.5f});
    create_mesh(mesh, SPRITE_TEST_MESH, 9, capacity, false, corners);
    return mesh;
}

}  // namespace korvella
