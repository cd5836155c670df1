// The fake engine with the renderer's nine named texture buffers made as start-up makes them, and the two
// pictures the wire and memory-view meshes load: what their creation needs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "presenter/io/io.hpp"
#include "presenter/renderer/renderer/collections.hpp"
#include "support/fake_mesh_engine.hpp"

namespace korvella {

inline std::string logged(const std::function<void()>& action) {
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

// The calls from the first that starts with `first` on.
inline std::vector<std::string> calls_from(const std::string& first) {
    const std::vector<std::string>& calls = fake_platform().calls;
    auto start = std::find_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(first, 0) == 0; });
    return {start, calls.end()};
}

inline size_t count_calls(const std::string& prefix) {
    const std::vector<std::string>& calls = fake_platform().calls;
    return static_cast<size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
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
        fake_platform().images[get_asset_path("state_text.png")] = {320, 96};
        fake_platform().images[get_asset_path("wire/bit_drone.png")] = {64, 64};
        tbos = initTboCollection();
        fake_platform().calls.clear();
    }
    ~TextureBufferMeshTest() override {
        shader_cache().clear();
        texture_store() = {};
    }
};

}  // namespace korvella
