/*
 * Runs a timed quiz as a small state machine over RacerTrial: stage and step name the question
 * being asked, next_stage and next_step the one a right answer leads to. get_racer_trial_info
 * works out a question and its successor from a position alone and never touches the trial;
 * start_trial and ask_next_question copy its result in. A right answer to the last question
 * completes the level, and a wrong answer goes through lose_current_trial, which still completes
 * it when the stage reached is high enough. The skill checks and racer_number_text depend on the
 * global loaded_level, so they are meaningful only for the level now loaded.
 */
#include "presenter/flows/levels/racer_trials.hpp"

#include <algorithm>
#include <cstdio>
#include <span>

#include "model/campaigns/level_status.hpp"
#include "model/core/errors.hpp"
#include "model/core/model_state.hpp"
#include "model/store/progress_store.hpp"
#include "presenter/flows/levels/current_level_completion.hpp"
#include "presenter/flows/levels/level_flow_outputs.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"

namespace korvella {

namespace {

// One numbered stage of a quiz; stage 0 asks the fixed questions, the others random values of `bits` bits.
struct RacerStage {
    int64_t questions = 0;
    int64_t bits = 0;
    double seconds = 0.0;
};

struct RacerQuiz {
    // A view, not a copy: it refers to the constexpr arrays of the header, which live as long as
    // the program.
    std::span<const uint8_t> introduction{};
    std::vector<RacerStage> stages{};  // stage 0 first; stages past the last ask the final stage's questions
    bool negative = false;             // numbered stages ask -2^bits .. -1, the final stage -128 .. 127
};

constexpr int64_t FINAL_STAGE_QUESTIONS = 12;
constexpr double FINAL_STAGE_SECONDS = 15.0;
// Reported as next_step together with next_stage -1. answer_current_trial stops on the negative
// stage, so this step is not used to look up a question.
constexpr int64_t LAST_STEP_NEXT = 12;

// The count in the first row must match the number of fixed values: a larger one makes
// introduction_value throw, a smaller one leaves the last values unasked. The 0 bits of that row
// are not read.
const RacerQuiz BINARY_QUIZ{
    BINARY_RACER_QUESTIONS, {{3, 0, 10.0}, {6, 4, 9.0}, {8, 5, 8.0}, {10, 6, 7.0}, {12, 7, 8.0}, {12, 8, 8.0}}, false};
// Ends at 7 bits because -2^7 = -128 is the lowest value a signed byte holds. With five rows,
// stage 5 is already the final stage; the binary quiz gets there at stage 6.
const RacerQuiz NEGATIVE_QUIZ{
    NEGATIVE_RACER_QUESTIONS, {{5, 0, 10.0}, {6, 4, 9.0}, {8, 5, 8.0}, {10, 6, 7.0}, {12, 7, 8.0}}, true};

bool is_binary_quiz(const std::string& level_id) {
    return is_level(bl_binary_racer, level_id) || is_level(bl_hex_racer, level_id);
}

// Any level other than the binary and hex racers gets the negative quiz; there is no error for a
// level without a racer.
const RacerQuiz& quiz_of(const std::string& level_id) { return is_binary_quiz(level_id) ? BINARY_QUIZ : NEGATIVE_QUIZ; }

bool is_recent(uint8_t value, const std::vector<uint8_t>& recent_values) {
    return std::ranges::find(recent_values, value) != recent_values.end();
}

// The asked byte is sign * r + offset for a drawn r in 0 .. maximum, drawn again until it is none of the
// recent values.
uint8_t draw_value(int64_t maximum, int64_t sign, int64_t offset, const std::vector<uint8_t>& recent_values,
                   const RandomInt& draw) {
    // Ends only if the range holds a value outside recent_values. The smallest numbered stage has
    // 4 bits, so 16 values against the 4 that ask_next_question keeps; a stage of 2 bits could
    // loop forever.
    for (;;) {
        // The cast wraps negative results to their two's complement byte: r = 15 with sign -1 and
        // offset -1 gives -16, stored as 240.
        const auto value = static_cast<uint8_t>(sign * draw(0, maximum) + offset);
        if (!is_recent(value, recent_values)) return value;
    }
}

// Negative quizzes ask -2^bits .. -1.
uint8_t numbered_stage_value(const RacerQuiz& quiz, const RacerStage& stage, const std::vector<uint8_t>& recent,
                             const RandomInt& draw) {
    // For 4 bits the maximum is 15, which gives 0 .. 15, or -1 - 15 = -16 .. -1 in a negative
    // quiz.
    const int64_t maximum = (int64_t{1} << stage.bits) - 1;
    if (quiz.negative) return draw_value(maximum, -1, -1, recent, draw);
    return draw_value(maximum, 1, 0, recent, draw);
}

uint8_t introduction_value(const RacerQuiz& quiz, int64_t step) {
    if (step < 0 || step >= static_cast<int64_t>(quiz.introduction.size())) {
        throw IndexError("question " + std::to_string(step) + " not in the introduction's " +
                         std::to_string(quiz.introduction.size()));
    }
    return quiz.introduction[static_cast<size_t>(step)];
}

RacerTrialInfo final_stage_question(const RacerQuiz& quiz, int64_t stage, int64_t step,
                                    const std::vector<uint8_t>& recent, double now, const RandomInt& draw) {
    RacerTrialInfo info{};
    // Both ranges cover all 256 bytes; the offset only decides which draw gives which byte.
    info.value = draw_value(255, 1, quiz.negative ? -128 : 0, recent, draw);
    info.deadline = now + FINAL_STAGE_SECONDS;
    info.show_answer_value = false;
    // Steps count from 0, so step 11 is the twelfth and last question.
    const bool last = step + 1 >= FINAL_STAGE_QUESTIONS;
    info.next_stage = last ? -1 : stage;
    info.next_step = last ? LAST_STEP_NEXT : step + 1;
    return info;
}

void complete_racer_level(ModelContext& model_ctx, PresenterContext& presenter_ctx, bool trial_finished) {
    // is_complete is evaluated before the call, so the flag tells whether this completion is the
    // level's first. trial_finished is true only when the last question was answered.
    complete_current_level(model_ctx, presenter_ctx, !is_complete(loaded_level), trial_finished);
}

void ask_next_question(PresenterContext& presenter_ctx, RacerTrial& trial) {
    // The oldest value sits at the front and is dropped before the push, so at most
    // RACER_RECENT_VALUES are kept. The value just answered goes in before the draw, which keeps a
    // random question from repeating it.
    if (trial.recent_values.size() >= RACER_RECENT_VALUES) trial.recent_values.erase(trial.recent_values.begin());
    trial.recent_values.push_back(trial.value);
    const RacerTrialInfo info = get_racer_trial_info(trial.next_stage, trial.next_step, trial.recent_values,
                                                     loaded_level, presenter_ctx.now, presenter_ctx.random_int);
    // The old next position becomes the current one before it is overwritten; in the other order
    // the trial would skip a question.
    trial.stage = trial.next_stage;
    trial.step = trial.next_step;
    trial.next_stage = info.next_stage;
    trial.next_step = info.next_step;
    trial.value = info.value;
    trial.deadline = info.deadline;
    trial.show_answer_value = info.show_answer_value;
}

}  // namespace

RacerTrialInfo get_racer_trial_info(int64_t stage, int64_t step, const std::vector<uint8_t>& recent_values,
                                    const std::string& level_id, const SecondsClock& now, const RandomInt& draw) {
    // A stage of -1 is what the last question reports as its successor, so asking on from there is
    // a caller's error.
    if (stage < 0) throw IndexError("racer stage " + std::to_string(stage) + ": the trial has ended");
    const double time = now();
    const RacerQuiz& quiz = quiz_of(level_id);
    if (stage >= static_cast<int64_t>(quiz.stages.size())) {
        return final_stage_question(quiz, stage, step, recent_values, time, draw);
    }
    const RacerStage& row = quiz.stages.at(static_cast<size_t>(stage));
    RacerTrialInfo info{};
    // The fixed questions come in table order and ignore recent_values; only drawn ones are
    // checked against it.
    info.value = stage == 0 ? introduction_value(quiz, step) : numbered_stage_value(quiz, row, recent_values, draw);
    info.deadline = time + row.seconds;
    info.show_answer_value = true;
    // In the binary quiz stage 0 has 3 questions, so step 2 leads to stage 1, step 0. Finishing
    // the last row gives a stage equal to stages.size(), which the check above sends to the final
    // stage.
    const bool stage_done = step + 1 == row.questions;
    info.next_stage = stage_done ? stage + 1 : stage;
    info.next_step = stage_done ? 0 : step + 1;
    return info;
}

void start_trial(PresenterContext& presenter_ctx, RacerTrial& trial) {
    trial.is_running = true;
    trial.stage = 0;
    trial.step = 0;
    const RacerTrialInfo info =
        get_racer_trial_info(0, 0, {}, loaded_level, presenter_ctx.now, presenter_ctx.random_int);
    trial.next_stage = info.next_stage;
    trial.next_step = info.next_step;
    trial.value = info.value;
    trial.deadline = info.deadline;
    trial.show_answer_value = info.show_answer_value;
    level_flow_outputs.play_sound(snd_button);
}

void answer_current_trial(ModelContext& model_ctx, PresenterContext& presenter_ctx, RacerTrial& trial) {
    trial.last_answer = trial.answer;
    // The answer must not be cleared before this point: the comparison needs it, and
    // lose_current_trial copies it into last_answer again.
    if (trial.value != trial.answer) {
        lose_current_trial(model_ctx, presenter_ctx, trial, translate(TEXT_WRONG_ANSWER));
        return;
    }
    trial.answer = 0;
    if (trial.next_stage < 0) return complete_racer_level(model_ctx, presenter_ctx, true);
    ask_next_question(presenter_ctx, trial);
    // In accessibility mode the level passes as soon as the needed stage comes up, without waiting
    // for a loss. The check holds only at step 0 of that stage, so later answers do not complete
    // the level again.
    if (get_progress_bool(setting_accessibility_mode) && is_racer_skill_barely_satisfactory(trial)) {
        complete_racer_level(model_ctx, presenter_ctx, false);
    }
}

void lose_current_trial(ModelContext& model_ctx, PresenterContext& presenter_ctx, RacerTrial& trial,
                        const std::string& message) {
    trial.is_running = false;
    trial.message = message;
    trial.last_answer = trial.answer;
    trial.answer = 0;
    // The stage is left as it was when the trial was lost, since this check reads it.
    if (is_racer_skill_satisfactory(trial)) {
        complete_racer_level(model_ctx, presenter_ctx, false);
    } else {
        level_flow_outputs.play_sound(snd_no_instruction);
    }
}

bool is_racer_skill_satisfactory(const RacerTrial& trial) {
    // Being asked the first question of the stage is enough, none of it has to be answered: stage
    // 3 (6 bits) in the binary and hex quizzes, stage 2 (5 bits) in the negative one.
    return trial.stage > 2 || (trial.stage == 2 && is_level(bl_negative_numbers, loaded_level));
}

bool is_racer_skill_barely_satisfactory(const RacerTrial& trial) {
    // These thresholds must agree with is_racer_skill_satisfactory, or the accessibility pass and
    // the pass after a loss would ask for different stages.
    const int64_t satisfactory_stage = is_level(bl_negative_numbers, loaded_level) ? 2 : 3;
    return trial.step == 0 && trial.stage == satisfactory_stage;
}

std::string racer_number_text(uint8_t number) {
    if (is_level(bl_hex_racer, loaded_level)) {
        // The text takes four characters and a terminator, as in "0x0F", so 8 bytes are enough.
        char digits[8];
        std::snprintf(digits, sizeof digits, "0x%02X", unsigned(number));
        return digits;
    }
    // Read as a signed byte, 240 is shown as -16.
    if (is_level(bl_negative_numbers, loaded_level)) return std::to_string(int(static_cast<int8_t>(number)));
    return std::to_string(unsigned(number));
}

}  // namespace korvella
