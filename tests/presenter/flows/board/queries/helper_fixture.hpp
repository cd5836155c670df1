// helper_fixture: each test starts from the run's start values: the shared
// areas zeroed, nothing sent to the build worker, no campaign or progress, an
// editable level loaded, save folders in a scratch folder, the helpers' own
// globals at rest, the board lookups empty and a presenter context with a fixed clock.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/board/board_fixture.hpp"
#include "model/game/utilities/build_services.hpp"
#include "model/simulation/worker/build_requests_fixture.hpp"
#include "model/store/progress_store.hpp"
#include "model/store/settings_file.hpp"
#include "presenter/flows/board/queries/buffer_offsets.hpp"
#include "presenter/flows/board/queries/cycle_controls.hpp"
#include "presenter/flows/board/queries/value_format.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::test {

inline constexpr double FIXED_NOW = 1'700'000'000.0;

class HelperTest : public BuildRequestsTest {
protected:
    void SetUp() override {
        BuildRequestsTest::SetUp();
        board_test::reset_board_globals();
        global_save_base_path = scratch.path();
        progress_values() = default_progress_values();
        reset_settings_file_state();
        is_campaign = false;
        current_word_size = Bits{8};
        display_numbers_as = nf_unsigned;
        is_next_cycle_control_allowed = true;
        is_run_cycle_control_allowed = true;
        original_cycle_speed = 0;
        sim_speed = 0.0f;
        buffer_offsets.clear();
        board_lookups = {};
        presenter_ctx.now = [] { return FIXED_NOW; };
    }

    void TearDown() override {
        buffer_offsets.clear();
        board_lookups = {};
        display_numbers_as = nf_unsigned;
        progress_values() = default_progress_values();
        reset_settings_file_state();
        global_save_base_path.clear();
        board_test::reset_board_globals();
        BuildRequestsTest::TearDown();
    }

    // How many simulation resets were asked for since the last look at the request channel.
    static int resets_sent() {
        int resets = 0;
        for (const CompileThreadInput& request : sent()) resets += request.command == SimCommand::mode_reset;
        return resets;
    }

    // The component into the next slot of the board; its id.
    int64_t add(Component component) {
        model_ctx.schematic.components.push_back(std::move(component));
        return int64_t(model_ctx.schematic.components.size()) - 1;
    }
    // A schematic of the reserved slot 0, then the components in order.
    static Schematic board_of(const std::vector<Component>& components) {
        Schematic schematic{};
        schematic.components.emplace_back();
        schematic.components.insert(schematic.components.end(), components.begin(), components.end());
        return schematic;
    }

    static void put_word(uint8_t* area, int64_t offset, uint64_t value) {
        std::memcpy(area + offset, &value, sizeof value);
    }
    static void put_state(int64_t offset, uint64_t value) { put_word(shared_areas().simulation_state, offset, value); }

    // A campaign level of the kind, loaded when asked.
    static Level& add_campaign_level(const std::string& level_id, LevelKind kind = LevelKind::combinational) {
        add_level(level_id, kind);
        return campaign.levels[level_id];
    }
    static void load(const std::string& level_id) {
        if (!campaign.levels.contains(level_id)) add_level(level_id, LevelKind::combinational);
        loaded_level = level_id;
    }
    static void complete(const std::string& level_id) { level_progress[level_id].completed = true; }

    ModelContext model_ctx{.schematic = board_test::empty_schematic()};
    PresenterContext presenter_ctx{};
};

}  // namespace korvella::test
