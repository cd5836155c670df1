// racer_question: the racer levels' quiz in the middle of the board screen: between runs the level reached,
// "Ready to race?", the "Start" button and how the last run ended; during a run the level, the question with
// its number large and in orange, and the seconds left. A run whose deadline has passed is lost here, unless
// the accessibility mode is on. Keeps nothing between frames; changes the trial only through the level flow.
// Main thread, inside the board screen's root window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella::racer_question {

inline constexpr uint32_t COLOR_ORANGE = 0xE49F44FF;
inline constexpr uint32_t COLOR_RED = 0xD85D5DFF;

inline const TranslatableText TEXT_MADE_IT{3133745532697833519, "You made it to level {level}!"};
inline const TranslatableText TEXT_READY{3133723959994711260, "Ready to race?"};
inline const TranslatableText TEXT_START{3133719099025738142, "Start"};
inline const TranslatableText TEXT_TIME_OUT{3133741793938939207, "Time out"};
inline const TranslatableText TEXT_LEVEL{3133737093663674348, "Level {x}"};
inline const TranslatableText TEXT_BINARY{3133711176073682097, "What is {number} in binary?"};
inline const TranslatableText TEXT_SIGNED{3133713872783467999, "What is {number} in signed binary?"};
inline const TranslatableText TEXT_HEX{3133792057009138253, "What is {number} in hex?"};
inline const TranslatableText TEXT_SECONDS_LEFT{3133756999237564848, "{x} seconds left"};

// The translated question split at each "{number}".
std::vector<std::string> question_parts();
// Whole seconds left, truncated toward zero.
int64_t seconds_left(const RacerTrial& trial, double now);

void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, RacerTrial& trial, Vector2 screen_size,
           double scale);

}  // namespace korvella::racer_question
