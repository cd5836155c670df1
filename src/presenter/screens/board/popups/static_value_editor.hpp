// static_value_editor: the modal in which the player sets the word size of one component from its
// static-value box, or of a static-value part inside a placed custom component: a number of bits, or
// Automatic for the kinds whose size may be inferred. A click on the Automatic toggle stores the automatic
// size at once and has the circuit built again; Enter or "Ok" stores the size in the field, clamped to 1 to
// 64 bits and then to the kind, when it differs from the size at opening or the toggle was used. A
// component that is gone closes the editor without a write. Main thread.
#pragma once

#include <cstddef>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "presenter/gui/strings.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::static_value_editor {

inline constexpr const char* POPUP_ID = "##static_value_editor";
inline constexpr const char* FIELD_LABEL = "##static_value";
inline constexpr size_t BUFFER_SIZE = 5;  // 4 characters and the NUL
inline constexpr float MIN_FIELD_WIDTH = 200.0f;
inline constexpr ImVec2 TOGGLE_SIZE{33.0f, 43.0f};
// The icon font's "infer size" glyph (U+E89F).
inline constexpr const char* AUTOMATIC_GLYPH = "\xEE\xA2\x9F";
// The field's text when Automatic is switched off over an empty field.
inline constexpr const char* SIZE_AFTER_AUTOMATIC = "8";

inline const TranslatableText TEXT_TITLE{3133770256730895162, "Static value"};
inline const TranslatableText TEXT_AUTOMATIC{3133761685569269160, "Automatic"};
inline const TranslatableText TEXT_INFER_SIZE{3133754982025748137, "Infer size from input"};

// Lives for the whole run.
struct State {
    TextBuffer<BUFFER_SIZE> buffer{};
    bool has_just_opened = false;  // the field takes the keyboard in the next build
    bool was_toggled = false;      // the toggle was clicked in this opening, which left the automatic size stored
};
inline State state{};

void on_open(PresenterContext& presenter_ctx, PopupArgs<StaticValueData>& args);
void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<StaticValueData>& args);
void on_close(PresenterContext& presenter_ctx);

}  // namespace korvella::static_value_editor
