// The fake engine with the renderer's nine named texture buffers made as start-up makes them, and the two
// pictures the wire and memory-view meshes load: what their creation needs.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "presenter/drawing/meshes/mesh_test_support.hpp"
#include "presenter/frame/startup/collections.hpp"

namespace korvella {

// A mesh's capacity and count; the engine's count must be the record's, since the engine draws what it counts.
struct Shape {
    uint32_t capacity = 0;
    uint32_t count = 0;
    bool operator==(const Shape&) const = default;
};

template <typename Mesh>
Shape shape(const Mesh& mesh) {
    EXPECT_EQ(fake_mesh(mesh.mesh.id)->instance_count, mesh.instance_count);
    return {mesh.mesh.max_instance_count, mesh.instance_count};
}

// A named buffer's bytes as its writer left them.
inline std::vector<uint8_t> named_buffer_bytes(const Tbo& tbo) { return fake_buffer_bytes(fake_tbo_buffer(tbo.id)); }

inline void upload(const Tbo& tbo, const std::vector<uint8_t>& bytes) {
    tbo_clear_and_set_data(tbo, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

struct TextureBufferMeshTest : testing::Test {
    FakeMeshEngineScope engine{};
    TboCollection tbos{};

    TextureBufferMeshTest() {
        shader_cache().clear();
        texture_store() = {};
        add_fake_picture("state_text.png", 448, 72);
        add_fake_picture("wire/bit_drone.png", 64, 64);
        tbos = initTboCollection();
        fake_platform().calls.clear();
    }
    ~TextureBufferMeshTest() override {
        shader_cache().clear();
        texture_store() = {};
    }
};

}  // namespace korvella
