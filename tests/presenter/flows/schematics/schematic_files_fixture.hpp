// schematic_files_fixture: the helpers' fixture with a level whose schematics live in the scratch save folder
// ("schematics/<level id>"), its template circuit in a scratch campaign folder, and helpers that write
// schematic files, register foundry components and replace the folder operations. The custom prototypes made
// by a test are removed at its end, and the real folder operations put back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/board/custom_prototype.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/placing.hpp"
#include "model/core/model_state.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "model/game/test_campaign.hpp"
#include "presenter/flows/board/queries/helper_fixture.hpp"
#include "presenter/flows/schematics/schematic_paths.hpp"

namespace korvella::test {

inline constexpr const char* PLAIN_LEVEL = "adder_level";
inline constexpr const char* FOUNDRY = "foundry";

class SchematicFilesTest : public HelperTest {
protected:
    void SetUp() override {
        HelperTest::SetUp();
        campaign_name = scratch.path("campaign");
        game_test::write_circuit(campaign_name + "/" + PLAIN_LEVEL + "/circuit.data", template_circuit());
        use_level(PLAIN_LEVEL, LevelKind::combinational);
    }

    void TearDown() override {
        for (int64_t custom_id : live_custom_ids()) custom_prototypes_del(custom_id);
        schematic_folder_ops = file_system_folder_ops();
        HelperTest::TearDown();
    }

    // The level loaded, with a progress record selecting `selected`, its schematics folder made.
    void use_level(const std::string& level_id, LevelKind kind, const std::string& selected = "") {
        add_campaign_level(level_id, kind);
        loaded_level = level_id;
        level_progress[level_id].selected_schematic = selected;
        const std::string folder = kind == LevelKind::architecture ? "architecture" : level_id;
        global_save_level_path = global_save_base_path + "/schematics/" + folder + "/";
        std::filesystem::create_directories(global_save_level_path);
    }

    // A path below the loaded level's schematics folder.
    static std::string at(const std::string& relative) { return global_save_level_path + relative; }
    static bool exists(const std::string& relative) { return std::filesystem::exists(at(relative)); }
    static void make_folder(const std::string& relative) { std::filesystem::create_directories(at(relative)); }

    static Schematic template_circuit() {
        Schematic schematic = board_test::empty_schematic(16);
        board_add_component(schematic, {.kind = com_not_bit, .position = {0, 0}});
        return schematic;
    }

    // A custom component's circuit: one input and one output, so that it builds into a prototype.
    static Schematic component_circuit() {
        Schematic schematic = board_test::empty_schematic(16);
        board_add_component(schematic, {.kind = com_cc_input, .position = {-4, 0}});
        board_add_component(schematic, {.kind = com_cc_output, .position = {4, 0}});
        return schematic;
    }

    // Written below `folder` (an absolute folder) as its "circuit.data".
    static void write_state(const std::string& folder, const SchematicState& state) {
        std::filesystem::create_directories(folder);
        const ByteString bytes = state_to_binary(state);
        std::ofstream(folder + "/circuit.data", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static void write_schematic(const std::string& relative, int64_t custom_id,
                                const Schematic& schematic = template_circuit()) {
        write_state(at(relative), {.schematic = schematic, .custom_id = custom_id});
    }
    // A schematic that places the given custom components directly.
    static SchematicState user_of(int64_t custom_id, const std::vector<int64_t>& placed) {
        SchematicState state{.custom_id = custom_id};
        for (int64_t id : placed) {
            Component component{};
            component.kind = com_custom;
            component.custom_id = id;
            state.schematic.components.push_back(component);
        }
        return state;
    }
    static void write_damaged(const std::string& folder) {
        game_test::write_text(folder + "/circuit.data", "\x0fjunk");
    }

    // A foundry component at the path, registered as start-up registers it; its custom id.
    static int64_t register_component(const std::string& relative, int64_t custom_id) {
        write_schematic(relative, custom_id, component_circuit());
        const CustomLoadResult loaded = update_custom_prototype(at(relative) + "/", relative);
        EXPECT_TRUE(loaded.ok) << relative;
        return loaded.custom_id;
    }

    std::string level_records() const { return game_test::read_text(scratch.path("levels.txt")); }
};

}  // namespace korvella::test
