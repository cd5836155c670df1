/*
 * Checks that to_text returns the exact spelling for a sample of enumerators and an empty string
 * for numbers that have no name, using one table for four enumerations.
 */
#include "model/core/simulator_types.hpp"

#include <gtest/gtest.h>

namespace korvella {
namespace {

struct NameCase {
    std::string text;
    std::string expected;
};

TEST(SimulatorTypes, NamesAsTheProgramTextWritesThem) {
    // Building the table already calls to_text, so the loop only compares strings. Casts such as
    // TestResult(3) make the unnamed values, which must give "" and not throw.
    const NameCase cases[] = {
        {to_text(SimCommand::run), "run"},
        {to_text(SimCommand::quit_simulation), "quit_simulation"},
        {to_text(SimCommand(4)), ""},
        {to_text(ctl_command), "ctl_command"},
        {to_text(ctl_level_manual_input_id), "ctl_level_manual_input_id"},
        {to_text(ctl_test), "ctl_test"},
        {to_text(CommandIndex(7)), ""},
        {to_text(sim_cycle), "sim_cycle"},
        {to_text(sim_short_circuit_top_level_permanent_id_2), "sim_short_circuit_top_level_permanent_id_2"},
        {to_text(sim_running), "sim_running"},
        {to_text(StateIndex(15)), ""},
        {to_text(TestResult::pass), "pass"},
        {to_text(TestResult::fail), "fail"},
        {to_text(TestResult(3)), ""},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.text, c.expected);
    }
}

}  // namespace
}  // namespace korvella
