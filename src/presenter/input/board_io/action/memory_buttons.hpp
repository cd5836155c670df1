// memory_buttons: the address-jump and memory-edit buttons of a memory view. Each acts like a GUI button:
// pressed while held, drawn pressed while the mouse stays on it, and it acts when released over it. The
// address jump opens the address jumper; the memory edit opens what the memory's initial data is edited
// with: the program editor, the punch card, the hex editor, or the file picker for a memory loaded from a
// file or from zeroes. A chosen path too long for the picker's buffer is refused, never cut short. Main
// thread only.
#pragma once

#include <cstddef>
#include <optional>

#include "model/board/game_state.hpp"
#include "presenter/input/board_io/common.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// The buttons drawn pressed: of a memory the player placed, and of one the level fixed.
inline constexpr uint8_t ADDRESS_JUMP_BUTTON = 1;
inline constexpr uint8_t ADDRESS_JUMP_IMMUTABLE_BUTTON = 5;
inline constexpr uint8_t BUFFER_EDIT_BUTTON = 2;
inline constexpr uint8_t BUFFER_EDIT_IMMUTABLE_BUTTON = 6;

// The picker's buffer, bytes with the closing NUL.
inline constexpr size_t INIT_FILE_PATH_CAPACITY = 1024;

std::optional<UserAction> handle_jump_to_address(const WidgetBoxAction& action, const ModelContext& model_ctx,
                                                 PresenterContext& presenter_ctx, const BoardMouse& mouse);
std::optional<UserAction> handle_edit_buffer(const EditBufferAction& action, ModelContext& model_ctx,
                                             PresenterContext& presenter_ctx, const BoardMouse& mouse);

}  // namespace korvella
