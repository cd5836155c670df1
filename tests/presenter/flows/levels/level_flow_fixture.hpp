// level_flow_fixture: the helpers' fixture with the level flow's outputs recorded and its run-long state
// (the return stack, the foundry tables) empty at each start.
#pragma once

#include <string>

#include "level_flow_recorder.hpp"
#include "model/core/model_state.hpp"
#include "presenter/flows/board/queries/helper_fixture.hpp"
#include "presenter/flows/levels/foundry_inputs.hpp"
#include "presenter/flows/levels/level_return_stack.hpp"

namespace korvella::test {

class LevelFlowTest : public HelperTest {
protected:
    void SetUp() override {
        HelperTest::SetUp();
        outputs.install(scratch.path());
        level_return_stack.clear();
        foundry_restore_inputs.clear();
        foundry_restore_memory.clear();
    }

    void TearDown() override {
        LevelFlowRecorder::uninstall();
        level_return_stack.clear();
        HelperTest::TearDown();
    }

    // A campaign level of the kind, loaded, with a progress record.
    Level& load_level_of(const std::string& level_id, LevelKind kind) {
        Level& level = add_campaign_level(level_id, kind);
        level_progress[level_id] = {};
        loaded_level = level_id;
        return level;
    }

    std::string achievements() const { return achievements_in(scratch); }
    const DialogueData& dialogue() const { return presenter_ctx.board.popups.dialogue.data; }
    bool dialogue_open() const { return presenter_ctx.board.popups.dialogue.is_open; }

    LevelFlowRecorder outputs{};
};

}  // namespace korvella::test
