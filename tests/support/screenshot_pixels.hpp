// screenshot_pixels: the pixels of a PNG screenshot as RGBA bytes, for window tests (needs stb_image).
#pragma once

#include <stb_image.h>

#include <string>
#include <vector>

namespace korvella {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba{};
};

// Empty when the file cannot be read.
inline Pixels read_png(const std::string& path) {
    Pixels pixels;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &pixels.width, &pixels.height, &channels, 4);
    if (data == nullptr) return pixels;
    pixels.rgba.assign(data, data + size_t(pixels.width) * size_t(pixels.height) * 4);
    stbi_image_free(data);
    return pixels;
}

}  // namespace korvella
