/*
 * Checks how apply_load_morph reconciles a loaded board with a level's reference circuit: what
 * takes the reference's data, what is added, made ordinary or deleted. Cases are written as flat
 * parts, turned into schematics for the call and back into parts for the comparison. The reference
 * reaches the call through the global campaign and a circuit.data file below campaign_name, so
 * set_level has to run first. Links, ghost kinds and empty slots don't fit in a flat part, so the
 * tests on them edit the schematics directly.
 */
#include "model/game/utilities/load_morph.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "model/board/board_fixture.hpp"
#include "model/core/errors.hpp"
#include "model/game/test_campaign.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

constexpr const char* MORPH_LEVEL = "lvl";

// A component as the cases write it and read the board back.
struct MorphPart {
    ComponentKind kind = com_none;
    Point at{};
    int64_t id = 0;
    bool fixed = false;
    std::string label{};
    std::vector<uint64_t> settings{};
    // Compares every field, settings included, so a case fails on any difference in what a part
    // holds.
    bool operator==(const MorphPart&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages. Settings
// appear as a count only.
void PrintTo(const MorphPart& part, std::ostream* out) {
    *out << to_text(part.kind) << " at (" << part.at.x << "," << part.at.y << ") id " << part.id
         << (part.fixed ? " fixed" : "") << " '" << part.label << "' settings " << part.settings.size();
}

// Whatever MorphPart has no field for, such as links, buffer data and the ghost kind, keeps
// Component's default.
Component component_of(const MorphPart& part) {
    Component component{};
    component.kind = part.kind;
    component.position = part.at;
    component.permanent_id = PermanentId{part.id};
    component.is_immutable = part.fixed;
    component.user_label = part.label;
    component.settings = part.settings;
    return component;
}

// The parts are appended behind the slot that the empty schematic already has, so the first part
// sits at index 1, the second at index 2. Tests that index components directly rely on this.
Schematic schematic_of(const std::vector<MorphPart>& parts) {
    Schematic schematic = board_test::empty_schematic(64);
    for (const MorphPart& part : parts) schematic.components.push_back(component_of(part));
    return schematic;
}

// The board's components in slot order, empty slots left out.
std::vector<MorphPart> parts_of(const Schematic& schematic) {
    std::vector<MorphPart> parts{};
    for (const Component& c : schematic.components) {
        if (c.kind == com_none) continue;
        parts.push_back({c.kind, c.position, c.permanent_id.value, c.is_immutable, c.user_label, c.settings});
    }
    return parts;
}

// The table below copies these two parts while it is being initialized, so they have to be defined
// before it in this file.
const MorphPart REF_IN{com_level_input_1_pin, {-6, 0}, 1, true, "x"};
const MorphPart REF_OUT{com_level_output_1_pin, {4, 0}, 2, true, "y"};

// Trailing fields have defaults, so a case lists only what it needs, and the tests outside the
// table can pass set_level as little as a name and a reference.
struct MorphCase {
    const char* name = "";
    std::vector<MorphPart> reference{};
    std::vector<MorphPart> board{};
    // Compared in slot order: survivors keep their order and components added from the reference
    // come last.
    std::vector<MorphPart> after{};
    std::string log = "";
    // When false, a fixed component whose id the reference lacks is left as it is and the
    // reference's own is added beside it, so outputs with ids 9 and 2 both end up on the board.
    bool rematch = true;
    LevelKind kind = LevelKind::sequential;
    std::vector<std::string> deleted_labels{};
    std::string test_component{};
};

// Slot order decides between duplicates, whatever their kinds: the AND gate with id 3 goes because
// a NOT gate with id 3 sits before it. With a deleted label, the input comes back at the
// reference's (-6,0) instead of its old (2,2), while gate 7 has no counterpart to return. For the
// test memory, the player's values kept number the smallest of two, the player's count and the
// reference's count, and the rest comes from the reference: {8} against {1,2,3} gives {8,2,3}, and
// {8,9} against {1} gives {8}.
const MorphCase MORPH_CASES[] = {
    {"a fixed component takes the reference's data where it stands",
     {REF_IN},
     {{com_level_input_1_pin, {2, 2}, 1, true, "old", {5}}},
     {{com_level_input_1_pin, {2, 2}, 1, true, "x"}}},
    {"an output the circuit lacks is added at the reference's place with its id",
     {REF_IN, REF_OUT},
     {REF_IN},
     {REF_IN, REF_OUT}},
    {"a stray takes the id and data of an unmatched reference component of its kind",
     {REF_IN, REF_OUT},
     {REF_IN, {com_level_output_1_pin, {8, 8}, 9, true, "old"}},
     {REF_IN, {com_level_output_1_pin, {8, 8}, 2, true, "y"}}},
    {"a stray without a match becomes ordinary, and a level pin goes",
     {REF_IN},
     {REF_IN, {com_and_bit, {9, 9}, 5, true}, {com_level_output_1_pin, {8, 8}, 6, true}},
     {REF_IN, {com_and_bit, {9, 9}, 5, false}}},
    {"of two components of one id the later goes, logged by its kind",
     {REF_IN},
     {{com_not_bit, {9, 9}, 3}, REF_IN, {com_and_bit, {12, 9}, 3}, {com_level_output_1_pin, {8, 8}, 1, true}},
     {{com_not_bit, {9, 9}, 3}, REF_IN},
     "Deleting component with duplicate permanent ID: com_and_bit\n"
     "Deleting component with duplicate permanent ID: com_level_output_1_pin\n"},
    {"a label the level deletes brings back a fresh copy of the reference, or nothing",
     {REF_IN},
     {{com_level_input_1_pin, {2, 2}, 1, true, "x"}, {com_and_bit, {9, 9}, 7, true, "x"}},
     {REF_IN},
     "",
     true,
     LevelKind::sequential,
     {"x"}},
    {"the test memory keeps the player's first two settings",
     {{com_not_bit, {0, 5}, 4, true, "Program", {1, 2, 3}}},
     {{com_not_bit, {1, 1}, 4, true, "Program", {8, 9, 7, 6}}},
     {{com_not_bit, {1, 1}, 4, true, "Program", {8, 9, 3}}},
     "",
     true,
     LevelKind::sequential,
     {},
     "Program"},
    {"where either side has fewer than two settings, those there are kept",
     {{com_not_bit, {0, 5}, 4, true, "Program", {1, 2, 3}}, {com_and_bit, {0, 9}, 5, true, "Program", {1}}},
     {{com_not_bit, {1, 1}, 4, true, "Program", {8}}, {com_and_bit, {1, 5}, 5, true, "Program", {8, 9}}},
     {{com_not_bit, {1, 1}, 4, true, "Program", {8, 2, 3}}, {com_and_bit, {1, 5}, 5, true, "Program", {8}}},
     "",
     true,
     LevelKind::sequential,
     {},
     "Program"},
    {"without rematching a stray keeps its id, fixed state and data",
     {REF_IN, REF_OUT},
     {REF_IN, {com_level_output_1_pin, {8, 8}, 9, true, "old"}},
     {REF_IN, {com_level_output_1_pin, {8, 8}, 9, true, "old"}, REF_OUT},
     "",
     false},
    {"the foundry has no reference: fixed parts become ordinary and level pins go",
     {REF_IN},
     {REF_IN, {com_and_bit, {9, 9}, 5, true}},
     {{com_and_bit, {9, 9}, 5, false}},
     "",
     true,
     LevelKind::foundry},
};

// The campaign and its folder name are globals, so they are pointed at the scratch folder before a
// test and put back afterwards; otherwise the next test would see this one's level.
class LoadMorph : public testing::Test {
protected:
    void SetUp() override {
        board_test::reset_board_globals();
        campaign_name = scratch.path("campaign");
    }
    void TearDown() override {
        board_test::reset_board_globals();
        campaign = {};
        campaign_name = "campaign";
    }

    // Replaces both the level entry and its circuit file, which lets the table loop reuse one
    // level id for case after case.
    void set_level(const MorphCase& c) const {
        Level level{};
        level.level_id = MORPH_LEVEL;
        level.kind = c.kind;
        level.delete_immutables_by_label = c.deleted_labels;
        level.test_assembly_component = c.test_component;
        campaign.levels[MORPH_LEVEL] = level;
        game_test::write_circuit(campaign_name + "/" + MORPH_LEVEL + "/circuit.data", schematic_of(c.reference));
    }

    ScratchFolder scratch{};
};

TEST_F(LoadMorph, Cases) {
    for (const MorphCase& c : MORPH_CASES) {
        SCOPED_TRACE(c.name);
        set_level(c);
        Schematic board = schematic_of(c.board);
        // Capturing starts after the setup so that only the morph's own output counts. With the
        // default empty log, any line printed fails the case.
        testing::internal::CaptureStdout();
        apply_load_morph(board, MORPH_LEVEL, c.rematch);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.log);
        EXPECT_EQ(parts_of(board), c.after);
    }
}

// Id 0 names no component: each such component gets an id of its own, and empty slots are passed over.
TEST_F(LoadMorph, ComponentsWithoutAnIdGetIdsOfTheirOwn) {
    set_level({"", {REF_IN}});
    Schematic board = schematic_of({REF_IN, {com_not_bit, {9, 9}, 0}, {com_and_bit, {9, 12}, 0}});
    // Slot 2 becomes an empty one between real components, moving the two gates without an id to
    // slots 3 and 4.
    board.components.insert(board.components.begin() + 2, Component{});
    apply_load_morph(board, MORPH_LEVEL, true);
    std::set<int64_t> ids{};
    for (const Component& c : board.components) {
        if (c.kind != com_none) ids.insert(c.permanent_id.value);
    }
    // A set drops repeats, so three entries mean that neither gate was deleted as a duplicate of
    // the other and that no id was shared.
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_FALSE(ids.contains(0));
}

// A RAM takes the reference's links; every fixed component stops being an over-budget ghost.
TEST_F(LoadMorph, AFixedMemoryTakesTheReferencesLinks) {
    Schematic reference =
        schematic_of({{com_ram, {0, 20}, 31, true, "Program", {0, 0, 0}}, {com_not_bit, {0, 0}, 32, true}});
    reference.components[1].linked_components = {{PermanentId{5}, PermanentId{6}, "probe", 0, bits(8)}};
    reference.components[1].buffer_info = {bytes(256), true, ini_assembler, 0};
    // The NOT gate's link is there to be ignored: the board's gate must still have none after the
    // morph, unlike the RAM.
    reference.components[2].linked_components = {{PermanentId{7}}};
    // Registers the level with an empty reference; the next line overwrites its circuit file with
    // the schematic that carries links.
    set_level({""});
    game_test::write_circuit(campaign_name + "/" + MORPH_LEVEL + "/circuit.data", reference);

    Schematic board =
        schematic_of({{com_ram, {3, 20}, 31, true, "Program", {0, 0, 0}}, {com_not_bit, {3, 0}, 32, true}});
    board.components[1].out_of_budget_ghost_kind = com_ram;
    board.components[2].out_of_budget_ghost_kind = com_not_bit;
    apply_load_morph(board, MORPH_LEVEL, true);
    EXPECT_EQ(board.components[1].linked_components, reference.components[1].linked_components);
    EXPECT_EQ(board.components[1].buffer_info, reference.components[1].buffer_info);
    EXPECT_TRUE(board.components[2].linked_components.empty());
    EXPECT_EQ(board.components[1].out_of_budget_ghost_kind, com_none);
    EXPECT_EQ(board.components[2].out_of_budget_ghost_kind, com_none);
}

TEST_F(LoadMorph, DeveloperModeAndUnknownLevelsLeaveTheBoardAlone) {
    set_level({"", {REF_IN, REF_OUT}});
    // Id 9 and the label differ from the reference, and the output is absent, so a morph that did
    // run would change this board.
    const Schematic loaded = schematic_of({{com_level_input_1_pin, {2, 2}, 9, true, "old"}});
    Schematic board = loaded;
    dev_mode = true;
    apply_load_morph(board, MORPH_LEVEL, true);
    EXPECT_EQ(board, loaded);
    // Switched off again so that the unknown level is looked up in normal mode; the exception must
    // leave the board as it was.
    dev_mode = false;
    EXPECT_THROW(apply_load_morph(board, "nope", true), KeyError);
    EXPECT_EQ(board, loaded);
}

}  // namespace
}  // namespace korvella
