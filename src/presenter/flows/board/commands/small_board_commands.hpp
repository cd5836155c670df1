// small_board_commands: moving the camera to the component the simulation
// reports as faulty, giving a memory component a file to start from, and
// forwarding a saved schematic's menu visibility and description to the
// model. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "model/board/game_state.hpp"
#include "model/store/sanitized_path.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

inline constexpr double ERROR_FOCUS_SECONDS = 0.5;

// Every frame: while the simulation names a faulty component on the board, glide the camera (now at
// camera_position) to it and make it the one selected component. An id off the board is passed over.
void focus_error_component(ModelContext& model_ctx, PresenterContext& presenter_ctx, Vector2 camera_position);

// Copies the chosen file over the memory's own data file in the loaded schematic's folder (through a
// temporary file), and has the memory loaded again from it. Choosing that file itself, by any spelling,
// changes nothing. IndexError for an id off the board; FileError when the file cannot be read or written
// or the data file would lie outside the save folder.
void set_component_init_file(ModelContext& model_ctx, PresenterContext& presenter_ctx, int64_t component_id,
                             const std::string& file_path);

void set_schematic_menu_visible(ModelContext& model_ctx, const SanitizedFolder& schematic, bool visible);
void set_schematic_description(ModelContext& model_ctx, const SanitizedFolder& schematic,
                               const std::string& description);

}  // namespace korvella
