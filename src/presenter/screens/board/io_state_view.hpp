// io_state_view: the level input/output panel on the left edge of the board screen, below the status strip:
// the circuit's level inputs, its counters and registers, and its level outputs, each with its value. Single
// bits are one large icon, words of 2 to 8 bits a row of small icons over the number, wider words a number or,
// for an editable input, a value field. Clicking an input's icon flips its bit, typing sets a wide input, and
// clicking a name flies the camera to that component and selects it. Draws from the presenter context's lists;
// the typed texts live in its io_input_buffers. Main thread, inside the board screen's root window.
#pragma once

#include <array>
#include <cstdint>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/camera.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella::io_state_view {

inline constexpr float PANEL_WIDTH = 250.0f;
inline constexpr int32_t VALUE_FIELD_BYTES = 27;  // of the 28 of each buffer
inline constexpr double CAMERA_SECONDS = 0.5;

inline const TranslatableText TEXT_INPUTS{3133764033841051521, "Inputs"};
inline const TranslatableText TEXT_MEMORY{3133734156015279634, "Memory"};
inline const TranslatableText TEXT_OUTPUTS{3133713690653984793, "Outputs"};

// 2·(1 + 10·s) + 40·s per non-empty list + 90·s per entry.
double needed_height(const IoStates& io_states, double scale);

// The low `width` bits, the width taken as 1 to 64.
uint64_t keep_low_bits(uint64_t value, int64_t width);

// The value field's first text: the value in the player's format, "0x" before hexadecimal digits.
std::string value_field_text(uint64_t value, int64_t width);

// Whether the entry still names a level input of the board (an edit may have removed or replaced it since the
// lists were made).
bool is_live_input(const ModelContext& model_ctx, int64_t component_index);

// `camera` is the board camera the name clicks glide from.
void build_io_state_view(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ViewModel& camera,
                         double max_height, Vector2 screen_size, double scale);

}  // namespace korvella::io_state_view
