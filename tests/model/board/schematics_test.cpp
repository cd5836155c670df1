/*
 * Boards are saved to bytes or files and read back, and what survived is compared: components,
 * wires, header fields and slot order. The bytes come from schematic_state_to_binary, save_state
 * or a snapshot given to state_to_binary, and go back in through load_schematic, parse_state or
 * get_schematic_safe. Custom components are looked up by id among the stored prototypes, so a test
 * stores a prototype before it relies on one. Those prototypes and the board globals are shared
 * state, which is why the fixture resets the globals around a test and ids come from fresh_id.
 */
#include "model/board/schematics.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/board/board_copies.hpp"
#include "model/board/board_data_fixture.hpp"
#include "model/board/board_fixture.hpp"
#include "model/board/custom_prototype_list.hpp"

namespace korvella {
namespace {

using board_test::part;
using board_test::schematic_of;

// Board globals outlive a single test, so they are reset on both sides of it. The base class is
// set up first and torn down last, so both resets run while its own state is in place.
class SchematicsTest : public board_test::CustomPrototypeTest {
protected:
    void SetUp() override {
        board_test::CustomPrototypeTest::SetUp();
        board_test::reset_board_globals();
    }
    void TearDown() override {
        board_test::reset_board_globals();
        board_test::CustomPrototypeTest::TearDown();
    }

    // Starts from a new context, so nothing in the result is left from an earlier load. The id is
    // passed to track after the load because it is read from the file and not known before. The
    // clock speed that load_schematic returns is dropped.
    ModelContext load(const ByteString& bytes, std::optional<Budget> budget = std::nullopt,
                      LevelKind kind = LevelKind::sequential, int16_t level_size = 20) {
        ModelContext ctx{};
        load_schematic(ctx, level_size, bytes, kind, budget);
        track(ctx.custom_id);
        return ctx;
    }

    // A custom component with a one-cell body that holds the given parts.
    int64_t store_custom(const std::map<ComponentKind, int64_t>& uses, bool has_body = true) {
        // The prototype must be stored before a component with this id is loaded: the board
        // refuses a custom part whose id is unknown.
        int64_t custom_id = fresh_id();
        Prototype prototype{};
        prototype.shape = {{0, 0, 1, 1}};
        prototype.max_radius = 2;
        prototype.uses = uses;
        // Flag 1 marks a prototype without a body. A load with a budget drops such a part, a load
        // without one keeps it.
        prototype.custom_flags[1] = !has_body;
        custom_prototypes_set(custom_id, prototype);
        return custom_id;
    }
};

// Slot 0 is included, so the expected lists begin with com_none even for a board with nothing on
// it.
std::vector<ComponentKind> kinds(const Schematic& schematic) {
    std::vector<ComponentKind> result{};
    for (const Component& component : schematic.components) result.push_back(component.kind);
    return result;
}

// Starts at slot 1, unlike kinds, so entry 0 of the result belongs to slot 1. com_none means that
// the component is not a ghost.
std::vector<ComponentKind> ghost_kinds(const Schematic& schematic) {
    std::vector<ComponentKind> result{};
    for (size_t id = 1; id < schematic.components.size(); ++id) {
        result.push_back(schematic.components[id].out_of_budget_ghost_kind);
    }
    return result;
}

// A labelled gate and a memory with settings of its own: fields a save must keep.
Schematic board_with_gate_and_ram() {
    Schematic schematic = board_test::empty_schematic(40);
    board_add_component(schematic, {.kind = com_and_bit, .position = {2, 2}, .rotation = 1, .user_label = "g"});
    board_add_component(schematic, {.kind = com_ram,
                                    .buffer_info = {Bytes{512}, true, ini_hex_editor, 0},
                                    .position = {10, 10},
                                    .word_size = bits(16),
                                    .settings = {1, 2, 1}});
    return schematic;
}

TEST_F(SchematicsTest, ASaveAndLoadKeepsComponentsWiresAndHeader) {
    ModelContext ctx{};
    ctx.schematic = board_with_gate_and_ram();
    board_test::add_plain_wire(ctx.schematic, board_test::path_through({{0, 6}, {4, 6}}), 3, "first");
    board_test::add_plain_wire(ctx.schematic, board_test::path_through({{0, 8}, {4, 8}}));
    board_test::add_plain_wire(ctx.schematic, board_test::path_through({{0, 9}, {3, 12}}), 5, "last");
    // Wire 1 becomes a tombstone: it keeps its place in the board's list but is not written. The
    // file holds the old wires 0 and 2, and after the load the old wire 2 sits at index 1.
    make_tombstone(ctx.schematic, 1);
    ctx.custom_id = fresh_id();
    ctx.menu_visible = true;
    ctx.description = "a description";
    ctx.hub_id = 5;
    ctx.uploaded_description = "on the hub";
    ctx.sync_state = ss_changed;
    ctx.gate_score = 10;
    ctx.delay_score = 20;

    ModelContext loaded{};
    // The preset tells three outcomes apart: 10 would mean that the saved score was taken over, 0
    // that the load reset it, and 1 that the load left it alone.
    loaded.gate_score = 1;
    // The clock speed travels beside the context: it goes in as the last argument of the encoder
    // and comes back as the return value of the load.
    uint64_t speed = load_schematic(loaded, 40, schematic_state_to_binary(ctx, ctx.custom_id, ctx.schematic, 12345),
                                    LevelKind::sequential, std::nullopt);
    EXPECT_EQ(speed, 12345u);
    EXPECT_EQ(loaded.schematic.components, ctx.schematic.components);
    ASSERT_EQ(loaded.schematic.wires.size(), 2u);
    EXPECT_EQ(loaded.schematic.wires[0], ctx.schematic.wires[0]);
    EXPECT_EQ(loaded.schematic.wires[1], ctx.schematic.wires[2]);
    EXPECT_EQ(loaded.schematic.level_size, 40);
    EXPECT_EQ(loaded.custom_id, ctx.custom_id);
    EXPECT_TRUE(loaded.menu_visible);
    EXPECT_EQ(loaded.description, "a description");
    EXPECT_EQ(loaded.hub_id, 5u);
    EXPECT_EQ(loaded.uploaded_description, "on the hub");
    EXPECT_EQ(loaded.sync_state, ss_changed);
    EXPECT_EQ(loaded.gate_score, 1);  // kept until the circuit is ordered again
}

// What the load told the board's listener, and the board the context still held then.
struct BoardRead {
    // Counted, so that a load reporting twice fails the test even when the sizes are right.
    int calls = 0;
    size_t components = 0, wires = 0;
    size_t placed_components = 0;
};
BoardRead told{};
// The listener is given two sizes and no context, so the test leaves the address of its context
// here. It must be set before the load, as note_board_read dereferences it unchecked, and it is
// cleared at the end because the context is a local of the test.
const ModelContext* reading = nullptr;

void note_board_read(size_t components, size_t wires) {
    ++told.calls;
    told.components = components;
    told.wires = wires;
    told.placed_components = reading->schematic.components.size();
}

// A build worker readies a board's first build while the board is placed: it is told the file's size first.
TEST_F(SchematicsTest, ALoadTellsTheBoardsSizeBeforeItPlacesTheBoard) {
    ModelContext saved{};
    saved.schematic = board_with_gate_and_ram();
    board_test::add_plain_wire(saved.schematic, board_test::path_through({{0, 6}, {4, 6}}));
    board_test::add_plain_wire(saved.schematic, board_test::path_through({{0, 8}, {4, 8}}));
    board_test::add_plain_wire(saved.schematic, board_test::path_through({{0, 9}, {3, 12}}));
    saved.custom_id = fresh_id();
    const ByteString bytes = schematic_state_to_binary(saved, saved.custom_id, saved.schematic, 0);

    ModelContext loaded{};
    loaded.board_read = note_board_read;
    // The record is global and may hold the result of an earlier run in the same process, which
    // would spoil the count of calls.
    told = {};
    reading = &loaded;
    load_schematic(loaded, 40, bytes, LevelKind::sequential, std::nullopt);
    EXPECT_EQ(told.calls, 1);
    // The size told includes slot 0: a gate and a memory make 3.
    EXPECT_EQ(told.components, loaded.schematic.components.size());
    EXPECT_EQ(told.wires, 3u);
    // The context's list is still completely empty, without even slot 0, so the call came before
    // the board was filled.
    EXPECT_EQ(told.placed_components, 0u) << "the board was placed before its size was told";
    reading = nullptr;
}

// The saver thread encodes a snapshot while the board changes on: its bytes are the board's as it was, also
// when it is copied over the snapshot of another board.
TEST_F(SchematicsTest, ASnapshotEncodesToTheBytesOfTheBoardItCopied) {
    ModelContext ctx{};
    ctx.schematic = board_with_gate_and_ram();
    // Every field the file keeps, set.
    ASSERT_GT(board_add_component(ctx.schematic,
                                  {.kind = com_custom,
                                   .position = {20, 4},
                                   .user_label = "inner",
                                   .custom_string = "text",
                                   .custom_id = store_custom({}),
                                   .word_size = bits(8),
                                   .is_immutable = true,
                                   .cost_variant = {cvk_min_delay, {}},
                                   .custom_explicit_word_sizes = {{PermanentId{3}, bits(4)}},
                                   .selected_programs = {{"main", {"prog/main.asm"}}},
                                   .settings = {7},
                                   .ui_order = 4,
                                   .linked_components = {{PermanentId{5}, PermanentId{6}, "link", 2, bits(4)}}}),
              0);
    board_test::add_plain_wire(ctx.schematic, board_test::path_through({{0, 6}, {4, 6}}), 3, "first");
    board_test::add_plain_wire(ctx.schematic, board_test::path_through({{0, 9}, {3, 12}}), 5, "last");
    // With the dead wire in front of the live one, the snapshot has to leave out the same wire as
    // the direct encoding does.
    make_tombstone(ctx.schematic, 0);
    ctx.custom_id = store_custom({});
    Prototype painted = get_custom_prototype(ctx.custom_id);
    // The design belongs to the prototype, not to the board, and is stored as rows of 32 cells:
    // index 3 * 32 + 4 = 100 is row 3, column 4. It is changed in a copy, which therefore has to
    // be set again.
    painted.design[3 * 32 + 4] = 0x53;
    custom_prototypes_set(ctx.custom_id, painted);
    ctx.menu_visible = false;
    ctx.description = "a description";
    ctx.hub_id = 5;
    ctx.uploaded_description = "on the hub";
    ctx.sync_state = ss_uploaded;
    ctx.gate_score = 10;
    ctx.delay_score = 20;

    // Encoded before the board changes and with the same arguments as the second snapshot below,
    // so these bytes are the reference.
    const ByteString on_the_spot = schematic_state_to_binary(ctx, ctx.custom_id, ctx.schematic, 12345);
    // The snapshot before was of a larger board whose every kept field differs.
    ModelContext other{};
    other.schematic = board_test::empty_schematic(40);
    const int64_t other_custom = store_custom({});
    for (int16_t k = 0; k < 5; ++k) {
        // Five components against three on the first board, so the second copy has to shrink the
        // list as well as overwrite it. The assertion guards the setup: if the board refused these
        // components, the comparison would pass without testing that.
        ASSERT_GT(board_add_component(other.schematic,
                                      {.kind = com_custom,
                                       .buffer_info = {Bytes{64}, false, ini_zeroes, 0},
                                       .position = {30, int16_t(3 * k)},
                                       .rotation = 2,
                                       .user_label = "other",
                                       .custom_string = "other",
                                       .custom_id = other_custom,
                                       .word_size = bits(2),
                                       .cost_variant = {cvk_min_gate, {}},
                                       .custom_explicit_word_sizes = {{PermanentId{9}, bits(2)}},
                                       .selected_programs = {{"other", {"other.asm"}}},
                                       .settings = {9, 9},
                                       .ui_order = 9,
                                       .linked_components = {{PermanentId{8}, PermanentId{8}, "other", 1, bits(1)}}}),
                  0);
    }
    board_test::add_plain_wire(other.schematic, board_test::path_through({{0, 14}, {4, 14}}), 2, "other");
    other.description = "of the other board";
    SchematicState snapshot{};
    // Both calls fill the same SchematicState. A label, a setting or a wire that the second call
    // left standing would show up in the bytes.
    schematic_state_snapshot(snapshot, other, other_custom, other.schematic, 1);
    schematic_state_snapshot(snapshot, ctx, ctx.custom_id, ctx.schematic, 12345);
    // These changes fall between the copy and the encoding. If the snapshot still referred to the
    // live board or its context, the new gate or the new description would reach the bytes.
    board_add_component(ctx.schematic, {.kind = com_or_bit, .position = {20, 20}});
    ctx.description = "changed since";
    EXPECT_EQ(state_to_binary(snapshot), on_the_spot);
}

// Boards long enough to be copied in several ranges side by side, the longer one copied first: every range of
// the shorter one lands in place and the longer one's tail is gone.
TEST_F(SchematicsTest, ASnapshotOfALargeBoardStillEncodesToTheBoardsBytes) {
    // Labels and settings are made from k, so no two gates are alike and a range copied to the
    // wrong place changes the bytes. The label prefix also tells the two boards apart.
    auto board_of = [](size_t count, const std::string& label) {
        ModelContext ctx{};
        ctx.schematic = board_test::empty_schematic(255);
        // The size includes slot 0, so count does too. k advances even when a placement is
        // refused, so the loop moves on to the next spot instead of trying the same one forever.
        for (size_t k = 0; ctx.schematic.components.size() < count; ++k) {
            // Rows of 80 gates, 3 cells apart, with x from -120 to 117. For k = 81 this is column
            // 1 of row 1, at (-117, -117).
            const auto x = int16_t(-120 + 3 * int64_t(k % 80));
            const auto y = int16_t(-120 + 3 * int64_t(k / 80));
            board_add_component(ctx.schematic, {.kind = com_or_bit,
                                                .position = {x, y},
                                                .user_label = label + std::to_string(k),
                                                .settings = {uint64_t(k)}});
        }
        for (int16_t k = 0; k < 40; ++k) {
            // These wires run from x = -125 to -123, to the left of the first gate column at -120.
            board_test::add_plain_wire(ctx.schematic, board_test::path_through({{-125, k}, {-123, k}}), 1, label);
        }
        return ctx;
    };
    // Two full ranges and a rest of 3, so the last range is a partial one. The other board is one
    // whole range longer, which leaves a tail to be cut off.
    const size_t count = 2 * BOARD_SPLIT_RANGE + 3;
    ModelContext board = board_of(count, "a");
    ASSERT_EQ(board.schematic.components.size(), count);
    const ModelContext longer = board_of(count + BOARD_SPLIT_RANGE, "b");
    SchematicState snapshot{};
    schematic_state_snapshot(snapshot, longer, 0, longer.schematic, 1);
    schematic_state_snapshot(snapshot, board, 0, board.schematic, 1);
    EXPECT_EQ(state_to_binary(snapshot), schematic_state_to_binary(board, 0, board.schematic, 1));
}

TEST_F(SchematicsTest, SaveStateWritesAFreshCircuitThroughATemporaryFile) {
    // The file already exists with three bytes that are no circuit, so the save has to replace it
    // for the parse below to succeed. The folder listing then shows that the temporary file is
    // gone as well.
    std::string file = write("main/circuit.data", {1, 2, 3});
    save_state(file, board_test::empty_schematic(), 0, 3, "hub text", 99, ss_uploaded);
    EXPECT_EQ(board_test::file_names(path("main")), std::vector<std::string>{"circuit.data"});

    SchematicState parsed = parse_state(file_get_bytes(file, ""), false);
    // save_state was given the id 0, and a new id was written in its place.
    EXPECT_NE(parsed.custom_id, 0);
    EXPECT_TRUE(parsed.menu_visible);
    EXPECT_EQ(parsed.description, "");
    EXPECT_EQ(parsed.gate, 0);
    EXPECT_EQ(parsed.delay, 0);
    EXPECT_EQ(parsed.hub_id, 3u);
    EXPECT_EQ(parsed.hub_description, "hub text");
    EXPECT_EQ(parsed.clock_speed, 99u);

    ModelContext ctx = load(file_get_bytes(file, ""));
    EXPECT_EQ(kinds(ctx.schematic), std::vector<ComponentKind>{com_none});
    EXPECT_TRUE(ctx.schematic.wires.empty());
    EXPECT_NE(ctx.custom_id, 0);
    // A missing folder is not created on the way; the caller gets the error.
    EXPECT_THROW(
        save_state(path("no/such/folder/circuit.data"), board_test::empty_schematic(), 0, 0, "", 1, ss_never_uploaded),
        FileError);
}

TEST_F(SchematicsTest, TheDesignOfTheCustomPrototypeIsSaved) {
    int64_t custom_id = store_custom({});
    Prototype painted = get_custom_prototype(custom_id);
    painted.design[3 * 32 + 4] = 0x53;
    custom_prototypes_set(custom_id, painted);
    ModelContext ctx{};
    ctx.schematic = board_test::empty_schematic();
    // The design is found through the id argument: ctx.custom_id is left unset here.
    SchematicState parsed = parse_state(schematic_state_to_binary(ctx, custom_id, ctx.schematic, 1), false);
    // The lower four bits of a cell do not survive: 0x53 goes in and 0x50 comes out.
    EXPECT_EQ(parsed.design[3][4], 0x50);
}

TEST_F(SchematicsTest, ArchitecturesAndPreviewsAreLoadedWide) {
    const std::pair<LevelKind, int16_t> cases[] = {
        {LevelKind::architecture, 255},
        {LevelKind::preview_architecture, 255},
        {LevelKind::preview_foundry, 255},
        {LevelKind::sequential, 20},
        {LevelKind::misc, 20},
    };
    ByteString file = board_test::schematic_file(fresh_id(), board_test::empty_schematic());
    for (const auto& [kind, size] : cases) {
        SCOPED_TRACE(to_text(kind));
        // The size passed is 20 in each case. The three wide kinds replace it with 255 and the
        // other two keep it; the bytes are the same, so the kind alone decides.
        EXPECT_EQ(load(file, std::nullopt, kind, 20).schematic.level_size, size);
    }
}

struct BudgetCase {
    const char* name;
    std::optional<Budget> budget;
    // In slot order from slot 1, as ghost_kinds returns them.
    std::vector<ComponentKind> ghosts;
};

TEST_F(SchematicsTest, ComponentsBeyondTheBudgetBecomeGhostsInFileOrder) {
    ByteString file =
        board_test::schematic_file(fresh_id(), schematic_of({part(com_and_bit, {0, 0}), part(com_and_bit, {4, 0}),
                                                             part(com_and_bit, {8, 0}), part(com_off, {0, 6})}));
    // With two left, the gates at x = 0 and x = 4 bring the count to 1 and then 0, and the gate at
    // x = 8 becomes a ghost. A kind missing from the budget counts as none left, not as unlimited.
    // com_off is free, so it stays real even under an empty budget.
    const BudgetCase cases[] = {
        {"two left", Budget{{com_and_bit, 2}}, {com_none, com_none, com_and_bit, com_none}},
        {"none left", Budget{{com_and_bit, 0}}, {com_and_bit, com_and_bit, com_and_bit, com_none}},
        {"kind missing", Budget{}, {com_and_bit, com_and_bit, com_and_bit, com_none}},
        {"unlimited", Budget{{com_and_bit, UNLIMITED}}, {com_none, com_none, com_none, com_none}},
        {"no budget", std::nullopt, {com_none, com_none, com_none, com_none}},
    };
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.name);
        Schematic schematic = load(file, c.budget).schematic;
        EXPECT_EQ(ghost_kinds(schematic), c.ghosts);
    }
}

TEST_F(SchematicsTest, ACustomComponentOverTheBudgetTakesNothing) {
    int64_t needs_three = store_custom({{com_xor_bit, 3}, {com_off, 1}});
    int64_t no_body = store_custom({}, false);
    ByteString file = board_test::schematic_file(
        fresh_id(),
        schematic_of({board_test::custom_part(needs_three, {0, 0}), part(com_xor_bit, {4, 0}),
                      part(com_xor_bit, {8, 0}), part(com_xor_bit, {12, 0}), board_test::custom_part(no_body, {0, 8}),
                      board_test::custom_part(fresh_id(), {4, 8})}));

    // The custom part comes first and needs 3 com_xor_bit where 2 are left, so it becomes a ghost
    // named after the kind that ran short. It takes none of the 2: the next two gates get them and
    // the third is a ghost. Had it used them up, the gates after it would be ghosts too. The part
    // without a body and the part with the unknown id are dropped.
    Schematic schematic = load(file, Budget{{com_xor_bit, 2}}).schematic;
    EXPECT_EQ(kinds(schematic),
              (std::vector<ComponentKind>{com_none, com_custom, com_xor_bit, com_xor_bit, com_xor_bit}));
    EXPECT_EQ(ghost_kinds(schematic), (std::vector<ComponentKind>{com_xor_bit, com_none, com_none, com_xor_bit}));

    // Without a budget the part without a body is kept and takes the last slot. The part with the
    // unknown id is still refused.
    Schematic unlimited = load(file, std::nullopt).schematic;
    EXPECT_EQ(kinds(unlimited),
              (std::vector<ComponentKind>{com_none, com_custom, com_xor_bit, com_xor_bit, com_xor_bit, com_custom}));
}

// Loaded components take slots 1, 2, 3 ... in file order; one the board refuses leaves no empty slot behind.
TEST_F(SchematicsTest, AComponentTheBoardRefusesLeavesNoGap) {
    ByteString file = board_test::schematic_file(
        fresh_id(), schematic_of({part(com_xor_bit, {0, 0}), board_test::custom_part(fresh_id(), {4, 0}),
                                  part(com_and_bit, {8, 0})}));
    // The unknown id stands between the two gates in the file, so com_and_bit moves up to slot 2.
    Schematic schematic = load(file).schematic;
    EXPECT_EQ(kinds(schematic), (std::vector<ComponentKind>{com_none, com_xor_bit, com_and_bit}));
}

struct SafeReadCase {
    const char* name;
    // Without a value nothing is written for the case.
    std::optional<ByteString> file;
    bool broken;
    // The whole content of the folder, including what the earlier cases left there.
    std::vector<std::string> files_after;
};

TEST_F(SchematicsTest, SafeReadsSetAsideOnlyDamagedFiles) {
    // The order matters, as the cases share one folder. The first damaged file is renamed to
    // circuit.data_broken, and since that name is then taken, the second gets the suffix _1. A
    // file of a newer version is reported as broken too, but keeps its name and place.
    const SafeReadCase cases[] = {
        {"missing", std::nullopt, false, {}},
        {"damaged", board_test::damaged_file(), true, {"circuit.data_broken"}},
        {"damaged again", board_test::damaged_file(), true, {"circuit.data_broken", "circuit.data_broken_1"}},
        {"newer",
         board_test::newer_version_file(),
         true,
         {"circuit.data", "circuit.data_broken", "circuit.data_broken_1"}},
    };
    std::filesystem::create_directories(path("main"));
    for (const SafeReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file) write("main/circuit.data", *c.file);
        std::pair<bool, SchematicState> read{};
        board_test::captured_log([&] { read = get_schematic_safe(path("main/circuit.data"), false); });
        EXPECT_EQ(read.first, c.broken);
        // A missing file is not broken and reads as a new circuit, with the menu visible and the
        // default score. A broken one gives a hidden menu and a gate score of 0.
        EXPECT_EQ(read.second.menu_visible, !c.broken);
        EXPECT_EQ(read.second.gate, c.broken ? 0 : DEFAULT_SCORE);
        EXPECT_EQ(board_test::file_names(path("main")), c.files_after);
    }
    int64_t custom_id = fresh_id();
    // Replaces the newer-version file that the last case left under this name.
    write("main/circuit.data", board_test::schematic_file(custom_id, schematic_of({part(com_and_bit, {})}), "text"));
    // Loading a folder also removes what a save killed half-way left there.
    std::string left_over = write("main/._circuit.data.tmp-Ab12Cd", {1});
    // Dated an hour back, so that it looks abandoned and not like a save that is still being
    // written.
    std::filesystem::last_write_time(left_over, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    auto [broken, header] = get_schematic_safe(path("main/circuit.data"), true);
    EXPECT_FALSE(std::filesystem::exists(left_over));
    EXPECT_FALSE(broken);
    EXPECT_EQ(header.custom_id, custom_id);
    EXPECT_EQ(header.description, "text");
    // Passing true reads the header alone: the id and the description arrive, but the gate in the
    // file does not.
    EXPECT_TRUE(header.schematic.components.empty());
}

TEST_F(SchematicsTest, PackagesReachCustomComponentsThroughTheBoard) {
    int64_t custom_id = store_custom({});
    Prototype prototype = get_custom_prototype(custom_id);
    // The package code receives this text as the folder path of the component.
    prototype.custom_text = "/save/schematics/foundry/adder/";
    prototype.schematic = schematic_of({part(com_and_bit, {})});
    custom_prototypes_set(custom_id, prototype);

    PackageSources sources = board_package_sources();
    PackagePrototype found = sources.get_custom_prototype(custom_id);
    EXPECT_EQ(found.folder_path, "/save/schematics/foundry/adder/");
    EXPECT_EQ(found.components, prototype.schematic.components);
    // An unknown id yields an empty path instead of an exception, and in the same way an absent
    // file is not reported as broken.
    EXPECT_EQ(sources.get_custom_prototype(fresh_id()).folder_path, "");
    EXPECT_FALSE(sources.get_schematic_safe(path("absent.data"), true).first);
}

}  // namespace
}  // namespace korvella
