// io: the full paths of asset files (shaders, fonts, sprites, sounds, music, images named by content) and
// the names under which rendered component previews live in the texture cache. Builds strings only: it
// opens nothing and checks nothing on disk. The asset root is the current directory + "/asset/", asked
// at every call, so the paths follow a change of directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/core/model_types.hpp"

namespace korvella {

// Asset files. Content (rich text, level panels, hub items) names images here, so a relative part that
// could leave the asset folder (a ".." component or a NUL byte) gives the empty path: no file.
std::string get_asset_path(std::string_view relative);
std::string get_music_path();                       // the music folder, ending in "/"
std::string get_sound_path(std::string_view name);  // name without ".wav"

// Preview names: paths below the asset root whose first folder begins with "?"; they name no file.
std::string get_captured_path(ComponentKind kind, bool immutable);
std::string get_captured_path(int64_t custom_id);
std::string get_captured_path(ComponentKind kind, int64_t custom_id, bool immutable);

}  // namespace korvella
