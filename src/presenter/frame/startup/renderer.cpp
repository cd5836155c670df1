/*
 * Starts and stops the platform library and converts the window's position and size to and from
 * their stored integers. renderer_initialize runs as a chain: asset paths are resolved, the engine
 * starts with them, then come the GUI module, its fonts, the uniform blocks and the three
 * collections. Failures while starting throw, whereas the two destroy functions hand the library's
 * status back to the caller.
 */
#include "renderer.hpp"

#include <algorithm>
#include <vector>

#include "model/core/globals.hpp"
#include "platform/engine/game_engine.hpp"
#include "presenter/drawing/shaders/ubo_computed_cache.hpp"
#include "presenter/frame/startup/engine_arguments.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella {

namespace {

std::vector<std::string> full_paths(const std::vector<std::string>& asset_paths) {
    std::vector<std::string> paths;
    for (const std::string& path : asset_paths) paths.push_back(get_asset_path(path));
    return paths;
}

// Each GUI font merges its list without the first entry (the text font itself).
std::vector<std::string> without_first(const std::vector<std::string>& list) { return {list.begin() + 1, list.end()}; }

}  // namespace

WindowSettings window_settings(bool window_mode, int64_t packed_position, int64_t packed_size) {
    auto position = static_cast<uint64_t>(packed_position);
    auto size = static_cast<uint64_t>(packed_size);
    // The int16_t cast restores the sign: a stored x of 0xFFF6 reads as -10, while the same bits
    // in a width mean 65526.
    return {!window_mode, static_cast<int16_t>(position & 0xFFFF), static_cast<int16_t>((position >> 16) & 0xFFFF),
            static_cast<int32_t>(size & 0xFFFF), static_cast<int32_t>((size >> 16) & 0xFFFF)};
}

int64_t pack_window_position(int32_t x, int32_t y) {
    // Going through uint16_t keeps a negative x out of y's bits: x = -10 and y = 5 give 0x5FFF6.
    return static_cast<int64_t>(static_cast<uint16_t>(x)) | (static_cast<int64_t>(static_cast<uint16_t>(y)) << 16);
}

int64_t pack_window_size(uint32_t width, uint32_t height) {
    // Sizes are clamped rather than masked: a width of 70000 is stored as 65535, where masking
    // would leave 4464.
    return static_cast<int64_t>(std::min<uint32_t>(width, 0xFFFF)) |
           (static_cast<int64_t>(std::min<uint32_t>(height, 0xFFFF)) << 16);
}

void platform_initialize() {
    if (game_engine().game_engine_initialize_platform() != SUCCESS) {
        log("Failed to initialize platform");
        throw StartupError("Failed to initialize platform");
    }
}

Renderer renderer_initialize(const WindowSettings& window, const std::string& language, bool request_account_token,
                             std::string_view server_endpoint) {
    EngineFontLists asset_lists = get_engine_font_lists(language);
    std::vector<std::string> regular = full_paths(asset_lists.regular);
    std::vector<std::string> bold = full_paths(asset_lists.bold);
    std::vector<const char*> bold_names;
    // These pointers borrow from the strings in `bold`, which must stay alive and unchanged until
    // the engine call returns.
    for (const std::string& path : bold) bold_names.push_back(path.c_str());
    std::string endpoint = get_engine_endpoint(request_account_token, server_endpoint);
    std::string icon = get_asset_path(ICON_PATH);
    int32_t status = game_engine().game_engine_initialize(
        icon.c_str(), window.fullscreen ? 1 : 0, window.x, window.y, window.width, window.height, FONT_LOAD_PIXELS,
        static_cast<int32_t>(bold_names.size()), bold_names.data(), optional_c_string(endpoint));
    if (status != SUCCESS) {
        std::string line = "Failed to initialize game engine " + std::to_string(status);
        log(line);
        throw StartupError(line);
    }
    init_imgui_module();
    // Dropping the first entry needs a list that is not empty; get_engine_font_lists gives at
    // least three.
    igLoadFonts(without_first(regular), without_first(bold));
    init_ubos();
    Renderer renderer;
    renderer.tbos = initTboCollection();
    renderer.meshes = initMeshCollection();
    renderer.snapshot_meshes = initSnapshotMeshCollection();
    return renderer;
}

int32_t renderer_destroy() { return game_engine().game_engine_destroy(); }

int32_t platform_destroy() { return game_engine().game_engine_destroy_platform(); }

}  // namespace korvella
