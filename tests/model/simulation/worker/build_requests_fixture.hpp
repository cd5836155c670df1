// build_requests_fixture: the main thread's build bookkeeping back at its
// start-up values for each test: next build id 1, nothing sent or taken, the channels empty, the
// shared areas zeroed, no campaign or progress, save folders in a scratch
// folder. Helpers read what was sent and queue the worker's answers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/core/model_state.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/worker/build_channels.hpp"
#include "support/scratch_folder.hpp"

namespace korvella::test {

class BuildRequestsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(init_shared_areas());
        restart_shared_areas();
        reset_model_globals();
        global_save_level_path = scratch.path("level") + "/";
        global_save_arch_path = scratch.path("arch") + "/";
        global_save_schematic_path = scratch.path("schematic") + "/";
        std::filesystem::create_directories(scratch.path("level"));
        std::filesystem::create_directories(scratch.path("arch"));
        std::filesystem::create_directories(scratch.path("schematic"));
    }

    void TearDown() override {
        reset_model_globals();
        global_save_level_path.clear();
        global_save_arch_path.clear();
        global_save_schematic_path.clear();
    }

    static void reset_model_globals() {
        while (try_receive(request_channel())) {
        }
        while (try_receive(response_channel())) {
        }
        while (try_receive(heap_warm_up_channel())) {
        }
        next_sim_version = 1;
        waiting_for_sim_version = 0;
        waiting_for_build_result = 0;
        sim_current_version = 0;
        campaign = {};
        level_progress.clear();
        campaign_name = "campaign";
        loaded_level = "introduction";
        loaded_architecture.clear();
        top_and_inlined_component_memory.clear();
    }

    // Every request sent since the last call, in send order.
    static std::vector<CompileThreadInput> sent() {
        std::vector<CompileThreadInput> requests{};
        while (auto request = try_receive(request_channel())) requests.push_back(std::move(*request));
        return requests;
    }

    static void answer(CompileThreadResult result) { send(response_channel(), std::move(result)); }

    static void add_level(const std::string& level_id, LevelKind kind) {
        Level level{};
        level.level_id = level_id;
        level.kind = kind;
        campaign.levels[level_id] = level;
    }

    ScratchFolder scratch{};
};

}  // namespace korvella::test
