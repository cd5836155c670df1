// assembler_watchee_linker: the "Link RAM" modal. Linking a memory's register watcher to another memory asks
// here how many words to watch, their size and a name prefix; "Ok" confirms and closes, and the board's link
// action then makes the watchers. Escape or the close button close it unconfirmed: nothing is linked.
// Main thread.
#pragma once

#include <array>
#include <cstdint>

#include "model/board/game_state.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::assembler_watchee_linker {

inline constexpr const char* POPUP_ID = "##assembler_watchee_linker";
inline constexpr const char* COUNT_FIELD = "##counts";
inline constexpr const char* SIZE_COMBO = "##combo";
inline constexpr const char* PREFIX_FIELD = "##name_template";
inline constexpr float LABEL_EDGE = 0.3f;    // of the window's width: the labels' right edge
inline constexpr float INPUT_WIDTH = 200.0f;  // design pixels

struct SizeOption {
    const char* label;
    int64_t bits;
};

// The word sizes offered, in their order on screen.
inline constexpr std::array<SizeOption, 4> OPTIONS{{{"8", 8}, {"16", 16}, {"32", 32}, {"64", 64}}};

inline const TranslatableText TEXT_TITLE{3133737885763626223, "Link RAM"};
inline const TranslatableText TEXT_COUNT{3133777741358519166, "Count"};
inline const TranslatableText TEXT_COUNT_HINT{3133751331074553774, "How many registers"};
inline const TranslatableText TEXT_SIZE{3133767275059688693, "Size"};
inline const TranslatableText TEXT_PREFIX{3133767225915898937, "Prefix"};
inline const TranslatableText TEXT_PREFIX_HINT{3133777103446544344, "Example: reg_"};

// Picks row `index` of OPTIONS; an index outside the table changes nothing.
void select_size(AssemblerWatcheeLinkerData& data, int64_t index);

void on_open(PresenterContext& presenter_ctx, PopupArgs<AssemblerWatcheeLinkerData>& args);
void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<AssemblerWatcheeLinkerData>& args);
void on_close(PresenterContext& presenter_ctx);

}  // namespace korvella::assembler_watchee_linker
