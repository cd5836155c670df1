// window_session: the game window for the real-window tests (label gui) of one test suite, under the X server
// that scripts/test starts: opened in the build's executable folder, where the asset folder lies (the test
// target defines KORVELLA_EXECUTABLE_FOLDER), and closed again.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "presenter/drawing/shaders/shader.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/frame/startup/renderer.hpp"
#include "presenter/services/window/frame.hpp"
#include "support/screenshot_pixels.hpp"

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
    // A later session makes its programs and pictures anew in its own engine.
    shader_cache().clear();
    texture_store() = {};
    platform_destroy();
    std::filesystem::current_path(window_session().previous_folder);
}

// One frame of the game scene as the window shows it, saved as `folder`/`name`.png and read back.
inline Pixels window_screenshot(const std::string& folder, const std::string& name) {
    std::string path = folder + "/" + name + ".png";
    std::filesystem::remove(path);
    request_window_screenshot(path);
    EXPECT_EQ(pre_render(), SUCCESS);
    EXPECT_EQ(post_render(VIEWPORT_COLOR, true), SUCCESS);
    clear_key_coordinates_recorded();
    return read_png(path);
}

}  // namespace korvella
