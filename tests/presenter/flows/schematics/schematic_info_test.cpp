// The summaries of schematics and plain folders in a scratch save folder: counts, times, scores, and the
// foundry's dependants found past damaged files and never through links.
#include "presenter/flows/schematics/schematic_info.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "model/store/display_format.hpp"
#include "schematic_files_fixture.hpp"

namespace korvella {
namespace {

using namespace test;

class SchematicInfoTest : public SchematicFilesTest {
protected:
    static SchematicInfo info(const std::string& path) { return get_schematic_info(SanitizedFolder{path}); }
    // Makes an entry look `age` old and returns that moment in whole seconds since the epoch, the
    // form time_ago takes. File times run on a clock of their own, so the moment is converted
    // before it is stored.
    static int64_t set_time(const std::string& relative, std::chrono::hours age) {
        const auto moment = std::chrono::system_clock::now() - age;
        std::filesystem::last_write_time(at(relative), std::chrono::file_clock::from_sys(moment));
        return std::chrono::duration_cast<std::chrono::seconds>(moment.time_since_epoch()).count();
    }
};

TEST_F(SchematicInfoTest, APlainFolderCountsTheSchematicsBelowItWithItsOwnTime) {
    make_folder("empty");
    const int64_t empty_time = set_time("empty", std::chrono::hours(50));
    // The whole record is compared, so fields not named here must still hold their defaults.
    EXPECT_EQ(info("empty"), (SchematicInfo{.last_edit = time_ago(empty_time, ""), .schematic_count = "0"}));

    write_schematic("group/adder", 1);
    write_schematic("group/adder/inner", 2);  // inside a schematic: not counted
    write_schematic("group/deeper/alu", 3);
    make_folder("group/deeper/nothing");
    // Points back to a folder above it, so a walk that followed links would go round in circles.
    std::filesystem::create_directory_symlink(at("group"), at("group/deeper/loop"));
    // The target does not exist yet; it is written on the next line. If links were followed, its
    // schematic would raise the count to 3.
    std::filesystem::create_directory_symlink(at("elsewhere"), at("group/link"));
    write_schematic("elsewhere/linked", 4);
    // Has to come after the writes, since adding an entry to a folder renews the folder's own
    // time. The count of 2 is made up of group/adder and group/deeper/alu.
    const int64_t group_time = set_time("group", std::chrono::hours(3));
    EXPECT_EQ(info("group"), (SchematicInfo{.last_edit = time_ago(group_time, ""), .schematic_count = "2"}));
    EXPECT_EQ(info("vanished"), SchematicInfo{}) << "an entry that is gone";
}

TEST_F(SchematicInfoTest, ASchematicShowsItsHeaderAndScoresWhereTheLevelHasThem) {
    SchematicState state{.schematic = template_circuit(),
                         .custom_id = 61,
                         .gate = 12,
                         .delay = 34,
                         .menu_visible = false,
                         .description = "adds"};
    write_state(at("adder"), state);
    // The time is set on the circuit file and not on its folder, because a schematic's last edit
    // is read from the file.
    const int64_t file_time = set_time("adder/circuit.data", std::chrono::hours(2));
    const SchematicInfo expected{.last_edit = time_ago(file_time, ""),
                                 .gate = get_gate_string(12),
                                 .delay = get_delay_string(34),
                                 .custom_id = 61,
                                 .description = "adds"};
    EXPECT_EQ(info("adder"), expected);

    is_campaign = true;  // a campaign level without the score level's progress shows no scores
    // Only the two scores disappear; the time, the id and the description stay.
    SchematicInfo without_scores = expected;
    without_scores.gate.clear();
    without_scores.delay.clear();
    EXPECT_EQ(info("adder"), without_scores);
}

TEST_F(SchematicInfoTest, ADamagedSchematicGivesAnEmptyRecordAndThenCountsAsAFolder) {
    write_damaged(at("broken"));
    testing::internal::CaptureStdout();
    // Reading has a side effect: the first call renames the damaged file. The folder then holds no
    // circuit file, so the second call treats it as a plain folder with nothing below it.
    EXPECT_EQ(info("broken"), SchematicInfo{});
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(exists("broken/circuit.data_broken"));
    EXPECT_EQ(info("broken").schematic_count, "0");
}

TEST_F(SchematicInfoTest, TheFoundryListsTheDirectUsersByFolderName) {
    use_level(FOUNDRY, LevelKind::foundry);
    // Architectures are kept beside the foundry's folder, so the paths here start one level above
    // the loaded level's folder.
    const std::string schematics = global_save_base_path + "/schematics/";
    write_state(schematics + "foundry/adder", user_of(100, {}));
    write_state(schematics + "foundry/wide_adder", user_of(200, {100}));
    write_state(schematics + "foundry/nested/cpu", user_of(300, {100, 200}));
    write_damaged(schematics + "architecture/x/a_broken");  // listed before the user beside it
    write_state(schematics + "architecture/x/cpu", user_of(400, {100}));
    write_state(schematics + "architecture/y/cpu", user_of(500, {100}));
    write_state(schematics + "architecture/z/indirect", user_of(600, {200}));
    // A link back to the folder above the walk's current place, which would list users again and
    // again if it were followed.
    std::filesystem::create_directory_symlink(schematics + "architecture", schematics + "architecture/x/loop");

    testing::internal::CaptureStdout();
    const SchematicInfo adder = info("adder");
    testing::internal::GetCapturedStdout();
    // Both entries are called "cpu" because only the last folder name is shown, and equal names
    // are kept. The schematic in z places 200, which itself places 100, and such indirect use is
    // not listed.
    EXPECT_EQ(adder.used_in_architectures, (std::vector<std::string>{"cpu", "cpu"}));
    EXPECT_EQ(adder.used_in_components, (std::vector<std::string>{"cpu", "wide_adder"}));
    EXPECT_EQ(info("wide_adder").used_in_architectures, std::vector<std::string>{"indirect"});

    use_level(PLAIN_LEVEL, LevelKind::combinational);
    // The same id as the foundry's adder, whose users are still on disk. The lists stay empty
    // because the loaded level is not the foundry.
    write_state(at("adder"), user_of(100, {}));
    const SchematicInfo elsewhere = info("adder");
    EXPECT_EQ(elsewhere.custom_id, 100);
    EXPECT_TRUE(elsewhere.used_in_architectures.empty() && elsewhere.used_in_components.empty());
}

}  // namespace
}  // namespace korvella
