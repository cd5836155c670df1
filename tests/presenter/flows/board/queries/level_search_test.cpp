/*
 * Board searches for level gates are checked here from three sides: listing every gate, matching
 * gates by title, and moving the camera to one. Test boards are built from gates whose label
 * carries a level id, and the title search reads the titles given to campaign levels beforehand.
 * Hits pair a name with a component index that starts at 1 for the first gate passed in.
 */
#include "presenter/flows/board/queries/level_search.hpp"

#include <gtest/gtest.h>

#include "helper_fixture.hpp"

namespace korvella {
namespace {

class LevelSearch : public test::HelperTest {
protected:
    static Component gate(const std::string& level_id, ComponentKind kind = com_level_gate) {
        return Component{.kind = kind, .user_label = level_id};
    }
};

TEST_F(LevelSearch, AllLevelGatesInComponentOrder) {
    const Schematic map = board_of({gate("xor"), Component{.kind = com_and_bit, .user_label = "and"},
                                    gate("adder", com_level_delay_gate), gate("nowhere")});
    // The and gate is left out but keeps its index 2, so "adder" is 3. No level was added, and the
    // ids come back regardless.
    EXPECT_EQ(find_all_levels(map), (std::vector<LevelGateHit>{{"xor", 1}, {"adder", 3}, {"nowhere", 4}}));
}

TEST_F(LevelSearch, MatchesTitlesInTheirAsciiSpellingAndSortsByBytesThenIndex) {
    add_campaign_level("xor").title = "XOR";
    add_campaign_level("adder").title = "Byte Adder";
    add_campaign_level("ecole").title = "École";
    add_campaign_level("zebra").title = "Zebra";
    add_campaign_level("adder_2").title = "Byte Adder";
    const Schematic map = board_of({gate("zebra"), gate("adder_2"), gate("ecole"), gate("xor"),
                                    Component{.kind = com_and_bit}, gate("adder", com_level_delay_gate)});

    // "É" (0xC3 0x89) sorts after every ASCII title; equal titles by index.
    const std::vector<LevelGateHit> all = {
        {"Byte Adder", 2}, {"Byte Adder", 6}, {"XOR", 4}, {"Zebra", 1}, {"École", 3}};
    EXPECT_EQ(find_levels(map, ""), all);
    // "XOR" has no e; "École" matches because its search form is "ecole".
    EXPECT_EQ(find_levels(map, "E"),
              (std::vector<LevelGateHit>{{"Byte Adder", 2}, {"Byte Adder", 6}, {"Zebra", 1}, {"École", 3}}));
    // The query is folded like the titles: "éco" becomes "eco".
    EXPECT_EQ(find_levels(map, "éco"), (std::vector<LevelGateHit>{{"École", 3}}));
    EXPECT_EQ(find_levels(map, "BYTE a"), (std::vector<LevelGateHit>{{"Byte Adder", 2}, {"Byte Adder", 6}}));
    EXPECT_TRUE(find_levels(map, "adders").empty());
}

TEST_F(LevelSearch, AGateOfAnUnknownLevelIsFoundByTheNameTheMapShows) {
    const Schematic map = board_of({gate("lost")});
    // The hit carries the whole text shown on the map, not the bare id.
    EXPECT_EQ(find_levels(map, "lost"), (std::vector<LevelGateHit>{{"Level 'lost 'not found", 1}}));
}

TEST_F(LevelSearch, TheCameraGoesToTheFirstGateOfTheLevel) {
    auto placed = [](const std::string& level_id, int16_t x) {
        return Component{.kind = com_level_gate, .position = {x, 7}, .user_label = level_id};
    };
    model_ctx.schematic = board_of({placed("and", 3), placed("xor", 40), placed("xor", 90)});
    // A pending target is set so that the test can see it dropped.
    presenter_ctx.board.camera_target = CameraTarget{.duration = 1.0};
    ViewModel camera{};
    center_on_level_gate(model_ctx, presenter_ctx, camera, "xor");
    EXPECT_FALSE(presenter_ctx.board.camera_target.has_value());
    EXPECT_NEAR(get_camera_position(camera).x, 40.0f, 0.01f);
    EXPECT_NEAR(get_camera_position(camera).y, 7.0f, 0.01f);

    // No gate of the level: the camera stays.
    center_on_level_gate(model_ctx, presenter_ctx, camera, "nand");
    EXPECT_NEAR(get_camera_position(camera).x, 40.0f, 0.01f);
}

TEST(SearchForm, AsciiLowerCase) {
    EXPECT_EQ(to_search_form("Élan VITAL"), "elan vital");
    // One ß becomes two letters, so six letters turn into seven.
    EXPECT_EQ(to_search_form("Straße"), "strasse");
}

}  // namespace
}  // namespace korvella
