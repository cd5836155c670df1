// Creating and cloning schematics in a scratch save folder: the copies' names, what a copy's file holds inside
// and outside the foundry, and a new schematic from the level's template.
#include "presenter/flows/schematics/schematic_creation.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "model/board/board_files.hpp"
#include "model/board/schematics.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/values/asset_paths/io.hpp"
#include "schematic_files_fixture.hpp"
#include "support/fake_platform.hpp"

namespace korvella {
namespace {

using namespace test;

class SchematicCreation : public SchematicFilesTest {
protected:
    // Returns the copy's folder relative to the level's schematics folder, or an empty one when no
    // copy was made.
    SanitizedFolder clone(const std::string& path) { return clone_schematic(presenter_ctx, SanitizedFolder{path}); }
    // Reads through the normal loader, which can change what it finds: a damaged file is set aside
    // and a custom id of 0 is replaced.
    static SchematicState read(const std::string& relative) {
        return get_schematic_safe(at(relative) + "/circuit.data", false).second;
    }
};

struct CloneCase {
    const char* name;
    std::vector<std::string> schematics;  // folders holding a circuit file
    // A trailing slash marks a folder; any other entry becomes a plain file.
    std::vector<std::string> others;      // folders without one, and plain files
    const char* source;
    const char* copy;  // "" when nothing is copied
};

// The number is appended to the whole name, so a copy of "Adder 2" is "Adder 2 1" and not "Adder
// 3". Any entry blocks a name, whether schematic, plain folder or file, and case is ignored, so
// "ADDER 1" pushes the copy on to "Adder 2".
const CloneCase CLONE_CASES[] = {
    {"the first number", {"Adder"}, {}, "Adder", "Adder 1"},
    {"taken numbers are passed over", {"Adder", "Adder 1"}, {}, "Adder", "Adder 2"},
    {"a numbered copy numbers on", {"Adder 2"}, {}, "Adder 2", "Adder 2 1"},
    {"a plain folder of the name", {"Adder"}, {"Adder 1/"}, "Adder", "Adder 2"},
    {"a plain folder of the name in another case", {"Adder"}, {"adder 1/"}, "Adder", "Adder 2"},
    {"a file of the name in another case", {"Adder"}, {"ADDER 1"}, "Adder", "Adder 2"},
    {"inside a folder", {"sub/Adder"}, {}, "sub/Adder", "sub/Adder 1"},
    {"a plain folder is no schematic", {}, {"group/"}, "group", ""},
    {"nothing there", {}, {}, "Gone", ""},
};

TEST_F(SchematicCreation, CopiesTakeTheFirstNumberNoEntryTakesInAnyCase) {
    for (const CloneCase& c : CLONE_CASES) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case left, or its entries would use up numbers. The level's
        // folder goes too and comes back only when a case writes into it.
        std::filesystem::remove_all(global_save_level_path);
        for (const std::string& folder : c.schematics) write_schematic(folder, 77);
        for (const std::string& other : c.others) {
            if (other.ends_with('/'))
                make_folder(other);
            else
                game_test::write_text(at(other), "text");
        }
        EXPECT_EQ(clone(c.source).value, c.copy);
        // With no copy expected there is no file to look for, and the path below would start at
        // the level's folder itself.
        if (std::string(c.copy).empty()) continue;
        EXPECT_TRUE(std::filesystem::is_regular_file(at(std::string(c.copy) + "/circuit.data")));
    }
}

TEST_F(SchematicCreation, ACopyOutsideTheFoundryTakesEverythingButItsIdAndUploadRecord) {
    SchematicState source{.schematic = template_circuit(),
                          .custom_id = 77,
                          .hub_id = 9,
                          .hub_description = "hub",
                          .description = "mine",
                          .reserved_bytes = {1, 2},
                          .sync_state = ss_uploaded};
    write_state(at("Adder"), source);
    game_test::write_text(at("Adder/program.asm"), "put 5\n");
    // Taken from the file and not from the state above, because saving drops empty slots and the
    // two lists would differ.
    const std::vector<Component> components = read("Adder").schematic.components;
    ASSERT_EQ(clone("Adder").value, "Adder 1");

    // The raw bytes are parsed directly, so the checks see what the clone wrote.
    const ByteString written = read_whole_file(at("Adder 1/circuit.data"));
    const SchematicState copy = parse_state(written, false);
    EXPECT_NE(copy.custom_id, 77) << "a save id of 0 is drawn anew on reading";
    EXPECT_EQ(copy.hub_id, 0u);
    EXPECT_EQ(copy.hub_description, "");
    EXPECT_EQ(copy.sync_state, ss_never_uploaded);
    EXPECT_TRUE(copy.reserved_bytes.empty());
    EXPECT_EQ(copy.description, "mine");
    EXPECT_EQ(copy.schematic.components, components);
    EXPECT_EQ(game_test::read_text(at("Adder 1/program.asm")), "put 5\n");
    EXPECT_TRUE(presenter_ctx.dirty_snapshots.empty());
    EXPECT_TRUE(live_custom_ids().empty()) << "nothing registered outside the foundry";
}

TEST_F(SchematicCreation, ADamagedCopyKeepsItsFileSetAside) {
    // The damage is found only after the folder has been copied, so the clone still reports its
    // name while the copy's circuit file ends up renamed.
    write_damaged(at("Adder"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(clone("Adder").value, "Adder 1");
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(exists("Adder 1/circuit.data_broken"));
    EXPECT_FALSE(exists("Adder 1/circuit.data"));
}

TEST_F(SchematicCreation, AFailedCopyLeavesNothingBehind) {
    write_schematic("Adder", 77);
    // Leaves a half-made folder before it reports a full disk, so the last check proves that the
    // clone cleans up after a failed copy. The fixture puts the real operation back at the end of
    // the test.
    schematic_folder_ops.copy_tree = [](const std::string&, const std::string& to) {
        std::filesystem::create_directories(to + "/half");
        return std::make_error_code(std::errc::no_space_on_device);
    };
    testing::internal::CaptureStdout();
    EXPECT_EQ(clone("Adder").value, "");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Failed to copy "), std::string::npos);
    EXPECT_FALSE(exists("Adder 1"));
}

TEST_F(SchematicCreation, AFoundryCopyIsAComponentOfItsOwn) {
    FakePlatformScope platform{};
    use_level(FOUNDRY, LevelKind::foundry);
    Schematic circuit = component_circuit();
    // Slot 0 of the circuit is empty, so the input is at index 1 and the output at index 2.
    const PermanentId input = circuit.components[1].permanent_id;
    const PermanentId output = circuit.components[2].permanent_id;
    // One link points inside the circuit and must follow the input's new id. The other names an id
    // that no component here has and must stay as it is.
    circuit.components[2].linked_components = {{.permanent_id = input}, {.permanent_id = PermanentId{12345}}};
    write_schematic("gates/xor", 500, circuit);
    // The source has to be registered before it is cloned, so that its id counts as taken and its
    // name can be checked afterwards.
    ASSERT_TRUE(update_custom_prototype(at("gates/xor") + "/", "gates/xor").ok);
    const int64_t taken = register_component("gates/and", 600);
    // A cached picture for the source lets the test see that the copy gets its own clone of the
    // texture under its new id.
    texture_store().cache[get_captured_path(500)] = Texture{.id = 42};
    // The first two draws are ids already registered and must be refused; 700 is free and ends the
    // search. The clone must therefore draw exactly three times.
    std::deque<int64_t> draws{taken, 500, 700};
    // Holds a reference to the local queue, so it may be called only while this test body runs.
    presenter_ctx.random_int = [&draws](int64_t low, int64_t) {
        EXPECT_EQ(low, 1);
        const int64_t draw = draws.front();
        draws.pop_front();
        return draw;
    };

    ASSERT_EQ(clone("gates/xor").value, "gates/xor 1");
    EXPECT_TRUE(draws.empty()) << "taken ids are drawn again";
    const SchematicState copy = read("gates/xor 1");
    EXPECT_EQ(copy.custom_id, 700);
    ASSERT_TRUE(in_custom_prototypes(700));
    EXPECT_EQ(get_custom_prototype(700).name.default_text, "gates/xor 1");
    EXPECT_EQ(get_custom_prototype(500).name.default_text, "gates/xor") << "the source stays registered";
    EXPECT_EQ(presenter_ctx.dirty_snapshots, std::vector<int64_t>{700});
    ASSERT_TRUE(texture_store().cache.contains(get_captured_path(700)));
    EXPECT_EQ(fake_platform().calls, std::vector<std::string>{"texture_2d_clone(42)"});

    ASSERT_EQ(copy.schematic.components.size(), 2u);  // a file keeps no empty slot
    // Without the empty slot the indices move down by one: the input is now 0 and the output 1.
    const Component& new_input = copy.schematic.components[0];
    const Component& new_output = copy.schematic.components[1];
    EXPECT_NE(new_input.permanent_id, input);
    EXPECT_NE(new_output.permanent_id, output);
    ASSERT_EQ(new_output.linked_components.size(), 2u);
    EXPECT_EQ(new_output.linked_components[0].permanent_id, new_input.permanent_id);
    EXPECT_EQ(new_output.linked_components[1].permanent_id, PermanentId{12345}) << "links outside stay";
}

TEST(RenumberPermanentIds, LinksFollowTheirComponentsAndOthersStay) {
    std::vector<Component> components(3);
    components[1].kind = com_not_bit;
    components[1].permanent_id = PermanentId{1};
    components[2].kind = com_custom;
    components[2].permanent_id = PermanentId{2};
    // Id 1 belongs to the component before this one, and id 9 to none in the list.
    components[2].linked_components = {{.permanent_id = PermanentId{1}}, {.permanent_id = PermanentId{9}}};
    // Here the first entry points at its own component, so a component's new id must reach its own
    // links as well.
    components[2].linked_indexes = {{.custom_permanent_id = PermanentId{2}}, {.custom_permanent_id = PermanentId{9}}};

    renumber_permanent_ids(components);

    EXPECT_EQ(components[0].permanent_id, NO_ID) << "an empty slot keeps none";
    // A set drops duplicates, so a size of 2 shows that the two new ids differ.
    const std::set<PermanentId> fresh{components[1].permanent_id, components[2].permanent_id};
    EXPECT_EQ(fresh.size(), 2u);
    EXPECT_FALSE(fresh.contains(PermanentId{1}) || fresh.contains(PermanentId{2}));
    EXPECT_EQ(components[2].linked_components[0].permanent_id, components[1].permanent_id);
    EXPECT_EQ(components[2].linked_components[1].permanent_id, PermanentId{9});
    EXPECT_EQ(components[2].linked_indexes[0].custom_permanent_id, components[2].permanent_id);
    EXPECT_EQ(components[2].linked_indexes[1].custom_permanent_id, PermanentId{9});
}

TEST_F(SchematicCreation, CreatingMakesTheTemplateUnderANewNameOnly) {
    EXPECT_TRUE(create_new_schematic(presenter_ctx, SanitizedFolder{"sub/Adder"}));
    const std::string template_file = campaign_name + "/" + PLAIN_LEVEL + "/circuit.data";
    // Both sides are read from files, so the empty slot of the template is missing from both and
    // the lists can be compared.
    EXPECT_EQ(read("sub/Adder").schematic.components,
              get_schematic_safe(template_file, false).second.schematic.components);
    EXPECT_FALSE(create_new_schematic(presenter_ctx, SanitizedFolder{"sub/ADDER"})) << "taken in another case";
    EXPECT_FALSE(exists("sub/ADDER"));
}

TEST_F(SchematicCreation, CreatingInTheFoundryRegistersOnlyWhatWasMade) {
    use_level(FOUNDRY, LevelKind::foundry);
    // The foundry's template needs an input and an output, because the new schematic is built into
    // a prototype straight away.
    game_test::write_circuit(campaign_name + "/" + FOUNDRY + "/circuit.data", component_circuit());
    ASSERT_TRUE(create_new_schematic(presenter_ctx, SanitizedFolder{"gates/nand"}));
    // The id is not known beforehand, so it is taken from the file and then looked up among the
    // prototypes.
    const int64_t id = read("gates/nand").custom_id;
    ASSERT_TRUE(in_custom_prototypes(id));
    EXPECT_EQ(get_custom_prototype(id).name.default_text, "gates/nand");
    EXPECT_EQ(presenter_ctx.dirty_snapshots, std::vector<int64_t>{id});

    EXPECT_FALSE(create_new_schematic(presenter_ctx, SanitizedFolder{"gates/NAND"}));
    // The refused name leaves the registered components and the list of pending snapshots as they
    // were after the first creation.
    EXPECT_EQ(live_custom_ids(), std::vector<int64_t>{id});
    EXPECT_EQ(presenter_ctx.dirty_snapshots.size(), 1u);
}

}  // namespace
}  // namespace korvella
