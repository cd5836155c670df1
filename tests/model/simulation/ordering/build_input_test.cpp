/*
 * Runs get_preorder_input on small boards and checks three results: the request it returns, the
 * BoardLookups it fills and the ghost flags it writes back into the context. Placed entries and
 * paths go through board() into a ModelContext, which collect() hands over with fixed arguments,
 * so a test varies just the board, the lookups and the level. Both context and lookups are changed
 * by the call, and several tests reuse them on purpose to see what a second call does. The script
 * tests also redirect the global campaign_name, which LevelFolders puts back afterwards.
 */
#include "model/simulation/ordering/build_input.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/core/path.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

struct Placed {
    ComponentKind kind = com_none;
    Point position{};
    uint8_t rotation = 0;
};

// Component 0 is an empty reserved entry, so placed[i] becomes component i + 1. Wires have no such
// entry: paths[i] is wire i. The indexes expected in the tests below rest on this offset.
ModelContext board(const std::vector<Placed>& placed, const std::vector<Path>& paths = {}) {
    ModelContext context{};
    context.schematic.components.emplace_back();
    for (const Placed& p : placed) {
        Component component{};
        component.kind = p.kind;
        component.position = p.position;
        component.rotation = p.rotation;
        context.schematic.components.push_back(component);
    }
    for (const Path& path : paths) context.schematic.wires.push_back(Wire{.path = path});
    return context;
}

// A length of n covers n + 1 points. Direction 0 runs towards +x, 1 towards +x and +y together, 2
// towards +y: from (2, 2), direction 0 and length 2 give (2, 2), (3, 2) and (4, 2).
Path straight(Point start, uint8_t direction, uint16_t length) {
    return new_path(start, {new_segment(length, direction)});
}

// The reserved component is included, so the result is one longer than the list of placed
// components and starts with its flag.
std::vector<bool> ghosts(const ModelContext& context) {
    std::vector<bool> flags{};
    for (const Component& component : context.schematic.components) flags.push_back(component.is_overlap_ghost);
    return flags;
}

CompileThreadInput collect(ModelContext& context, BoardLookups& lookups, const Level& level = {}) {
    return get_preorder_input(context, lookups, level, "data", "en", false);
}

// Turns a missing point into -1, which no component index can equal, so one EXPECT_EQ can check
// both presence and owner.
int64_t at(const PointTable& table, Point point) {
    const int64_t* value = find_value(table, point);
    return value == nullptr ? -1 : *value;
}

TEST(GetPreorderInput, EmptyBoardGivesEmptyLookupsAndTheReservedComponent) {
    ModelContext context = board({});
    BoardLookups lookups{};
    const CompileThreadInput request = collect(context, lookups);
    EXPECT_EQ(request.kind, tm_compile_and_run);
    EXPECT_EQ(request.components.size(), 1u);
    EXPECT_EQ(request.campaign_name, campaign_name);
    EXPECT_EQ(request.save_data_path, "data");
    EXPECT_EQ(request.language, "en");
    EXPECT_TRUE(request.level_source.empty());
    EXPECT_EQ(lookups.component_at_cell.count, 0);
    EXPECT_EQ(wire_point_count(lookups), 0);
    EXPECT_EQ(lookups.wire_ends.count, 0);
    EXPECT_EQ(lookups.component_at_pin.count, 0);
}

// A NOT gate covers (x, y) and (x + 1, y); its input pin is at (x - 1, y), its output at (x + 2, y).
struct GhostCase {
    // expected has one flag more than placed, because entry 0 belongs to the reserved component.
    const char* name;
    std::vector<Placed> placed;
    std::vector<Path> wires;
    std::vector<bool> expected;
};

// The first NOT covers (0, 0) and (1, 0), with pins at (-1, 0) and (2, 0). A NOT at (1, 0) shares
// its cell (1, 0); one at (3, 0) has its input pin on (2, 0); one at (-2, 0) covers the input pin
// (-1, 0). The crossing wire runs from (0, -2) to (0, 2) through the body, and makes even the
// first component a ghost. The wire from (-4, 0) ends at (-1, 0), which is a normal connection.
// Components that touch nothing sit between some pairs to show that the flag lands on the right
// index.
const GhostCase GHOST_CASES[] = {
    {"apart", {{com_not_bit, {0, 0}}, {com_not_bit, {0, 5}}}, {}, {false, false, false}},
    {"bodies share a cell",
     {{com_not_bit, {0, 0}}, {com_and_bit, {1, 3}}, {com_not_bit, {1, 0}}},
     {},
     {false, false, false, true}},
    {"a wire crosses the body", {{com_not_bit, {0, 0}}}, {straight({0, -2}, 2, 4)}, {false, true}},
    {"a wire ends on a pin", {{com_not_bit, {0, 0}}}, {straight({-4, 0}, 0, 3)}, {false, false}},
    {"pins meet", {{com_not_bit, {0, 0}}, {com_not_bit, {3, 0}}}, {}, {false, false, true}},
    {"a pin on an earlier body", {{com_not_bit, {0, 0}}, {com_not_bit, {0, 1}, 1}}, {}, {false, false, true}},
    {"a body on an earlier pin",
     {{com_not_bit, {0, 0}}, {com_not_bit, {2, 1}}, {com_not_bit, {-2, 0}}},
     {},
     {false, false, false, true}},
};

TEST(GetPreorderInput, OverlapsMakeTheLaterComponentAGhost) {
    for (const GhostCase& c : GHOST_CASES) {
        SCOPED_TRACE(c.name);
        ModelContext context = board(c.placed, c.wires);
        context.schematic.components[1].is_overlap_ghost = true;  // recomputed, not kept
        BoardLookups lookups{};
        collect(context, lookups);
        EXPECT_EQ(ghosts(context), c.expected);
    }
}

// The flag applies to the whole component, but claims are settled point by point. Cell (1, 0)
// stays with component 1, while the free cell (1, -1) is still recorded for the ghost. Point (2,
// 0) is already a pin of component 1, so the AND's body gets no cell entry there, and the pin
// table keeps 1. The ghost's own output pin at (3, 0) is entered as usual.
TEST(GetPreorderInput, FirstClaimKeepsACellAndAGhostKeepsItsOtherCells) {
    // The AND covers x 1 to 2 and y -1 to 1, over the NOT's (1, 0) and its output pin (2, 0).
    ModelContext context = board({{com_not_bit, {0, 0}}, {com_and_bit, {1, 0}}});
    BoardLookups lookups{};
    collect(context, lookups);
    EXPECT_TRUE(context.schematic.components[2].is_overlap_ghost);
    EXPECT_EQ(at(lookups.component_at_cell, {1, 0}), 1);
    EXPECT_EQ(at(lookups.component_at_cell, {1, -1}), 2);
    EXPECT_EQ(at(lookups.component_at_cell, {2, 0}), -1);
    EXPECT_EQ(at(lookups.component_at_pin, {2, 0}), 1);
    EXPECT_EQ(at(lookups.component_at_pin, {3, 0}), 2);
}

TEST(GetPreorderInput, WiresFillTheirPointsAndHeadsButTombstonesNothing) {
    Path deleted = straight({10, 10}, 0, 3);
    // A deleted wire keeps its place in the list but has no segments. Its start point (10, 10)
    // must then appear neither as a wire point nor as a wire end.
    deleted.segments.clear();
    ModelContext context = board({}, {straight({0, 0}, 1, 2), straight({2, 2}, 0, 2), deleted});
    BoardLookups lookups{};
    const CompileThreadInput request = collect(context, lookups);
    EXPECT_EQ(find_wire_at(lookups, {1, 1}), 0);
    EXPECT_EQ(find_wire_at(lookups, {2, 2}), 1);  // shared by both wires: the higher id keeps it
    EXPECT_EQ(find_wire_at(lookups, {4, 2}), 1);
    EXPECT_EQ(find_wire_at(lookups, {10, 10}), -1);
    // Each live wire covers three points and both cover (2, 2), so the table holds 3 + 3 - 1 = 5
    // distinct points.
    EXPECT_EQ(wire_point_count(lookups), 5);
    EXPECT_TRUE(is_wire_end(lookups, {0, 0}));
    EXPECT_TRUE(is_wire_end(lookups, {4, 2}));
    EXPECT_FALSE(is_wire_end(lookups, {10, 10}));
    // The deleted wire is still copied into the request, so a wire's id remains its index there.
    EXPECT_EQ(request.wires.size(), 3u);
    EXPECT_EQ(request.wires[2].path, deleted);
}

TEST(GetPreorderInput, PushButtonsAreNumberedInIndexOrderGhostsIncluded) {
    std::vector<Placed> placed{};
    for (int16_t index = 1; index <= 12; ++index) {
        const bool button = index == 4 || index == 9 || index == 12;
        placed.push_back({button ? com_push_button : com_not_bit, {static_cast<int16_t>(10 * index), 0}});
    }
    // placed[11] is component 12 and placed[8] is component 9. Component 12 becomes a ghost by
    // this move, yet must still receive the next number, 2.
    placed[11].position = placed[8].position;  // the third button lies on the second
    ModelContext context = board(placed);
    // A setting left from before must be replaced: component 9 is the second button, so 7 has to
    // become 1.
    context.schematic.components[9].settings = {7};
    BoardLookups lookups{};
    const CompileThreadInput request = collect(context, lookups);
    EXPECT_EQ(request.components[4].settings, std::vector<uint64_t>{0});
    EXPECT_EQ(request.components[9].settings, std::vector<uint64_t>{1});
    EXPECT_EQ(request.components[12].settings, std::vector<uint64_t>{2});
    EXPECT_TRUE(request.components[12].is_overlap_ghost);
}

// The second call gets lookups that are already full and a context whose ghost flags are already
// set. Equal requests show that neither influences the result, and the equal cell count shows that
// the table is refilled, not added to.
TEST(GetPreorderInput, SameBoardTwiceGivesTheSameRequest) {
    ModelContext context = board({{com_not_bit, {0, 0}}, {com_not_bit, {1, 0}}}, {straight({-3, 0}, 0, 2)});
    BoardLookups lookups{};
    const CompileThreadInput first = collect(context, lookups);
    const int64_t cells = lookups.component_at_cell.count;
    EXPECT_EQ(collect(context, lookups), first);
    EXPECT_EQ(lookups.component_at_cell.count, cells);
}

// The storage a request is copied into lends memory only: whatever it held, the request is the board's copy.
TEST(GetPreorderInput, StorageOfAnyLengthAndContentGivesTheSameRequest) {
    ModelContext context =
        board({{com_not_bit, {0, 0}}, {com_push_button, {0, 4}}}, {straight({-3, 0}, 0, 2), straight({-3, 8}, 0, 5)});
    context.schematic.components[1].user_label = "a label longer than the short string buffer";
    context.schematic.wires[1].comment = "kept";
    BoardLookups lookups{};
    const CompileThreadInput expected = collect(context, lookups);

    // The filler sets fields that the board's components leave empty, such as inputs, settings and
    // selected_programs. Anything that survived the copy would therefore break the comparison with
    // expected.
    Component other{};
    other.kind = com_ram;
    other.inputs.resize(7);
    other.settings = {1, 2, 3, 4};
    other.user_label = "something else entirely, and long";
    other.selected_programs["x"] = AsmRelativePath{"p.asm"};
    const Wire other_wire{.comment = "old", .path = straight({9, 9}, 1, 30), .delay = 4};
    // The board has three components, counting the reserved one, and two wires. The cases thus
    // cover storage that must grow, storage that fits exactly and storage that must shrink.
    const struct {
        const char* name;
        size_t components;
        size_t wires;
    } cases[] = {{"empty", 0, 0}, {"shorter", 1, 1}, {"as long", 3, 2}, {"longer", 40, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew in each round because the call below moves it away.
        CopyStorage storage{std::vector<Component>(c.components, other), std::vector<Wire>(c.wires, other_wire)};
        BoardLookups again{};
        EXPECT_EQ(get_preorder_input(context, again, Level{}, "data", "en", false, std::move(storage)), expected);
    }
}

// Lists asked for just before the copy, as the worker makes them for a board just loaded, are asked for once and
// give the same request; they come with the copy's room to spare.
TEST(GetPreorderInput, ListsTakenJustBeforeTheCopyGiveTheSameRequest) {
    ModelContext context =
        board({{com_not_bit, {0, 0}}, {com_push_button, {0, 4}}}, {straight({-3, 0}, 0, 2), straight({-3, 8}, 0, 5)});
    BoardLookups lookups{};
    const CompileThreadInput expected = collect(context, lookups);
    // Static, so that the lambda can count its calls without capturing anything.
    static int taken = 0;
    const CopyStorage later{.take = [] {
        ++taken;
        return *make_copy_storage(40, 9);
    }};
    BoardLookups again{};
    EXPECT_EQ(get_preorder_input(context, again, Level{}, "data", "en", false, later), expected);
    EXPECT_EQ(taken, 1);

    const CopyStorage made = *make_copy_storage(40, 9);
    EXPECT_EQ(made.components.size(), 40u);
    EXPECT_EQ(made.wires.size(), 9u);
    // The room to spare is an eighth of the length, rounded down: 40 + 5 = 45 components and 9 + 1
    // = 10 wires.
    EXPECT_EQ(made.components.capacity(), 45u);
    EXPECT_EQ(made.wires.capacity(), 10u);
}

// The worker makes a large board's lists in slices and gives them up when a request comes; lists it does hand
// over are whole, whichever slice a stop rule that never holds was asked at.
TEST(MakeCopyStorage, ListsMadeInSlicesAreWholeOrGivenUp) {
    // Static for the captureless stop rule, so both must be reset for each case. The counter is
    // raised before it is compared, so the first look is number 1 and a stop_at of 0 never
    // matches.
    static int looks = 0;
    static int stop_at = 0;
    const auto stop = [] { return ++looks == stop_at; };
    struct Case {
        int stop_at;
        bool whole;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{4, false}}) {
        looks = 0;
        stop_at = c.stop_at;
        const std::optional<CopyStorage> made = make_copy_storage(10'000, 5'000, stop);
        // An assertion that ends the test, because a wrong has_value() would make the checks below
        // meaningless or dereference an empty optional.
        ASSERT_EQ(made.has_value(), c.whole) << "stop at look " << c.stop_at;
        if (!made) continue;
        EXPECT_EQ(made->components.size(), 10'000u);
        EXPECT_EQ(made->wires.size(), 5'000u);
        EXPECT_EQ(made->components.capacity(), 11'250u);
        EXPECT_GT(looks, 3);  // the components in three slices, the wires in two
    }
}

// A campaign folder of one level with a shared script folder.
struct LevelFolders {
    // Declaration order matters here: saved_campaign takes the old global value before the
    // constructor body overwrites it. The destructor body restores it before the folder member is
    // destroyed, so campaign_name doesn't go on naming this fixture's folder.
    ScratchFolder folder{};
    std::string saved_campaign = campaign_name;
    Level level{};

    LevelFolders() {
        campaign_name = folder.path("campaign");
        level.level_id = "lvl";
        level.shared_data_folder = folder.path("shared");
    }
    ~LevelFolders() { campaign_name = saved_campaign; }
};

// The files are removed one at a time to walk through the fallbacks. The level's own test replaces
// the shared one, the shared one is used when the own is gone, and a missing include script simply
// adds nothing.
TEST(GetPreorderInput, LevelSourceIsTheIncludeScriptThenTheLevelsOwnTest) {
    LevelFolders folders{};
    folders.folder.write("shared/include.si", "include;");
    folders.folder.write("shared/test.si", "shared test;");
    // The parenthesized pair of a number and a back-quoted text comes out as the back-quoted text
    // alone.
    folders.folder.write("campaign/lvl/test.si", "own (31337_1, `one`);");
    ModelContext context = board({});
    BoardLookups lookups{};
    EXPECT_EQ(collect(context, lookups, folders.level).level_source, "include;own `one`;");

    std::filesystem::remove(folders.folder.path("campaign/lvl/test.si"));
    EXPECT_EQ(collect(context, lookups, folders.level).level_source, "include;shared test;");
    std::filesystem::remove(folders.folder.path("shared/include.si"));
    EXPECT_EQ(collect(context, lookups, folders.level).level_source, "shared test;");

    // shared/test.si still exists at this point, so the empty result comes from the missing
    // level_id and not from a missing file.
    Level without_id = folders.level;
    without_id.level_id.clear();
    EXPECT_EQ(collect(context, lookups, without_id).level_source, "");
}

TEST(GetPreorderInput, UnreadableScriptKeepsTheOldLookups) {
    LevelFolders folders{};
    // A directory under the script's name makes the path exist but fail to read as a file, unlike
    // a missing script, which is skipped.
    std::filesystem::create_directories(folders.folder.path("shared/include.si"));
    ModelContext context = board({{com_not_bit, {0, 0}}});
    BoardLookups lookups{};
    collect(context, lookups);
    // The new component at (10, 0) tells the boards apart: finding it in the lookups after the
    // throw would mean they had been replaced.
    context.schematic.components.push_back(Component{.kind = com_not_bit, .position = {10, 0}});
    context.schematic.components[1].is_overlap_ghost = true;
    EXPECT_THROW(collect(context, lookups, folders.level), FileError);
    EXPECT_EQ(at(lookups.component_at_cell, {10, 0}), -1);
    // The ghost flags are not held back like the lookups: the flag set by hand above has been
    // recomputed although the call threw.
    EXPECT_FALSE(context.schematic.components[1].is_overlap_ghost);
}

}  // namespace
}  // namespace korvella
