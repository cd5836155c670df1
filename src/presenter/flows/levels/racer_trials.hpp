// racer_trials: the timed number quizzes of the levels "binary_racer", "hex_racer" and "negative_numbers":
// one byte value a question, answered bit by bit before a deadline, in stages of rising difficulty. Random
// questions never repeat one of the last four values asked. Reaching the satisfactory stage passes the level
// when the trial is lost; answering the last question passes it too. The clock and the generator are the
// presenter context's. Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "presenter/state/animations.hpp"
#include "presenter/state/logic_gate_racer.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

inline constexpr size_t RACER_RECENT_VALUES = 4;
// The fixed values of the introduction stage.
inline constexpr std::array<uint8_t, 3> BINARY_RACER_QUESTIONS = {1, 2, 3};
inline constexpr std::array<uint8_t, 5> NEGATIVE_RACER_QUESTIONS = {1, 15, 255, 254, 253};
inline const TranslatableText TEXT_WRONG_ANSWER{3133729718660090112, "Wrong answer"};

struct RacerTrialInfo {
    int64_t next_stage = 0;  // negative after the last question
    int64_t next_step = 0;
    uint8_t value = 0;
    double deadline = 0.0;  // Unix seconds
    bool show_answer_value = false;
    bool operator==(const RacerTrialInfo&) const = default;
};

// The question at (stage, step) of the level's quiz and the position after it.
RacerTrialInfo get_racer_trial_info(int64_t stage, int64_t step, const std::vector<uint8_t>& recent_values,
                                    const std::string& level_id, const SecondsClock& now, const RandomInt& draw);

// Driving a trial of the loaded level.
void start_trial(PresenterContext& presenter_ctx, RacerTrial& trial);
void answer_current_trial(ModelContext& model_ctx, PresenterContext& presenter_ctx, RacerTrial& trial);
void lose_current_trial(ModelContext& model_ctx, PresenterContext& presenter_ctx, RacerTrial& trial,
                        const std::string& message);

// A byte as the loaded level shows its numbers: 0x and two upper-case hex digits on "hex_racer", signed on
// "negative_numbers", else unsigned.
std::string racer_number_text(uint8_t number);

// Stages reached, in the loaded level.
bool is_racer_skill_satisfactory(const RacerTrial& trial);
bool is_racer_skill_barely_satisfactory(const RacerTrial& trial);  // just reached

}  // namespace korvella
