// The generated component sprites, as the build drew them (20 pixels a cell, centred on the component).
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <string>
#include <vector>

#include "tools/built_assets.hpp"

namespace korvella {
namespace {

constexpr int CELL = 20;
constexpr int SYMBOL_GREY = 235;  // the symbol's grey; the body and its outline are darker

struct Sprite {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba{};
};

Sprite load_sprite(const std::string& kind) {
    const std::string path = built_asset("component_sprites/" + kind + ".png");
    Sprite sprite;
    int channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &sprite.width, &sprite.height, &channels, 4);
    if (pixels == nullptr) return {};
    sprite.rgba.assign(pixels, pixels + size_t(sprite.width) * size_t(sprite.height) * 4);
    stbi_image_free(pixels);
    return sprite;
}

// Pixels of the symbol's grey in the rows [top, bottom) and columns [left, right).
int symbol_pixels(const Sprite& sprite, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const unsigned char* p = &sprite.rgba[(size_t(y) * size_t(sprite.width) + size_t(x)) * 4];
            if (p[3] > 128 && p[0] >= SYMBOL_GREY - 20) ++count;
        }
    }
    return count;
}

// Where a probe mesh draws a live value over the middle of the body (a bit's lamp 1.5 cells across, a word's
// text 0.75 cells high), the symbol stands above it, never under it.
TEST(ComponentSprites, SymbolsStayClearOfTheLiveValueInTheMiddle) {
    struct Case {
        const char* kind;
        float face_half_height;  // cells
        float face_half_width;   // cells; 0: across the whole body
    };
    for (const Case& c : {Case{"com_probe_wire_bit", 0.75f, 0.75f}, Case{"com_probe_memory_bit", 0.75f, 0.75f},
                          Case{"com_register_bit", 0.75f, 0.75f}, Case{"com_counter", 0.375f, 0.0f},
                          Case{"com_probe_wire_word", 0.375f, 0.0f}, Case{"com_constant", 0.375f, 0.0f}}) {
        SCOPED_TRACE(c.kind);
        const Sprite sprite = load_sprite(c.kind);
        ASSERT_GT(sprite.width, 0);
        const int cx = sprite.width / 2;
        const int cy = sprite.height / 2;
        const int half_h = int(c.face_half_height * CELL);
        const int half_w = c.face_half_width > 0 ? int(c.face_half_width * CELL) : cx;
        EXPECT_EQ(symbol_pixels(sprite, cx - half_w, cy - half_h, cx + half_w, cy + half_h), 0) << "under the value";
        EXPECT_GT(symbol_pixels(sprite, 0, 0, sprite.width, cy - half_h), 20) << "above it";
    }
    for (const char* kind : {"com_probe_memory_bit", "com_probe_memory_word"}) {
        SCOPED_TRACE(kind);
        const Sprite sprite = load_sprite(kind);
        ASSERT_GT(sprite.width, 0);
        EXPECT_EQ(symbol_pixels(sprite, sprite.width - CELL, 0, sprite.width, CELL), 0)
            << "the top right cell is the link button's";
    }
    const Sprite gate = load_sprite("com_and_bit");
    ASSERT_GT(gate.width, 0);
    EXPECT_GT(symbol_pixels(gate, 0, gate.height / 2 - 5, gate.width, gate.height / 2 + 5), 20)
        << "a gate without a live value keeps its symbol in the middle";
}

// A port's label stands at the middle of its body, at the component's own point: the symbol keeps clear of the
// four cells on either side of it.
TEST(ComponentSprites, PortSymbolsLeaveTheMiddleToTheirLabel) {
    for (const char* kind : {"com_load_port", "com_store_port"}) {
        SCOPED_TRACE(kind);
        const Sprite sprite = load_sprite(kind);
        ASSERT_GT(sprite.width, 0);
        const int cx = sprite.width / 2;
        EXPECT_EQ(symbol_pixels(sprite, cx - 4 * CELL, 0, cx + 4 * CELL, sprite.height), 0) << "under the label";
        EXPECT_GT(symbol_pixels(sprite, cx + 4 * CELL, 0, sprite.width, sprite.height), 20) << "right of it";
    }
}

// The level map writes each level's title and scores over its gate, so the gate's body carries no symbol.
TEST(ComponentSprites, LevelGatesLeaveTheirFaceToTheMap) {
    for (const char* kind : {"com_level_gate", "com_level_delay_gate"}) {
        SCOPED_TRACE(kind);
        const Sprite sprite = load_sprite(kind);
        ASSERT_GT(sprite.width, 0);
        EXPECT_EQ(symbol_pixels(sprite, 0, 0, sprite.width, sprite.height), 0);
    }
}

}  // namespace
}  // namespace korvella
