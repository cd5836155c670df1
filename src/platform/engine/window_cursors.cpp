// The window's own mouse cursors, made from picture files. While one is shown the GUI back end is told to
// leave the pointer alone, else it would put its arrow back at the next frame's start.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <stb_image.h>

#include <string>

#include "platform/engine/engine_internal.hpp"
#include "platform/engine/engine_log.hpp"
#include "platform/engine/game_engine.hpp"

namespace korvella::engine {

namespace {

// Does nothing without a GUI context, so cursor changes and clean-up also work when none has been
// made.
void let_gui_choose_cursor(bool allowed) {
    if (ImGui::GetCurrentContext() == nullptr) return;
    ImGuiIO& io = ImGui::GetIO();
    if (allowed) {
        io.ConfigFlags &= ~ImGuiConfigFlags_NoMouseCursorChange;
    } else {
        io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    }
}

}  // namespace

uint32_t window_cursor_create(const char* path, int32_t hot_x, int32_t hot_y) {
    EngineState& state = engine_state();
    if (state.window == nullptr || path == nullptr) return 0;
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument forces four channels whatever the picture holds, since GLFW reads cursor
    // pixels as 32-bit RGBA.
    unsigned char* pixels = stbi_load(path, &width, &height, &channels, 4);
    if (pixels == nullptr) return 0;
    GLFWimage image{width, height, pixels};
    GLFWcursor* cursor = glfwCreateCursor(&image, hot_x, hot_y);
    // GLFW has copied the pixels by now, so they are freed here once for both the success and the
    // failure path.
    stbi_image_free(pixels);
    if (cursor == nullptr) {
        engine_log(std::string("Failed to make a cursor of ") + path);
        return 0;
    }
    state.cursors.push_back(cursor);
    // The handle is the index plus one: the first cursor gets 1 and sits at cursors[0]. That
    // leaves 0 free to mean failure here and the ordinary arrow in window_cursor_set.
    return static_cast<uint32_t>(state.cursors.size());
}

int32_t window_cursor_set(uint32_t cursor) {
    EngineState& state = engine_state();
    // Handles count from 1, so one equal to the size is still valid: with two cursors 2 passes and
    // 3 fails.
    if (state.window == nullptr || cursor > state.cursors.size()) return FAIL;
    if (cursor == state.shown_cursor) return SUCCESS;
    state.shown_cursor = cursor;
    if (cursor == 0) {
        glfwSetCursor(state.window, nullptr);
        let_gui_choose_cursor(true);
        return SUCCESS;
    }
    let_gui_choose_cursor(false);
    // The back end may have hidden the pointer for the GUI and, once told to leave it alone, would
    // not bring it back.
    glfwSetInputMode(state.window, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
    glfwSetCursor(state.window, state.cursors[cursor - 1]);
    return SUCCESS;
}

void destroy_window_cursors() {
    EngineState& state = engine_state();
    if (state.window != nullptr && state.shown_cursor != 0) glfwSetCursor(state.window, nullptr);
    for (GLFWcursor* cursor : state.cursors) glfwDestroyCursor(cursor);
    state.cursors.clear();
    state.shown_cursor = 0;
    let_gui_choose_cursor(true);
}

}  // namespace korvella::engine
