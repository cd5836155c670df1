/*
 * Checks level completion, prerequisites and gate unlocking against global state that the fixture
 * fills: level_progress, the campaign records and the shared simulation state. The first two read
 * progress and records by level name, while an unlock reads a component's settings and its input
 * slot.
 */
#include "model/campaigns/level_status.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/core/model_state.hpp"
#include "model/simulation/host/shared_areas.hpp"

namespace korvella {
namespace {

class LevelStatus : public testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT here keeps the test body from running, so nothing touches shared areas
        // that were not set up.
        ASSERT_TRUE(init_shared_areas());
        restart_shared_areas();
        level_progress = {{"done", {.completed = true}}, {"started", {.completed = false}}};
        campaign.levels["done"].prerequisites = {"started"};
        campaign.levels["open"].prerequisites = {};
        campaign.levels["after_done"].prerequisites = {"done", "done"};
        campaign.levels["after_started"].prerequisites = {"done", "started"};
    }
    // Progress and campaign are globals, so they are emptied to keep these levels out of later
    // tests.
    void TearDown() override {
        level_progress.clear();
        campaign = {};
        restart_shared_areas();
    }
};

TEST_F(LevelStatus, CompleteAndPrerequisites) {
    struct StatusCase {
        std::string level;
        bool complete;
        bool prerequisites_met;
    };
    // One incomplete prerequisite is enough to fail: after_started has done completed but started
    // not. A level without a campaign record fails too, unlike one with an empty list.
    const StatusCase cases[] = {
        {"done", true, true},            // complete, although its own prerequisite is not
        {"started", false, false},       // progress but no campaign record
        {"open", false, true},           // on no path of the map
        {"after_done", false, true},     // a prerequisite named twice needs it once
        {"after_started", false, false},
        {"unknown", false, false},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(is_complete(c.level), c.complete);
        EXPECT_EQ(is_prerequisites_met(c.level), c.prerequisites_met);
    }
}

// The gate's unlock input reads its value slot in the simulation state.
Component gate(ComponentKind kind, std::vector<uint64_t> settings) {
    Component component{.kind = kind, .settings = std::move(settings)};
    // Slot 64 must match the index that UnlockedGates writes.
    component.inputs = {{.index = Allocation{64, Bytes{1}, false}, .word_size = bits(1)}};
    return component;
}

TEST_F(LevelStatus, UnlockedGates) {
    // With the input still 0, only a nonzero first setting unlocks a gate; the 5 in {0, 5} does
    // not help.
    EXPECT_TRUE(is_unlocked(gate(com_level_gate, {1})));
    EXPECT_FALSE(is_unlocked(gate(com_level_delay_gate, {0, 5})));
    EXPECT_FALSE(is_unlocked(gate(com_level_gate, {})));
    EXPECT_FALSE(is_unlocked(gate(com_and_bit, {1})));
    // From here the input alone opens both gate kinds, whatever their settings, but not other
    // components.
    shared_areas().simulation_state[64] = 1;
    EXPECT_TRUE(is_unlocked(gate(com_level_gate, {0})));
    EXPECT_TRUE(is_unlocked(gate(com_level_delay_gate, {})));
    EXPECT_FALSE(is_unlocked(gate(com_not_bit, {0})));
}

}  // namespace
}  // namespace korvella
