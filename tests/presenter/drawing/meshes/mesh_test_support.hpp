// What the fake-engine tests of the mesh types share: the fake engine with the pictures the types load, a
// fresh shader and texture cache per test, and readers of the log, the engine's calls, buffer bytes and the
// glyphs of a label mesh.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/gui/glyph_layout.hpp"
#include "presenter/drawing/meshes/common.hpp"
#include "presenter/drawing/meshes/label_mesh.hpp"
#include "presenter/drawing/shaders/shader.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/values/asset_paths/io.hpp"
#include "presenter/values/float16.hpp"
#include "support/fake_mesh_engine.hpp"

namespace korvella {

inline std::string logged(const std::function<void()>& action) {
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

// The engine's calls from the first that starts with `first`.
inline std::vector<std::string> calls_from(const std::string& first) {
    const std::vector<std::string>& calls = fake_platform().calls;
    auto start = std::find_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(first, 0) == 0; });
    return {start, calls.end()};
}

inline size_t count_calls(const std::string& name) {
    const std::vector<std::string>& calls = fake_platform().calls;
    return static_cast<size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(name + "(", 0) == 0; }));
}

// The engine's calls of one function, in order.
inline std::vector<std::string> calls_named(const std::string& name) {
    std::vector<std::string> found;
    for (const std::string& call : fake_platform().calls) {
        if (call.rfind(name + "(", 0) == 0) found.push_back(call);
    }
    return found;
}

inline std::vector<uint8_t> bytes_of(uint32_t buffer, size_t from, size_t count) {
    std::vector<uint8_t> all = fake_buffer_bytes(buffer);
    if (from + count > all.size()) return {};
    return {all.begin() + static_cast<ptrdiff_t>(from), all.begin() + static_cast<ptrdiff_t>(from + count)};
}

// A value's bytes as the GPU reads them.
template <typename Value>
std::vector<uint8_t> raw_bytes(const Value& value) {
    std::span<const uint8_t> bytes = value_bytes(value);
    return {bytes.begin(), bytes.end()};
}

// A layout of our own: every byte but a blank is a glyph 0.5 wide and 1 high in a 0.6 pitch, the block
// (0.6 per byte wide, 1 high) placed by the alignment; the atlas rectangle names the byte.
inline int32_t fake_glyph_layout(const char* text, float* out, const void* options) {
    const auto* layout = static_cast<const GlyphLayoutOptions*>(options);
    const float width = 0.6f * static_cast<float>(std::strlen(text));
    int32_t glyphs = 0;
    for (size_t k = 0; text[k] != '\0'; ++k) {
        if (text[k] == ' ') continue;
        const float x0 = 0.6f * static_cast<float>(k) - layout->align_x * width;
        const float y0 = 0.0f - layout->align_y;  // no negative zero
        const float b = static_cast<float>(static_cast<uint8_t>(text[k]));
        const float glyph[8] = {b / 256.0f, 0.0f, (b + 1.0f) / 256.0f, 1.0f, x0, y0, x0 + 0.5f, y0 + 1.0f};
        std::memcpy(out + 8 * glyphs++, glyph, sizeof(glyph));
    }
    return glyphs;
}

// The text of `count` glyphs from `first`: the fake layout names each glyph's byte in its first atlas value.
inline std::string glyph_text(const LabelMesh& mesh, uint32_t first, uint32_t count) {
    std::string text;
    for (uint32_t k = first; k < first + count; ++k) {
        std::vector<uint8_t> u0 = bytes_of(mesh.vbo_static, size_t{k} * LABEL_GLYPH_BYTES, 2);
        for (int b = 1; b < 256; ++b) {
            std::array<uint8_t, 2> half = to_bytes(toFloat16(static_cast<float>(b) / 256.0f));
            if (u0 == std::vector<uint8_t>(half.begin(), half.end())) {
                text += static_cast<char>(b);
                break;
            }
        }
    }
    return text;
}

// The transform a glyph record carries: translation, scale (floats) and the rotation byte.
inline Transform2D glyph_transform(const LabelMesh& mesh, uint32_t index) {
    std::vector<uint8_t> bytes = bytes_of(mesh.vbo_static, size_t{index} * LABEL_GLYPH_BYTES + 16, 17);
    Transform2D transform;
    if (bytes.size() != 17) return transform;
    std::memcpy(&transform.translation.x, bytes.data(), 4);
    std::memcpy(&transform.translation.y, bytes.data() + 4, 4);
    std::memcpy(&transform.scale.x, bytes.data() + 8, 4);
    std::memcpy(&transform.scale.y, bytes.data() + 12, 4);
    transform.rotation = static_cast<int8_t>(bytes[16]);
    return transform;
}

// Pictures of the mesh types, with sizes in pixels.
inline void add_fake_picture(const std::string& asset_path, uint32_t width, uint32_t height) {
    fake_platform().images[get_asset_path(asset_path)] = {width, height};
}

inline void add_mesh_pictures() {
    for (const char* picture : {"state_text.png", "component_addon/buttons.png", "component_addon/segment_display.png",
                                "io_state/io_state.png"}) {
        add_fake_picture(picture, 64, 64);
    }
}

struct MeshTypeTest : testing::Test {
    FakeMeshEngineScope engine{};

    MeshTypeTest() {
        shader_cache().clear();
        texture_store() = {};
        add_mesh_pictures();
    }
    ~MeshTypeTest() override {
        shader_cache().clear();
        texture_store() = {};
    }
};

}  // namespace korvella
