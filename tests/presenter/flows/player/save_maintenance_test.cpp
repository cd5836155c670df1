/*
 * Checks the upkeep of saved files: the update that drops custom components without a prototype,
 * the factory reset, and the command that completes all levels. Schematics are written with
 * state_to_binary and read back with parse_state, so the tests judge what is on disk. The update
 * goes by setting_last_save_update and stores the new version there when it has run. A factory
 * reset takes two steps: a request leaves a marker file, and apply_factory_reset later finds it
 * and removes the saves.
 */
#include "presenter/flows/player/save_maintenance.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/board/board_data_fixture.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "model/game/initialize.hpp"
#include "model/game/utilities/level_records.hpp"
#include "presenter/flows/board/queries/helper_fixture.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

class SaveMaintenance : public test::HelperTest {
protected:
    void SetUp() override {
        HelperTest::SetUp();
        // Both ids come from the same source, but only the first gets a prototype; that alone
        // decides whether a component is kept or dropped.
        loaded_custom = board_test::unique_custom_id();
        missing_custom = board_test::unique_custom_id();
        ASSERT_EQ(custom_prototypes_set(loaded_custom, Prototype{}), "");
    }
    void TearDown() override {
        // The prototype list is not part of a context that ends with the test, so the entry has to
        // be taken out by hand.
        custom_prototypes_del(loaded_custom);
        HelperTest::TearDown();
    }

    // Ten parts; custom components at the given places, of the missing prototype where asked.
    std::vector<Component> parts(const std::vector<std::pair<size_t, int64_t>>& customs) const {
        std::vector<Component> components{};
        for (int16_t i = 0; i < 10; ++i) {
            // Ids run from 1 to 10 while places run from 0 to 9, so the part at place 2 has id 3.
            // After a removal the ids still tell which parts are left.
            components.push_back(
                Component{.kind = com_and_bit, .position = {int16_t(4 * i), 0}, .permanent_id = PermanentId{i + 1}});
        }
        // Places must be below 10, as the index is not checked.
        for (const auto& [place, custom_id] : customs) {
            components[place].kind = com_custom;
            components[place].custom_id = custom_id;
        }
        return components;
    }

    std::string write_schematic(const std::string& folder, const std::vector<Component>& components) {
        Schematic schematic{};
        schematic.components = components;
        const ByteString bytes =
            state_to_binary(7, schematic, Design{}, 1, 2, true, 10, "description", 0, "", ss_never_uploaded, {});
        return scratch.write(folder + "/circuit.data", std::string(bytes.begin(), bytes.end()));
    }

    std::vector<Component> read_components(const std::string& folder) const {
        const std::string text = scratch.read(folder + "/circuit.data");
        return parse_state(ByteString(text.begin(), text.end()), false).schematic.components;
    }

    // Comparing ids checks both which parts remain and their order.
    static std::vector<PermanentId> permanent_ids(const std::vector<Component>& components) {
        std::vector<PermanentId> ids{};
        for (const Component& component : components) ids.push_back(component.permanent_id);
        return ids;
    }

    int64_t loaded_custom = 0;
    int64_t missing_custom = 0;
};

TEST_F(SaveMaintenance, AtVersionFiveNothingIsTouched) {
    // The test does not set the version, which is already DESIGN_CHANGES_VERSION, so even a
    // missing custom component stays in the file and no settings are written.
    write_schematic("schematics/adder/a", parts({{2, missing_custom}}));
    const std::string before = scratch.read("schematics/adder/a/circuit.data");
    save_all_design_changes();
    EXPECT_EQ(scratch.read("schematics/adder/a/circuit.data"), before);
    EXPECT_FALSE(scratch.exists("settings.txt"));
    EXPECT_EQ(get_progress_int(setting_last_save_update), DESIGN_CHANGES_VERSION);
}

TEST_F(SaveMaintenance, AtVersionFourOnlySchematicsWithMissingCustomsAreRewritten) {
    // A version below DESIGN_CHANGES_VERSION is what makes the update run.
    set_progress_int(setting_last_save_update, 4);
    write_schematic("schematics/adder/kept", parts({{3, loaded_custom}}));
    write_schematic("schematics/cpu/group/deep/changed", parts({{2, missing_custom}, {5, missing_custom}}));
    // outer is a schematic itself, so the walk does not go further down and outer/inner keeps its
    // missing component.
    write_schematic("schematics/outer", parts({}));
    write_schematic("schematics/outer/inner", parts({{1, missing_custom}}));
    // Twelve bytes that do not parse as a schematic; the file ends up under the name
    // circuit.data_broken.
    scratch.write("schematics/broken/circuit.data", std::string("\x0f\xff\xff\xff damaged", 12));
    write_schematic("schematics/zz_after_broken", parts({{9, missing_custom}}));
    const std::string kept = scratch.read("schematics/adder/kept/circuit.data");
    const std::string inner = scratch.read("schematics/outer/inner/circuit.data");
    const std::vector<Component> original = parts({});

    EXPECT_EQ(run_save_update_command(), "All design changes saved.");

    EXPECT_EQ(scratch.read("schematics/adder/kept/circuit.data"), kept) << "byte for byte";
    EXPECT_EQ(scratch.read("schematics/outer/inner/circuit.data"), inner) << "inside a schematic folder";
    std::vector<Component> expected = original;
    // The higher place goes first, since erasing place 2 would move the part at place 5 to place
    // 4. Ids 1, 2, 4, 5, 7, 8, 9 and 10 remain.
    expected.erase(expected.begin() + 5);
    expected.erase(expected.begin() + 2);
    EXPECT_EQ(permanent_ids(read_components("schematics/cpu/group/deep/changed")), permanent_ids(expected));
    EXPECT_EQ(read_components("schematics/zz_after_broken").size(), 9u) << "the walk goes on past a damaged file";
    EXPECT_TRUE(scratch.exists("schematics/broken/circuit.data_broken"));
    EXPECT_EQ(get_progress_int(setting_last_save_update), DESIGN_CHANGES_VERSION);
    EXPECT_NE(scratch.read("settings.txt").find("setting_last_save_update"), std::string::npos);
    // No temporary file may be left behind by the rewriting, in whichever folder it took place.
    for (const auto& entry : fs::recursive_directory_iterator(scratch.root)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

TEST_F(SaveMaintenance, TheWalkSkipsLinksAndAMissingFolder) {
    write_schematic("elsewhere/target", parts({{4, missing_custom}}));
    fs::create_directories(scratch.path("root"));
    // The link leads to a folder with a real schematic, so a walk that followed it would count a
    // visit.
    fs::create_directory_symlink(scratch.path("elsewhere"), scratch.path("root/link"));
    int visited = 0;
    // The comma expression counts the visit and then returns the callback's answer, where true
    // means that the schematic was changed.
    recursive_update(scratch.path("root"), [&](Schematic&) { return ++visited, true; });
    recursive_update(scratch.path("not_there"), [&](Schematic&) { return ++visited, true; });
    EXPECT_EQ(visited, 0);
    // Reached directly, the same folder gives one visit, so the zero above is due to the link and
    // not to an unreadable file.
    recursive_update(scratch.path("elsewhere"), [&](Schematic&) { return ++visited, false; });
    EXPECT_EQ(visited, 1);
}

TEST_F(SaveMaintenance, UpdateFunctionDropsOnlyMissingCustoms) {
    Schematic schematic{};
    schematic.components = parts({{0, loaded_custom}, {6, missing_custom}});
    // The wires are there to show that dropping a component leaves them alone.
    schematic.wires = {Wire{}, Wire{}};
    EXPECT_TRUE(update_function(schematic));
    EXPECT_EQ(schematic.components.size(), 9u);
    EXPECT_EQ(schematic.components[0].custom_id, loaded_custom);
    EXPECT_EQ(schematic.wires.size(), 2u);
    // The second run finds nothing missing and reports no change, so a schematic that is already
    // in order is not rewritten.
    EXPECT_FALSE(update_function(schematic));
}

TEST_F(SaveMaintenance, FactoryResetLeavesOneEmptyMarker) {
    // A marker with text in it is already there; the request has to replace it, not append to it
    // or add a second file.
    scratch.write("factory_reset.tmp", "left over");
    EXPECT_EQ(request_factory_reset(), "");
    factory_reset();
    EXPECT_EQ(scratch.read("factory_reset.tmp"), "");
    int markers = 0;
    for (const auto& entry : fs::directory_iterator(scratch.root)) {
        // The bool adds 1 for each name with this beginning, so a temporary file left beside the
        // marker would make the count 2.
        markers += entry.path().filename().string().starts_with("factory_reset");
    }
    EXPECT_EQ(markers, 1);

    // The folder does not exist, so the marker cannot be written. rfind from position 0 can match
    // only at the start, which makes this a test for the prefix.
    global_save_base_path = scratch.path("gone");
    EXPECT_EQ(request_factory_reset().rfind("Failed to prepare the factory reset: ", 0), 0u);
}

TEST_F(SaveMaintenance, TheNextStartActsOnTheMarker) {
    scratch.write("settings.txt", "setting_last_save_update = 5\n");
    scratch.write("levels.txt", "\"adder\",1,\"Default\",1,2,3\n");
    write_schematic("schematics/adder/Default", parts({}));
    // This only leaves the marker; the saves go when apply_factory_reset runs. The marker has to
    // go with them, or the following start would reset again.
    factory_reset();
    apply_factory_reset(scratch.path());
    for (const char* gone : {"settings.txt", "levels.txt", "schematics", "factory_reset.tmp"}) {
        EXPECT_FALSE(scratch.exists(gone)) << gone;
    }
}

TEST_F(SaveMaintenance, CompleteAllKeepsRecordedScores) {
    add_campaign_level("adder");
    add_campaign_level("xor");
    add_campaign_level("cpu", LevelKind::architecture);
    level_progress["adder"] = LevelProgress{.completed = true, .best_gate = 12, .best_delay = 4, .best_cycle = 1};
    // xor has a score but is not complete, so its entry is replaced and the 3 does not survive,
    // unlike the scores of adder.
    level_progress["xor"] = LevelProgress{.completed = false, .best_gate = 3};

    // The menu is rebuilt with the levels already complete, before the new build is asked for.
    static std::vector<std::string> rebuilds{};
    // The list is static, so the lambda can use it without a capture, but it would keep old
    // entries if the test were repeated in one process.
    rebuilds.clear();
    const ComponentMenuReload record = [](const ModelContext&, PresenterContext& context, bool recount) {
        rebuilds.push_back(std::string(level_progress["xor"].completed ? "complete" : "open") +
                           (recount ? " recounted" : "") +
                           (context.update_state.kind == UpdateStateKind::Preorder ? " after preorder" : ""));
    };
    EXPECT_EQ(run_complete_all_levels_command(model_ctx, presenter_ctx, record), "All levels completed.");
    // A single entry proves a single rebuild. Its text would end in "after preorder" if the build
    // had been asked for first, and begin with "open" if the levels had been completed later.
    EXPECT_EQ(rebuilds, std::vector<std::string>{"complete recounted"});

    EXPECT_EQ(level_progress["adder"].best_gate, 12);
    for (const char* id : {"xor", "cpu", board_test::EDITABLE_LEVEL}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(level_progress[id], LevelProgress{.completed = true});
    }
    EXPECT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Preorder);
    // Read back from the file, to show that the progress was saved and not just changed in memory.
    std::map<std::string, LevelProgress> saved{};
    read_level_data(scratch.read("levels.txt"), saved);
    // These are adder, xor, cpu and EDITABLE_LEVEL, which the test does not add itself.
    EXPECT_EQ(saved.size(), 4u);
    EXPECT_TRUE(saved["cpu"].completed);
}

}  // namespace
}  // namespace korvella
