// wire_comment_editor: the modal in which the player writes the comment of one wire. Enter or "Ok" writes
// the stripped text, when it differs from the comment at opening, as one undo step, saves the circuit and
// redraws the board; any other close drops the edit. A comment longer than the field is cut between
// characters and, confirmed unedited, stays whole; another wire opened over the editor gets its own text.
// Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "presenter/gui/strings.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::wire_comment_editor {

inline constexpr const char* POPUP_ID = "##wire_comment_editor";
inline constexpr const char* FIELD_LABEL = "##wire_comment";
inline constexpr size_t BUFFER_SIZE = 21;  // 20 bytes of text and the NUL
inline constexpr float FIELD_WIDTH = 240.0f;

inline const TranslatableText TEXT_TITLE{3133736027984716180, "Wire comment"};

// Lives for the whole run.
struct State {
    TextBuffer<BUFFER_SIZE> buffer{};
    bool has_just_opened = false;  // the field takes the keyboard in the next build
    int64_t wire_id = 0;           // the wire whose comment the buffer was filled from
    std::string filled_text{};     // what the filling put into the buffer
};
inline State state{};

void on_open(PresenterContext& presenter_ctx, PopupArgs<WireCommentData>& args);
void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<WireCommentData>& args);
void on_close(PresenterContext& presenter_ctx);

}  // namespace korvella::wire_comment_editor
