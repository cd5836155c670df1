// game_fixture: the model started as the game starts it, in a scratch folder:
// a save folder, the test campaign (test_campaign) as the campaign folder and a
// translations folder of its own. Each test begins with the model's globals as
// a new process has them (the build bookkeeping as build_requests_fixture puts
// it back); `restart` stops the worker threads and starts the model again on
// the same folders, as the next run of the game would.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "model/board/board_state.hpp"
#include "model/board/scores.hpp"
#include "model/board/undo_history.hpp"
#include "model/core/model_state.hpp"
#include "model/core/translations.hpp"
#include "model/game/initialize.hpp"
#include "model/game/utilities/build_services.hpp"
#include "model/game/test_campaign.hpp"
#include "model/networking/client.hpp"
#include "model/simulation/worker/build_requests_fixture.hpp"
#include "model/simulation/worker/build_results.hpp"
#include "model/simulation/worker/build_worker.hpp"
#include "model/store/progress_store.hpp"
#include "model/store/saver.hpp"
#include "model/store/settings_file.hpp"
#include "model/store/token_store.hpp"

namespace korvella::game_test {

// What start-up fills beyond the build bookkeeping, as a new process has it (the custom prototype map
// excepted: custom ids are random).
inline void reset_game_globals() {
    dev_mode = false;
    is_campaign = false;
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

class GameTest : public test::BuildRequestsTest {
protected:
    void SetUp() override {
        BuildRequestsTest::SetUp();
        reset_game_globals();
        saved_token_store = active_token_store();
        active_token_store() = memory_only_token_store();
        campaign_name = scratch.path("campaign");
        write_test_campaign(campaign_name);
    }

    void TearDown() override {
        stop_threads();
        reset_game_globals();
        BuildRequestsTest::TearDown();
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
        reset_game_globals();
        campaign_name = scratch.path("campaign");
        model_ctx = {};
        start(store_language);
    }

    // The saves handed to the saver thread end too: a test that then empties the save folder would otherwise race
    // a save's temporary file and its rename.
    static void stop_threads() {
        compile_thread_stop();
        stop_networking_thread();
        wait_for_saves();
    }

    // The worker's answers as the frame loop takes them, until one of the kind.
    void take_answers_until(CompileThreadResultKind kind) {
        const auto began = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - began < std::chrono::seconds(20)) {
            if (try_update_preorder_result(model_ctx, board_lookups, build_result_services).kind == kind) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "no answer of kind " << to_text(kind);
    }

    ModelContext model_ctx{};
    std::string log_text{};
    TokenStore saved_token_store{};
};

}  // namespace korvella::game_test
