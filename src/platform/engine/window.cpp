// The window, its GL context and GUI, the frame and the recorded keys.
// GL comes from the loader (epoxy), never from the window library's headers.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/engine_internal.hpp"
#include "platform/engine/engine_log.hpp"
#include "platform/engine/game_engine.hpp"
#include "platform/engine/key_table.hpp"
#include "platform/gui/gui.hpp"
#include "platform/gui/gui_fonts.hpp"

namespace korvella::engine {

namespace {

constexpr double MINIMISED_WAIT_SECONDS = 0.05;
constexpr const char* WINDOW_TITLE = "Korvella";

void report_glfw_error(int code, const char* description) {
    engine_log("GLFW error " + std::to_string(code) + ": " + (description != nullptr ? description : ""));
}

// The library's own widgets read its key array by the window's key codes.
void on_key(GLFWwindow*, int key, int, int action, int) {
    if (action == GLFW_REPEAT) return;
    bool down = action == GLFW_PRESS;
    gui_queue_key(gui_key_of(key), key, down);
    record_key(key, down);
}

void on_character(GLFWwindow*, unsigned int code_point) { gui_queue_character(code_point); }

void on_cursor_move(GLFWwindow*, double x, double y) {
    gui_queue_mouse_move({static_cast<float>(x), static_cast<float>(y)});
}

void on_mouse_button(GLFWwindow*, int button, int action, int) { gui_queue_mouse_button(button, action == GLFW_PRESS); }

// The icon is optional for the window manager, but its file is part of the install: a missing one fails.
bool set_window_icon(GLFWwindow* window, const char* icon_path) {
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(icon_path, &width, &height, &channels, 4);
    if (pixels == nullptr) return false;
    GLFWimage image{width, height, pixels};
    glfwSetWindowIcon(window, 1, &image);
    stbi_image_free(pixels);
    return true;
}

bool check_font_files(int32_t font_count, const char* const* fonts) {
    for (int32_t k = 0; k < font_count; ++k) {
        if (fonts == nullptr || fonts[k] == nullptr || !is_readable_font(fonts[k])) {
            engine_log(std::string("Failed to open font file ") + (fonts != nullptr && fonts[k] ? fonts[k] : "(none)"));
            return false;
        }
    }
    return true;
}

GLFWwindow* open_window(bool fullscreen, int32_t x, int32_t y, int32_t width, int32_t height) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWmonitor* monitor = fullscreen ? glfwGetPrimaryMonitor() : nullptr;
    int w = width > 0 ? width : 1280;
    int h = height > 0 ? height : 720;
    if (monitor != nullptr) {
        const GLFWvidmode* mode = glfwGetVideoMode(monitor);
        w = mode->width;
        h = mode->height;
    }
    GLFWwindow* window = glfwCreateWindow(w, h, WINDOW_TITLE, monitor, nullptr);
    if (window == nullptr) return nullptr;
    if (monitor == nullptr) glfwSetWindowPos(window, x, y);
    glfwShowWindow(window);
    return window;
}

// The GUI draws with the library's GL back end, whose font texture we replace with our own (one byte per
// texel: the atlas of CJK fonts is large).
void start_gui(GLFWwindow* window) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    glfwSetKeyCallback(window, on_key);  // before the back end, which chains to them
    glfwSetCharCallback(window, on_character);
    glfwSetMouseButtonCallback(window, on_mouse_button);
    glfwSetCursorPosCallback(window, on_cursor_move);
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    gui_mark_font_atlas_dirty();
    refresh_font_atlas();
    engine_state().gui_started = true;
}

void stop_gui() {
    if (!engine_state().gui_started) return;
    destroy_font_atlas();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    gui_forget_fonts();
    gui_clear_keys();
    gui_clear_mouse();
    engine_state().gui_started = false;
}

// Rows come bottom first from GL; the file has the top row first. Written through a temporary file.
void write_screenshot(const std::string& path, int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    size_t stride = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> top_first(pixels.size());
    for (int row = 0; row < height; ++row) {
        std::copy_n(pixels.data() + stride * static_cast<size_t>(height - 1 - row), stride,
                    top_first.data() + stride * static_cast<size_t>(row));
    }
    for (size_t k = 3; k < top_first.size(); k += 4) top_first[k] = 255;
    std::string temporary = path + ".tmp";
    bool written = stbi_write_png(temporary.c_str(), width, height, 4, top_first.data(), width * 4) != 0;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) engine_log("Failed to write screenshot " + path);
}

bool is_minimised(GLFWwindow* window) {
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    return glfwGetWindowAttrib(window, GLFW_ICONIFIED) != 0 || width <= 0 || height <= 0;
}

}  // namespace

int32_t game_engine_initialize_platform() {
    EngineState& state = engine_state();
    if (state.platform_started) return SUCCESS;
    glfwSetErrorCallback(report_glfw_error);
    if (glfwInit() != GLFW_TRUE) return FAIL;
    state.platform_started = true;
    return SUCCESS;
}

int32_t game_engine_initialize(const char* icon_path, uint8_t fullscreen, int32_t x, int32_t y, int32_t width,
                               int32_t height, float, int32_t font_count, const char* const* fonts,
                               const char* api_endpoint) {
    EngineState& state = engine_state();
    if (!state.platform_started || state.window != nullptr) return FAIL;
    if (!check_font_files(font_count, fonts)) return FAIL;
    GLFWwindow* window = open_window(fullscreen != 0, x, y, width, height);
    if (window == nullptr) {
        engine_log("Failed to open the window");
        return FAIL;
    }
    if (icon_path == nullptr || !set_window_icon(window, icon_path)) {
        engine_log(std::string("Failed to load window icon ") + (icon_path != nullptr ? icon_path : "(none)"));
        glfwDestroyWindow(window);
        return FAIL;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    state.window = window;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &state.max_texture_size);
    glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &state.max_texture_buffer_size);
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &state.max_texture_units);
    state.api_endpoint = api_endpoint != nullptr ? api_endpoint : "";
    state.text_font_path = font_count > 0 ? fonts[0] : "";
    state.token_offered = false;
    start_gui(window);
    return SUCCESS;
}

int32_t game_engine_destroy() {
    EngineState& state = engine_state();
    if (state.window == nullptr) return FAIL;
    destroy_window_cursors();
    stop_gui();
    destroy_meshes();
    destroy_tbos();
    glfwDestroyWindow(state.window);
    state.window = nullptr;
    state.recorded_keys.clear();
    return SUCCESS;
}

int32_t game_engine_destroy_platform() {
    EngineState& state = engine_state();
    if (!state.platform_started) return FAIL;
    if (state.window != nullptr) game_engine_destroy();
    glfwTerminate();
    state.platform_started = false;
    return SUCCESS;
}

int32_t game_engine_pre_render() {
    EngineState& state = engine_state();
    if (state.window == nullptr) return FAIL;
    glfwPollEvents();
    if (glfwWindowShouldClose(state.window)) return FAIL;
    // Nothing is drawn while minimised; waiting here keeps the loop from spinning.
    if (is_minimised(state.window)) {
        glfwWaitEventsTimeout(MINIMISED_WAIT_SECONDS);
        return WINDOW_MINIMIZED;
    }
    refresh_font_atlas();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    gui_take_mouse_step();
    gui_take_key_step();
    ImGui::NewFrame();
    // A token the store keeps is offered once, when start-up asked for one (an endpoint was given).
    if (!state.token_offered && !state.api_endpoint.empty() && store_has_account_token()) {
        state.token_offered = true;
        return SUCCESS_WITH_CACHED_ACCOUNT_TOKEN;
    }
    return SUCCESS;
}

int32_t game_engine_post_render(const float* clear_rgba, uint8_t draw_scene) {
    EngineState& state = engine_state();
    if (state.window == nullptr) return FAIL;
    ImGui::Render();
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(state.window, &width, &height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    if (clear_rgba != nullptr) glClearColor(clear_rgba[0], clear_rgba[1], clear_rgba[2], clear_rgba[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    // The game scene's meshes (not the previews'), under the GUI; the main menu shows none of them.
    if (draw_scene != 0) draw_meshes(false);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (!state.screenshot_path.empty()) {
        write_screenshot(state.screenshot_path, width, height);
        state.screenshot_path.clear();
    }
    glfwSwapBuffers(state.window);
    return glGetError() == GL_NO_ERROR ? SUCCESS : FAIL;
}

int32_t game_engine_change_window_mode(uint8_t fullscreen, int32_t x, int32_t y, int32_t width, int32_t height) {
    EngineState& state = engine_state();
    if (state.window == nullptr) return FAIL;
    if (fullscreen != 0) {
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        if (monitor == nullptr) return FAIL;
        const GLFWvidmode* mode = glfwGetVideoMode(monitor);
        glfwSetWindowMonitor(state.window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
        glfwSetWindowMonitor(state.window, nullptr, x, y, width > 0 ? width : 1280, height > 0 ? height : 720,
                             GLFW_DONT_CARE);
    }
    return SUCCESS;
}

int32_t game_engine_get_window_position(int32_t* x, int32_t* y) {
    EngineState& state = engine_state();
    int wx = 0;
    int wy = 0;
    if (state.window != nullptr) glfwGetWindowPos(state.window, &wx, &wy);
    if (x != nullptr) *x = wx;
    if (y != nullptr) *y = wy;
    return state.window != nullptr ? SUCCESS : FAIL;
}

void record_key(int glfw_key, bool down) {
    std::optional<uint8_t> position = key_position_of(glfw_key);
    if (position) engine_state().recorded_keys.push_back(recorded_key_value(*position, down));
}

int32_t game_engine_get_key_coordinates_recorded(const uint16_t** keys, uint32_t* count) {
    EngineState& state = engine_state();
    state.handed_out_keys = state.recorded_keys;
    if (keys != nullptr) *keys = state.handed_out_keys.data();
    if (count != nullptr) *count = static_cast<uint32_t>(state.handed_out_keys.size());
    return SUCCESS;
}

int32_t game_engine_clear_key_coordinates_recorded() {
    engine_state().recorded_keys.clear();
    return SUCCESS;
}

}  // namespace korvella::engine
