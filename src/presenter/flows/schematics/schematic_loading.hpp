// schematic_loading: putting the schematic that the player chose in the schematic browser onto the board, with
// a fresh view of the board (every popup closed, the browser too), the circuit ordered and the programs
// assembled again before it returns; and the picture that the player gives an architecture, "icon.png" in
// the architecture's folder. Main thread; a load blocks until the build worker has answered (at most the
// build wait's limit).
#pragma once

#include <string>

#include "model/board/game_state.hpp"
#include "model/store/sanitized_path.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// The picture of an architecture, at most this wide and high, in pixels.
inline constexpr int ARCHITECTURE_PICTURE_SIDE = 4096;
inline constexpr const char* ARCHITECTURE_PICTURE_FILE = "icon.png";

// Nothing happens when the path is already the level's selected schematic and its circuit file is there.
void util_load_schematic(ModelContext& model_ctx, PresenterContext& presenter_ctx, const SanitizedFolder& path);

// Architectures are named by their folder below the save folder's "schematics/architecture". The picture is
// the player's own file, wherever it is; it is copied (through a temporary file) only when it reads as a PNG
// of at most 4096 by 4096 pixels and the architecture's folder is there. A refused picture is logged.
void set_architecture_image(const SanitizedFolder& picture, const SanitizedFolder& architecture);
// The picture's full path, or "" when the architecture has none.
std::string get_architecture_image(const SanitizedFolder& architecture);

}  // namespace korvella
