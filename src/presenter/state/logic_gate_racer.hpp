// logic_gate_racer: the quiz of the level "logic_gate_racer": a queue of six gate questions and the history
// of the last five answers. It decides the test id handed to the running simulation, the built-in gates the
// component menu hides for the current question, and when the level is won. It lives in the board part of
// the presenter context, so every load starts it empty; only the racer level fills it. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string_view>
#include <vector>

#include "model/core/model_types.hpp"

namespace korvella {

inline constexpr std::string_view RACER_LEVEL_ID = "logic_gate_racer";
inline constexpr size_t RACER_GATE_COUNT = 6;
inline constexpr size_t RACER_HISTORY_LENGTH = 5;
inline constexpr int64_t RACER_FAILED = -1;

// Gate ids come in pairs; each pair names the family hidden while one of its ids is asked.
struct LogicGateRacer {
    std::vector<int64_t> gates{};    // gate ids 0..5 not resting in the history; the first is the question
    std::vector<int64_t> history{};  // oldest first, at most five: the gate id of a pass, RACER_FAILED
    bool operator==(const LogicGateRacer&) const = default;
};

// A uniformly drawn integer from low to high, both included; the process-wide generator by default.
using RandomInt = std::function<int64_t(int64_t low, int64_t high)>;

// Fills an empty racer and draws the first question.
void new_logic_gate_racer(LogicGateRacer& racer, const RandomInt& draw);
// The pass and fail pattern of the history in base 3, times 6, plus the current gate: 0 to 1457.
// IndexError when no question is queued.
int64_t get_test_id(const LogicGateRacer& racer);
// The family of the current question; empty when no question is queued (every other level).
std::set<ComponentKind> get_excluded_gates(const LogicGateRacer& racer);
// Records an answer and draws the next question; IndexError when no question is queued.
void update_history(LogicGateRacer& racer, bool passed, const RandomInt& draw);
// The passes among the last five answers.
int64_t count_passed_rounds(const LogicGateRacer& racer);
// More than three passes in the history.
bool is_all_tests_passed(const LogicGateRacer& racer);

}  // namespace korvella
