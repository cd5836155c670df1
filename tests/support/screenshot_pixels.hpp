// screenshot_pixels: the pixels of a PNG screenshot or of PNG bytes as RGBA, for window tests (needs stb_image).
#pragma once

#include <stb_image.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace korvella {

// RGBA, rows top first; empty when the bytes are no picture.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba{};

    const unsigned char* at(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

using Rgb = std::array<int, 3>;

inline Rgb rgb(const Pixels& pixels, int x, int y) {
    const unsigned char* p = pixels.at(x, y);
    return {p[0], p[1], p[2]};
}

// 0xRRGGBBAA without its alpha.
constexpr Rgb rgb_of(uint32_t rgba) { return {int(rgba >> 24), int((rgba >> 16) & 0xFF), int((rgba >> 8) & 0xFF)}; }

// Pixels of the rectangle [x0, x1) × [y0, y1) that pass the test.
template <typename Test>
int count_pixels(const Pixels& pixels, int x0, int y0, int x1, int y1, Test test) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) count += test(rgb(pixels, x, y)) ? 1 : 0;
    }
    return count;
}

// Pixels within a small distance of the colour on every channel.
inline int pixels_near(const Pixels& pixels, int x0, int y0, int x1, int y1, Rgb color, int tolerance = 3) {
    return count_pixels(pixels, x0, y0, x1, y1, [&](Rgb c) {
        return std::abs(c[0] - color[0]) <= tolerance && std::abs(c[1] - color[1]) <= tolerance &&
               std::abs(c[2] - color[2]) <= tolerance;
    });
}

inline Pixels pixels_of(unsigned char* decoded, int width, int height) {
    Pixels pixels{width, height, {}};
    if (decoded == nullptr) return {};
    pixels.rgba.assign(decoded, decoded + size_t(width) * size_t(height) * 4);
    stbi_image_free(decoded);
    return pixels;
}

inline Pixels read_png(const std::string& path) {
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* decoded = stbi_load(path.c_str(), &width, &height, &channels, 4);
    return pixels_of(decoded, width, height);
}

inline Pixels decode_png(const std::string& bytes) {
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* decoded = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                   static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    return pixels_of(decoded, width, height);
}

}  // namespace korvella
