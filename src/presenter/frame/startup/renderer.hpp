// renderer: starting and stopping the platform library in two steps each. platform_initialize comes before
// any other library call; renderer_initialize opens the window with the player's settings, hands over the
// font files, the window icon and (while no account token is stored) the score server's endpoint, then loads
// the GUI fonts, creates the uniform blocks and builds the Renderer. Shutdown runs in reverse. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "presenter/frame/startup/collections.hpp"

namespace korvella {

struct Renderer {
    TboCollection tbos{};
    MeshCollection meshes{};
    SnapshotMeshCollection snapshot_meshes{};
};

// StartupError "Failed to initialize platform" when the library cannot start.
void platform_initialize();

struct WindowSettings {
    bool fullscreen = false;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The window settings as they are stored: x and y (width and height) in the low and the next 16 bits, read
// back signed (unsigned). Stored values wider than 16 bits are cut to them.
WindowSettings window_settings(bool window_mode, int64_t packed_position, int64_t packed_size);
int64_t pack_window_position(int32_t x, int32_t y);
int64_t pack_window_size(uint32_t width, uint32_t height);

// A failed engine start logs "Failed to initialize game engine <status>" and throws StartupError: nothing
// after it could work (as do a texture buffer or mesh that cannot be created).
Renderer renderer_initialize(const WindowSettings& window, const std::string& language, bool request_account_token,
                             std::string_view server_endpoint);
int32_t renderer_destroy();
int32_t platform_destroy();

}  // namespace korvella
