// window_session: the game window for the real-window tests (label gui) of one test suite, under the X server
// that scripts/test starts: opened in the build's executable folder, where the asset folder lies (the test
// target defines KORVELLA_EXECUTABLE_FOLDER), and closed again. Also the pictures the tests read back.
#pragma once

#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "presenter/renderer/renderer/renderer.hpp"
#include "presenter/renderer/texture/texture.hpp"

namespace korvella {

inline bool has_display() { return std::getenv("DISPLAY") != nullptr; }

inline constexpr const char* NO_DISPLAY = "no X server (scripts/test starts one)";

struct WindowSession {
    std::filesystem::path previous_folder{};
    Renderer renderer{};
};

inline WindowSession& window_session() {
    static WindowSession session;
    return session;
}

inline void open_window_session(const WindowSettings& window, const std::string& language) {
    if (!has_display()) return;
    WindowSession& session = window_session();
    session.previous_folder = std::filesystem::current_path();
    std::filesystem::current_path(KORVELLA_EXECUTABLE_FOLDER);
    platform_initialize();
    session.renderer = renderer_initialize(window, language, false, "");
}

inline void close_window_session() {
    if (!has_display()) return;
    deallocate_textures();
    renderer_destroy();
    platform_destroy();
    std::filesystem::current_path(window_session().previous_folder);
}

// RGBA, rows top first; empty when the bytes are no picture.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba{};

    const unsigned char* at(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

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
