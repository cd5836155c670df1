// widgets: the hover and the press of the small widgets drawn on components (watcher circles, push buttons,
// keyboard record boxes, constant-value boxes, memory-view buttons and scroll bars, short-circuit pins), for
// the idle board. The hover writes the text beside the mouse, the widget marks and a watcher's link line;
// every widget under the mouse has its say and the last one wins. The press starts the action of the first
// widget, in hit-test order, that takes it. A widget whose component is gone, read-only or in the wrong
// recording state is passed over silently. Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// Watcher circles: drawn as button 0 when the watcher shows something, else as button 9.
inline constexpr uint8_t WATCHER_LINKED_BUTTON = 0;
inline constexpr uint8_t WATCHER_UNLINKED_BUTTON = 9;
inline constexpr uint8_t RECORD_START_BUTTON = 7;
inline constexpr uint8_t RECORD_STOP_BUTTON = 8;

inline const TranslatableText TEXT_VALUE_HERE{3133780005228759908, "Value here: "};
inline const TranslatableText TEXT_LINK_COMPONENTS{3133798772447663910, "Link components"};
inline const TranslatableText TEXT_EDIT_ASSEMBLY{3133738481453712356, "Edit assembly"};
inline const TranslatableText TEXT_EDIT_PUNCH_CARD{3133726085882338208, "Edit punch card"};
inline const TranslatableText TEXT_LOAD_FILE{3133722780831606716, "Load file"};
inline const TranslatableText TEXT_OPEN_HEX_EDITOR{3133764854367750357, "Open hex editor"};

// position is the mouse in board units.
void handle_hover_interactables(ModelContext& model_ctx, PresenterContext& presenter_ctx, Vector2 position);
// The widget action to start, or nothing when no widget under the mouse takes the press.
std::optional<UserAction> handle_press_interactables(ModelContext& model_ctx, PresenterContext& presenter_ctx,
                                                     Vector2 position);

}  // namespace korvella
