// File and folder pickers: the desktop's dialog through zenity, started without a shell, when it is
// installed; otherwise a path entry drawn in the game window. Both block until the player answers.
// GL comes from the loader (epoxy), never from the window library's headers.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine_internal.hpp"
#include "platform/engine/engine_log.hpp"
#include "platform/engine/game_engine.hpp"

extern char** environ;

namespace korvella::engine {

namespace {

constexpr int32_t PICKED = 0;
constexpr int32_t CANCELLED = 1;
constexpr int32_t PICKER_FAILED = 2;
constexpr float ENTRY_FONT_PIXELS = 20.0f;

std::optional<std::string> find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return std::nullopt;
    std::string folders = path;
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

struct ProgramResult {
    bool ran = false;
    int exit_code = -1;
    std::string output{};
};

// The arguments go to the program as they are: no shell ever sees them.
ProgramResult run_program(const std::string& program, const std::vector<std::string>& arguments) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    ProgramResult result;
    if (spawned != 0) {
        close(pipe_ends[0]);
        return result;
    }
    char chunk[4096];
    for (ssize_t n; (n = read(pipe_ends[0], chunk, sizeof(chunk))) > 0;)
        result.output.append(chunk, static_cast<size_t>(n));
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.ran = true;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::vector<std::string> zenity_filters(const char* const* filters, uint32_t filter_pairs) {
    std::vector<std::string> arguments;
    for (uint32_t k = 0; filters != nullptr && k < filter_pairs; ++k) {
        std::string name = filters[2 * k] != nullptr ? filters[2 * k] : "";
        std::string pattern = filters[2 * k + 1] != nullptr ? filters[2 * k + 1] : "*";
        if (pattern.find('*') == std::string::npos) pattern = "*." + pattern;
        arguments.push_back("--file-filter=" + name + " | " + pattern);
    }
    return arguments;
}

int32_t write_path(const std::string& path, char* buffer, uint32_t capacity) {
    if (path.empty()) return CANCELLED;
    if (path.size() + 1 > capacity) {
        engine_log("Failed to take the chosen path: longer than " + std::to_string(capacity - 1) + " bytes");
        return PICKER_FAILED;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return PICKED;
}

int32_t pick_with_zenity(const std::string& zenity, std::vector<std::string> arguments, char* buffer,
                         uint32_t capacity) {
    ProgramResult result = run_program(zenity, arguments);
    if (!result.ran) return PICKER_FAILED;
    if (result.exit_code != 0) return CANCELLED;
    while (!result.output.empty() && (result.output.back() == '\n' || result.output.back() == '\r')) {
        result.output.pop_back();
    }
    return write_path(result.output, buffer, capacity);
}

// The in-game entry runs its own frames in a GUI context of its own (the caller is inside a frame of the
// main one); the window's input callbacks feed whichever context is current.
struct PathEntry {
    std::string title{};
    std::vector<char> text{};
    bool done = false;
    bool chosen = false;
};

void draw_path_entry(PathEntry& entry) {
    ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(::ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Always,
                            ::ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(::ImVec2(std::min(io.DisplaySize.x, 800.0f), 0.0f), ImGuiCond_Always);
    ImGui::Begin(entry.title.c_str(), nullptr, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings);
    ImGui::TextUnformatted("Path:");
    ImGui::SetNextItemWidth(-1.0f);
    if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
    bool entered =
        ImGui::InputText("##Path", entry.text.data(), entry.text.size(), ImGuiInputTextFlags_EnterReturnsTrue);
    if (entered || ImGui::Button("OK")) entry.done = entry.chosen = true;
    ImGui::SameLine();
    if (ImGui::Button("Cancel") || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) entry.done = true;
    ImGui::End();
}

void render_entry_frame(GLFWwindow* window) {
    ImGui::Render();
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glfwSwapBuffers(window);
}

std::optional<std::string> ask_path_in_game(const std::string& title, uint32_t capacity) {
    GLFWwindow* window = engine_state().window;
    if (window == nullptr || capacity == 0) return std::nullopt;
    ImGuiContext* main_context = ImGui::GetCurrentContext();
    ImGuiContext* entry_context = ImGui::CreateContext();
    ImGui::SetCurrentContext(entry_context);
    ImGui::GetIO().IniFilename = nullptr;
    const std::string& text_font = engine_state().text_font_path;
    if (text_font.empty() ||
        ImGui::GetIO().Fonts->AddFontFromFileTTF(text_font.c_str(), ENTRY_FONT_PIXELS) == nullptr) {
        ImGui::GetIO().Fonts->AddFontDefault();
    }
    ImGui_ImplGlfw_InitForOpenGL(window, false);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    PathEntry entry{title, std::vector<char>(capacity, '\0')};
    while (!entry.done && !glfwWindowShouldClose(window)) {
        glfwWaitEventsTimeout(1.0 / 30.0);
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        ImGui::NewFrame();
        draw_path_entry(entry);
        render_entry_frame(window);
    }
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext(entry_context);
    ImGui::SetCurrentContext(main_context);
    if (!entry.chosen) return std::nullopt;
    return std::string(entry.text.data());
}

int32_t pick_in_game(const std::string& title, char* buffer, uint32_t capacity) {
    std::optional<std::string> path = ask_path_in_game(title, capacity);
    if (!path) return CANCELLED;
    return write_path(*path, buffer, capacity);
}

}  // namespace

int32_t file_explorer_pick_file(char* buffer, uint32_t capacity, const char* const* filters, uint32_t filter_pairs,
                                const char*) {
    if (buffer == nullptr || capacity == 0) return PICKER_FAILED;
    if (std::optional<std::string> zenity = find_program("zenity")) {
        std::vector<std::string> arguments{"--file-selection", "--title=Choose a file"};
        for (std::string& filter : zenity_filters(filters, filter_pairs)) arguments.push_back(std::move(filter));
        return pick_with_zenity(*zenity, arguments, buffer, capacity);
    }
    return pick_in_game("Choose a file", buffer, capacity);
}

int32_t file_explorer_pick_folder(char* buffer, uint32_t capacity, const char*) {
    if (buffer == nullptr || capacity == 0) return PICKER_FAILED;
    if (std::optional<std::string> zenity = find_program("zenity")) {
        return pick_with_zenity(*zenity, {"--file-selection", "--directory", "--title=Choose a folder"}, buffer,
                                capacity);
    }
    return pick_in_game("Choose a folder", buffer, capacity);
}

// Paths have no length limit worth asking for here.
int32_t file_explorer_enable_long_path() { return SUCCESS; }

int32_t file_explorer_is_long_path_enabled(bool* enabled) {
    if (enabled == nullptr) return FAIL;
    *enabled = true;
    return SUCCESS;
}

}  // namespace korvella::engine
