// address_jumper: the modal in which the player types a byte offset (an expression: 16, 0x10, ...) to scroll
// the byte view of one memory on the board to. Enter or "Ok" evaluates the text and sets the view's offset
// (wrapped into the memory, down to a row, at most its last full view); a text that is no expression moves
// the view to its start, one whose evaluation fails moves nothing. Its field starts empty at every opening
// and does not take the keyboard. A component that is gone or is no memory closes the jumper without a
// jump. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "model/game/utilities/component_names.hpp"
#include "presenter/gui/strings.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::address_jumper {

inline constexpr const char* POPUP_ID = "##ADDress_jumper";
inline constexpr const char* FIELD_LABEL = "##jump_to_address";
inline constexpr size_t BUFFER_SIZE = 21;  // 20 bytes of text and the NUL
inline constexpr float MIN_FIELD_WIDTH = 240.0f;

inline const TranslatableText TEXT_TITLE{3133736265530817755, "Jump to address"};
inline const TranslatableText TEXT_HINT{3133740263691211335, "offset in bytes (16, 0xF, ...)"};

// Lives for the whole run.
struct State {
    TextBuffer<BUFFER_SIZE> buffer{};
    uint64_t (*evaluate_offset)(std::string_view text) = evaluate;  // tests put a failing one in
};
inline State state{};

void on_open(PresenterContext& presenter_ctx, PopupArgs<int64_t>& args);
void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<int64_t>& args);
void on_close(PresenterContext& presenter_ctx);

}  // namespace korvella::address_jumper
