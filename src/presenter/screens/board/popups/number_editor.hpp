// number_editor: the one design of the toolbar's three number editors (run to cycle, clock speed, word size
// of new components): a centred modal with one field that takes digits and . + - * /, and "Ok". The
// field takes the keyboard in the first frame; Enter or "Ok" over a field that is not empty commits the
// typed text in the same frame; any other close commits nothing. Each editor's `NumberEditorSpec` record says
// where it differs. Main thread.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "presenter/gui/strings.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

struct NumberEditorSpec {
    const char* popup_id = "";
    const char* field_label = "";
    float field_width = 0.0f;                       // design pixels
    const TranslatableText* text_before = nullptr;  // on the field's line, before it
    const TranslatableText* text_after = nullptr;   // on the field's line, after it
    void (*on_first_frame)() = nullptr;             // in the first shown frame, before the field takes the keyboard
    void (*commit)(ModelContext&, PresenterContext&, const std::string& typed) = nullptr;
};

// An editor's own state, kept for the whole run: its field's buffer of N bytes (the NUL included).
template <size_t N>
struct NumberEditorState {
    TextBuffer<N> buffer{};
    bool has_just_opened = false;  // the field takes the keyboard in the next build
};

void open_number_editor(const NumberEditorSpec& spec, std::span<char> buffer, bool& has_just_opened,
                        const std::string& text);
void build_number_editor(const NumberEditorSpec& spec, std::span<char> buffer, bool& has_just_opened,
                         ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<std::string>& args);

// The hooks of an editor over its spec and state.
template <size_t N>
void open_number_editor(const NumberEditorSpec& spec, NumberEditorState<N>& state, PopupArgs<std::string>& args) {
    open_number_editor(spec, state.buffer.bytes, state.has_just_opened, args.popup.data);
}
template <size_t N>
void build_number_editor(const NumberEditorSpec& spec, NumberEditorState<N>& state, ModelContext& model_ctx,
                         PresenterContext& presenter_ctx, PopupArgs<std::string>& args) {
    build_number_editor(spec, state.buffer.bytes, state.has_just_opened, model_ctx, presenter_ctx, args);
}

}  // namespace korvella
