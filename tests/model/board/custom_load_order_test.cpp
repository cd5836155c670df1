/*
 * Checks the order in which custom components are loaded from disk, using real folders that each
 * hold a circuit.data file. get_customs_topo_sorted walks the root folder, reads the ids and the
 * custom parts of the files it finds, and lists a component after the ones it uses. It also
 * changes the disk: a repeated id is rewritten and a damaged file renamed. load_custom_prototypes
 * builds the prototypes from such a folder, and a component that contains another needs that one
 * built first.
 */
#include "model/board/custom_load_order.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/board/board_data_fixture.hpp"
#include "model/board/custom_prototype_list.hpp"

namespace korvella {
namespace {

using board_test::custom_part;
using board_test::part;
using board_test::schematic_of;

class CustomLoadOrder : public board_test::CustomPrototypeTest {
protected:
    // Each used id becomes a custom part in row 40. The x position comes from the number of parts
    // already present, so the parts stand 16 apart. The written bytes are returned for a later
    // comparison with the disk.
    ByteString write_custom(const std::string& folder, int64_t custom_id, const std::vector<int64_t>& uses = {},
                            std::vector<Component> parts = {}) {
        for (int64_t used : uses) parts.push_back(custom_part(used, {static_cast<int16_t>(16 * parts.size()), 40}));
        ByteString file = board_test::schematic_file(custom_id, schematic_of(parts));
        write(folder + "/circuit.data", file);
        return file;
    }

    std::vector<std::string> names(const std::vector<CustomLoadEntry>& entries) {
        std::vector<std::string> result{};
        for (const CustomLoadEntry& entry : entries) {
            result.push_back(entry.name);
            // The sort can give a component an id that did not come from fresh_id, so the fixture
            // is told about every id in the result.
            track(entry.custom_id);
        }
        return result;
    }
};

TEST_F(CustomLoadOrder, EachComponentComesAfterTheOnesItUses) {
    int64_t top = fresh_id();
    int64_t mid = fresh_id();
    int64_t base = fresh_id();
    // The folder names sort in the reverse of the order needed, so a plain alphabetical listing
    // would fail. "Sub" has no circuit file of its own and is searched for inner components, which
    // keep the folder in their name.
    write_custom("Sub/a_top", top, {mid});
    write_custom("b_mid", mid, {base});
    write_custom("c_base", base);
    std::vector<CustomLoadEntry> order = get_customs_topo_sorted(root_.string());
    EXPECT_EQ(order, (std::vector<CustomLoadEntry>{{base, "c_base"}, {mid, "b_mid"}, {top, "Sub/a_top"}}));
}

TEST_F(CustomLoadOrder, MissingDependenciesCyclesAndInnerFoldersDoNotStopTheWalk) {
    int64_t waiting = fresh_id();
    int64_t a = fresh_id();
    int64_t b = fresh_id();
    int64_t inner = fresh_id();
    // The used id belongs to no file, and the component is listed all the same.
    write_custom("waiting", waiting, {fresh_id()});
    write_custom("cycle_a", a, {b});
    write_custom("cycle_b", b, {a});
    // Lies inside a folder that is itself a component. The walk does not go deeper there, so
    // "inner" is absent from the result.
    write_custom("cycle_b/inner", inner);
    EXPECT_EQ(names(get_customs_topo_sorted(root_.string())),
              (std::vector<std::string>{"cycle_a", "cycle_b", "waiting"}));
    EXPECT_TRUE(get_customs_topo_sorted(path("missing")).empty());
}

TEST_F(CustomLoadOrder, ADuplicateIdIsReplacedAfterTheOriginalIsKept) {
    int64_t shared = fresh_id();
    write_custom("first", shared);
    // Given a part of its own, so the test can tell that the rewritten file kept its contents and
    // changed its id.
    ByteString original = write_custom("second", shared, {}, {part(com_and_bit, {3, 4})});

    // This call rewrites files: "first" is met first and keeps the id, while "second" gets a new
    // one.
    std::vector<CustomLoadEntry> order = get_customs_topo_sorted(root_.string());
    // Called for its tracking of the new id; the returned names are not needed.
    names(order);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], (CustomLoadEntry{shared, "first"}));
    EXPECT_EQ(order[1].name, "second");
    EXPECT_NE(order[1].custom_id, shared);
    EXPECT_NE(order[1].custom_id, 0);

    EXPECT_EQ(board_test::file_names(path("second")),
              (std::vector<std::string>{"circuit.data", "circuit_duplicate_id.data"}));
    // The untouched bytes are kept beside the rewritten file, so the old id can still be found.
    EXPECT_EQ(file_get_bytes(path("second/circuit_duplicate_id.data"), ""), original);
    SchematicReadStatus status = srs_empty;
    SchematicState rewritten = parse_state(file_get_bytes(path("second/circuit.data"), ""), false, status);
    EXPECT_EQ(status, srs_whole);
    EXPECT_EQ(rewritten.custom_id, order[1].custom_id);
    ASSERT_EQ(rewritten.schematic.components.size(), 1u);
    EXPECT_EQ(rewritten.schematic.components[0].kind, com_and_bit);

    // The next start finds two different ids and rewrites nothing.
    EXPECT_EQ(get_customs_topo_sorted(root_.string()), order);
    EXPECT_EQ(board_test::file_names(path("second")).size(), 2u);
}

TEST_F(CustomLoadOrder, DamagedFilesAndLinkedFoldersAreLeftOut) {
    int64_t good = fresh_id();
    write_custom("good", good);
    write("broken/circuit.data", board_test::damaged_file());
    // Following the link would meet the id of "good" a second time and treat it as a duplicate,
    // which would rewrite the file of "good" itself.
    std::filesystem::create_directory_symlink(path("good"), path("linked"));
    std::string log = board_test::captured_log([&] {
        EXPECT_EQ(get_customs_topo_sorted(root_.string()), (std::vector<CustomLoadEntry>{{good, "good"}}));
    });
    // The damaged file is renamed, not deleted, so its content stays available while the next walk
    // finds no circuit.data there.
    EXPECT_EQ(board_test::file_names(path("broken")), std::vector<std::string>{"circuit.data_broken"});
    EXPECT_NE(log.find("Failed to read"), std::string::npos);
}

TEST_F(CustomLoadOrder, StartUpSkipsAComponentThatFailsAndLoadsTheRest) {
    int64_t base = fresh_id();
    int64_t user = fresh_id();
    int64_t clash = fresh_id();
    write_custom("base", base, {}, {part(com_xor_bit, {0, 0})});
    write_custom("user", user, {base});
    // Positions 1 and 8 reduce to the same custom cell, so the two pins collide. This component
    // fails to load, and the others must not be affected.
    write_custom("clash", clash, {}, {part(com_cc_input, {1, 0}), part(com_cc_input, {8, 0})});

    std::string log = board_test::captured_log([&] { load_custom_prototypes(root_.string()); });
    EXPECT_NE(log.find("Failed to load custom prototype clash\n"), std::string::npos);
    // "user" has no com_xor_bit of its own. The count of 1 comes from the "base" inside it, so
    // "base" must have been built before.
    EXPECT_EQ(get_custom_prototype(user).uses, (std::map<ComponentKind, int64_t>{{com_xor_bit, 1}}));
    EXPECT_EQ(get_custom_prototype(user).custom_text, root_.string() + "/user/");
    EXPECT_EQ(get_custom_prototype(base).name.default_text, "base");
}

}  // namespace
}  // namespace korvella
