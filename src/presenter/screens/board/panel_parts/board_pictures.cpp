/*
 * Looks textures up by path and turns a failed lookup into an empty optional, which the drawing
 * function accepts as it is. Failures go into one set shared by both lookups, which keeps a
 * picture requested in every frame from filling the log.
 */
#include "presenter/screens/board/panel_parts/board_pictures.hpp"

#include <set>
#include <string>

#include "model/core/globals.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/gui/imgui_base.hpp"

namespace korvella {

namespace {

// Created on first use and returned by reference, so that reporting and resetting work on the same
// set.
std::set<std::string>& missing_pictures() {
    static std::set<std::string> reported;
    return reported;
}

void report_missing(std::string_view path) {
    // `second` is true only when the path was new to the set. This mutes the log and nothing else:
    // the next request tries to load the file again.
    if (missing_pictures().emplace(path).second) log("Failed to load the picture", path);
}

}  // namespace

std::optional<Texture> board_picture(std::string_view asset_path) {
    std::optional<Texture> picture = create_texture(asset_path, FILTER_LINEAR, WRAP_CLAMP_TO_BORDER);
    if (!picture.has_value()) report_missing(asset_path);
    return picture;
}

std::optional<Texture> preview_picture(const std::string& captured_path) {
    std::optional<Texture> picture = create_texture_unsafe(captured_path, IMAGE_FILTER_MODE, WRAP_CLAMP_TO_BORDER);
    if (!picture.has_value()) report_missing(captured_path);
    return picture;
}

void draw_board_picture(const std::optional<Texture>& picture, ImVec2 size, ImVec2 uv0, ImVec2 uv1, ImVec4 tint,
                        uint32_t fallback) {
    if (picture.has_value()) {
        igImage(picture->id, size, uv0, uv1, tint, {0.0f, 0.0f, 0.0f, 0.0f});
        return;
    }
    // Read before igDummy moves the cursor, and in screen coordinates because draw lists use
    // those.
    const ImVec2 corner = igGetCursorScreenPos();
    ImDrawList_AddRectFilled(igGetWindowDrawList(), corner, corner + size, igPackedColor32(fallback));
    // Drawing into the list takes no room in the layout, so this reserves the same size an image
    // would have taken.
    igDummy(size);
}

void reset_board_picture_log() { missing_pictures().clear(); }

}  // namespace korvella
