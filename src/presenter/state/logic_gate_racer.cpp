/*
 * Runs the quiz on two lists, the queued gates and the latest answers. new_logic_gate_racer has to
 * fill them before update_history is called, which records an answer, moves gates between the
 * lists and swaps a drawn entry to the front as the next question. A failed gate stays queued and
 * may be drawn again at once, while a passed one rests for a while. The other public functions
 * only read the lists.
 */
#include "presenter/state/logic_gate_racer.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "model/core/errors.hpp"

namespace korvella {

namespace {

// Indexed by gate id / 2: ids 0 and 1 take the first set, 4 and 5 the last.
const std::array<std::set<ComponentKind>, 3> FAMILIES{{
    {com_and_bit, com_and_3_bit, com_nand_bit},
    {com_or_bit, com_or_3_bit, com_nor_bit},
    {com_xor_bit, com_xnor_bit},
}};

int64_t current_question(const LogicGateRacer& racer) {
    if (racer.gates.empty()) throw IndexError("index 0 not in 0 .. -1: the racer has no question queued");
    return racer.gates.front();
}

// The queue's order otherwise stays as it is: only the first entry trades places.
void draw_next_question(LogicGateRacer& racer, const RandomInt& draw) {
    int64_t chosen = draw(0, static_cast<int64_t>(racer.gates.size()) - 1);
    KV_CHECK(chosen >= 0 && chosen < static_cast<int64_t>(racer.gates.size()), "a drawn index lies in the queue");
    std::swap(racer.gates.front(), racer.gates[static_cast<size_t>(chosen)]);
}

// Moves the last entry into the first's place: the queue's order changes.
void take_first_question(LogicGateRacer& racer) {
    racer.gates.front() = racer.gates.back();
    racer.gates.pop_back();
}

}  // namespace

void new_logic_gate_racer(LogicGateRacer& racer, const RandomInt& draw) {
    racer.gates.clear();
    for (size_t gate = 0; gate < RACER_GATE_COUNT; ++gate) racer.gates.push_back(static_cast<int64_t>(gate));
    racer.history.clear();
    draw_next_question(racer, draw);
}

int64_t get_test_id(const LogicGateRacer& racer) {
    int64_t id = 0;
    // A fail is digit 1 and a pass 2, never 0, so histories of different lengths stay distinct.
    // Fail then pass gives 1 * 3 + 2 = 5, and with gate 4 the id is 5 * 6 + 4 = 34.
    for (int64_t entry : racer.history) id = id * 3 + (entry < 0 ? 1 : 2);
    return id * static_cast<int64_t>(RACER_GATE_COUNT) + current_question(racer);
}

std::set<ComponentKind> get_excluded_gates(const LogicGateRacer& racer) {
    if (racer.gates.empty()) return {};
    int64_t gate = racer.gates.front();
    if (gate < 0 || gate >= static_cast<int64_t>(RACER_GATE_COUNT)) return {};
    return FAMILIES[static_cast<size_t>(gate / 2)];
}

void update_history(LogicGateRacer& racer, bool passed, const RandomInt& draw) {
    int64_t question = current_question(racer);
    // Dropping the oldest answer loses no gate: a pass was already queued again when it became the
    // oldest of five.
    if (racer.history.size() >= RACER_HISTORY_LENGTH) racer.history.erase(racer.history.begin());
    int64_t entry = RACER_FAILED;
    if (passed) {
        entry = question;
        take_first_question(racer);
    }
    racer.history.push_back(entry);
    // A passed gate goes back into the queue once its answer is the oldest of five.
    if (racer.history.size() >= RACER_HISTORY_LENGTH && racer.history.front() >= 0) {
        racer.gates.push_back(racer.history.front());
    }
    // Drawn after the requeue, so a returning gate can be picked immediately. At most four gates
    // rest at this point, which leaves at least two of the six queued.
    draw_next_question(racer, draw);
}

int64_t count_passed_rounds(const LogicGateRacer& racer) {
    return std::count_if(racer.history.begin(), racer.history.end(), [](int64_t entry) { return entry >= 0; });
}

// Four passes are enough, so the level can be won before the fifth answer or with one fail among
// the five.
bool is_all_tests_passed(const LogicGateRacer& racer) { return count_passed_rounds(racer) > 3; }

}  // namespace korvella
