// game_fixture: the model started as the game starts it, in a scratch folder:
// a save folder, the test campaign (test_campaign) as the campaign folder and a
// translations folder of its own. Each test begins with the model's globals as
// a new process has them; `restart` stops the worker threads and starts the
// model again on the same folders, as the next run of the game would.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "model/board/board_state.hpp"
#include "model/board/scores.hpp"
#include "model/board/undo_history.hpp"
#include "model/core/model_state.hpp"
#include "model/core/translations.hpp"
#include "model/game/initialize.hpp"
#include "model/game/test_campaign.hpp"
#include "model/networking/client.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/worker/build_channels.hpp"
#include "model/simulation/worker/build_worker.hpp"
#include "model/store/progress_store.hpp"
#include "model/store/settings_file.hpp"
#include "model/store/token_store.hpp"
#include "support/scratch_folder.hpp"

namespace korvella::game_test {

// The model's globals as a new process has them (the custom prototype map excepted: custom ids are random).
inline void reset_model_globals() {
    while (try_receive(request_channel())) {
    }
    while (try_receive(response_channel())) {
    }
    next_sim_version = 1;
    waiting_for_sim_version = 0;
    waiting_for_build_result = 0;
    sim_current_version = 0;
    campaign = {};
    level_progress.clear();
    loaded_level = "introduction";
    loaded_architecture.clear();
    dev_mode = false;
    is_campaign = false;
    top_and_inlined_component_memory.clear();
    global_save_base_path.clear();
    global_save_level_path.clear();
    global_save_arch_path.clear();
    global_save_schematic_path.clear();
    progress_values() = default_progress_values();
    reset_settings_file_state();
    replace_translation_entries({});
    replace_cost_store(CostStore{});
    clear_selections();
    undo_history.clear();
    undo_pointer = -1;
}

class GameTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(init_shared_areas());
        restart_shared_areas();
        reset_model_globals();
        saved_token_store = active_token_store();
        active_token_store() = memory_only_token_store();
        campaign_name = scratch.path("campaign");
        write_test_campaign(campaign_name);
    }

    void TearDown() override {
        stop_threads();
        reset_model_globals();
        campaign_name = "campaign";
        active_token_store() = saved_token_store;
    }

    std::string save_path() const { return scratch.path("save"); }
    std::string translations() const { return scratch.path("translations") + "/"; }
    std::string saved(const std::string& name) const { return save_path() + "/" + name; }

    // Start-up with the log captured; the worker threads keep running until stop_threads.
    void start(const std::string& store_language = "English") {
        testing::internal::CaptureStdout();
        try {
            game_initialize(model_ctx, save_path(), store_language, translations());
        } catch (...) {
            log_text = testing::internal::GetCapturedStdout();
            throw;
        }
        log_text = testing::internal::GetCapturedStdout();
    }

    // Start-up for tests that read the build worker's requests themselves.
    void start_without_threads(const std::string& store_language = "English") {
        start(store_language);
        stop_threads();
    }

    void restart(const std::string& store_language = "English") {
        stop_threads();
        reset_model_globals();
        model_ctx = {};
        start(store_language);
    }

    static void stop_threads() {
        compile_thread_stop();
        stop_networking_thread();
    }

    ScratchFolder scratch{};
    ModelContext model_ctx{};
    std::string log_text{};
    TokenStore saved_token_store{};
};

}  // namespace korvella::game_test
