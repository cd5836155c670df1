/*
 * Checks the circuit file format by writing states to bytes and reading them back. A file is a
 * version byte followed by a compressed payload, and the tests look at both layers: whole states
 * are compared after a round trip, payloads against a second encoder and a hand-written byte
 * table. The remaining tests cover what the writer drops or refuses and what the reader returns
 * for damaged input.
 */
#include "model/files/save_monger/save_monger.hpp"

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>

#include "model/core/errors.hpp"
#include "model/files/save_monger/snappy_block.hpp"
#include "model/files/save_monger/versions/fixture_encoders.hpp"

namespace korvella {
namespace {

// Version and dependencies are not passed on: the writer sets the first and derives the second
// from the components. A state expected to come back equal must already hold the values the writer
// will produce.
ByteString write_state(const SchematicState& s) {
    return state_to_binary(s.custom_id, s.schematic, s.design, s.gate, s.delay, s.menu_visible, s.clock_speed,
                           s.description, s.hub_id, s.hub_description, s.sync_state, s.reserved_bytes);
}

// Drops the version byte and decompresses the rest. Expects a file of at least one byte.
ByteString payload_of(const ByteString& file) {
    return uncompress(std::span<const uint8_t>(file).subspan(1), MAX_SCHEMATIC_PAYLOAD);
}

// The permanent id matters even in small tests, because the writer drops a later component that
// repeats a nonzero one.
Component placed(ComponentKind kind, int64_t permanent_id) {
    Component component{};
    component.kind = kind;
    component.permanent_id = id(permanent_id);
    return component;
}

Component custom_of(int64_t custom_id, int64_t permanent_id) {
    Component component = placed(com_custom, permanent_id);
    component.custom_id = custom_id;
    return component;
}

Wire wire_along(Path path) {
    Wire wire{};
    wire.path = std::move(path);
    return wire;
}

// Discards the read status, so tests that care about damage call parse_state themselves.
SchematicState read_back(const SchematicState& state) { return parse_state(write_state(state), false); }

// Unreadable input still yields a usable state with a fresh id; the status alone tells the caller
// why it is empty.
TEST(ParseState, DefaultsWithoutAReadableFile) {
    struct Case {
        const char* name;
        ByteString data;
        uint8_t version;
        SchematicReadStatus status;
    };
    const Case cases[] = {
        {"no bytes", {}, 0, srs_empty},
        {"version 16", {16, 1, 2, 3}, 16, srs_newer_version},
        {"version 255", {255}, 255, srs_newer_version},
        {"version byte alone", {15}, 15, srs_damaged},
        {"damaged block", {15, 0xFF, 0xFF}, 15, srs_damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No row expects srs_whole, so parse_state has to set the status in each case.
        SchematicReadStatus status = srs_whole;
        SchematicState state = parse_state(c.data, false, status);
        EXPECT_EQ(status, c.status);
        EXPECT_NE(state.custom_id, 0);
        SchematicState expected{};
        expected.version = c.version;
        // The id is drawn at random and has to be copied over; all other fields must match the
        // defaults.
        expected.custom_id = state.custom_id;
        expected.clock_speed = 10'000'000;
        EXPECT_EQ(state, expected);
        EXPECT_EQ(state.gate, 99999);
        EXPECT_TRUE(state.menu_visible);
    }
}

TEST(ParseState, ClockSpeedZeroBecomesTheDefault) {
    SchematicState state{};
    state.custom_id = 5;
    EXPECT_EQ(read_back(state).clock_speed, 10'000'000u);
    // Even 1 is kept, so zero alone is replaced and there is no lower bound.
    state.clock_speed = 1;
    EXPECT_EQ(read_back(state).clock_speed, 1u);
}

// Without a custom id the file has no design, and each load draws a new id.
TEST(ParseState, CustomIdZeroIsDrawnOnEveryLoad) {
    SchematicState state{};
    // Set to show that it gets lost: the writer stores no design when the custom id is 0.
    state.design[0][0] = 0xF0;
    ByteString file = write_state(state);
    SchematicState first = parse_state(file, false);
    SchematicState second = parse_state(file, false);
    EXPECT_NE(first.custom_id, 0);
    EXPECT_NE(first.custom_id, second.custom_id);
    EXPECT_EQ(first.design, Design{});
}

// A state using every stored field comes back equal.
SchematicState full_state() {
    SchematicState s{};
    s.version = 15;
    // Must not be 0, or the design filled in below would not be stored.
    s.custom_id = 0x7123456789ABCDEF;
    // Too large for a signed 32-bit number but within the four unsigned bytes of the hub id field.
    s.hub_id = 4000000000;
    s.hub_description = "shared";
    s.gate = 12;
    s.delay = -3;
    s.menu_visible = false;
    // Needs more than 32 bits, so a narrowed clock speed would show.
    s.clock_speed = 123456789012;
    s.description = "an adder";
    s.reserved_bytes = {1, 2, 3};
    s.sync_state = ss_changed;
    for (int r = 0; r < DESIGN_SIDE; ++r) {
        // Multiples of 16 use just the upper four bits, the part a file keeps. Row 3, column 14
        // gives 17 % 16 = 1 and so the value 16.
        for (int c = 0; c < DESIGN_SIDE; ++c) s.design[r][c] = static_cast<uint8_t>(((r + c) % 16) * 16);
    }
    Component custom = custom_of(0x55, 1);
    custom.position = {-7, 300};
    custom.rotation = 3;
    custom.user_label = "alu";
    custom.custom_explicit_word_sizes = {{id(9), bits(16)}, {id(3), bits(64)}};
    Component ram = placed(com_ram, 2);
    ram.settings = {1, 2, 3, 4};
    ram.buffer_info = {bytes(4096), true, ini_hex_editor, 0};
    ram.word_size = bits(32);
    ram.is_immutable = true;
    ram.cost_variant = {cvk_explicit, {3, 0}};
    ram.selected_programs = {{"boot", {"programs/boot.asm"}}, {"main", {"a.asm"}}};
    Component screen = placed(com_screen, 3);
    screen.linked_components = {{id(2), id(7), "vram", 16, bits(8)}};
    screen.cost_variant = {cvk_min_delay, {}};
    Component constant = placed(com_constant, 4);
    constant.custom_string = "0x10";
    constant.settings = {16};
    constant.ui_order = -2;
    s.schematic.components = {custom, ram, screen, constant};
    // Has to match what the writer collects from the components: 0x55 is the one custom id placed
    // above.
    s.dependencies = {0x55};
    // A segment is stored in 16 bits, with the direction in the top three and the length in the
    // other 13. 8191 is therefore the longest segment, and direction 7 the highest.
    s.schematic.wires = {wire_along(new_path({0, 0}, {{0, 3}, {2, 8191}, {7, 1}})),
                         wire_along(new_path({5, 5}, {{4, 900}}))};
    s.schematic.wires[0].color = 9;
    s.schematic.wires[0].comment = "bus";
    return s;
}

TEST(StateToBinary, FullStateRoundTrips) {
    SchematicState state = full_state();
    SchematicReadStatus status = srs_damaged;
    SchematicState read = parse_state(write_state(state), false, status);
    EXPECT_EQ(status, srs_whole);
    // Compares the complete state, so a field that the writer or the reader forgets fails here.
    EXPECT_EQ(read, state);
}

// Components the writer stores as they are read back: no kinds it leaves out,
// no settings or links the reader completes; tables and costs are normalised below.
bool is_stored_as_read(const fixtures::FixtureComponent& c) {
    return c.kind != com_none && c.kind != com_deleted_1 && c.kind <= 124 && c.kind != com_ram &&
           c.kind != com_cc_input && c.kind != com_screen;
}

// The same circuit through the writer and through the test's own encoder of
// the version-15 layout gives the same payload.
TEST(StateToBinary, MatchesAnIndependentEncoderOfTheLayout) {
    fixtures::FixtureCircuit circuit = fixtures::sample_circuit(15);
    // Filtered before encoding, so both encoders start from the same components.
    std::erase_if(circuit.components, [](const auto& c) { return !is_stored_as_read(c); });
    for (fixtures::FixtureComponent& c : circuit.components) {
        // The maps sort by key and keep the first of repeated keys, which puts the fixture's
        // tables into one definite order before the bytes are compared.
        std::map<std::string, std::string> programs(c.programs.begin(), c.programs.end());
        std::map<int64_t, int64_t> sizes(c.explicit_word_sizes.begin(), c.explicit_word_sizes.end());
        c.programs.assign(programs.begin(), programs.end());
        c.explicit_word_sizes.assign(sizes.begin(), sizes.end());
        // A negative gate cost means "minimum gate" whatever its size, and is written back as gate
        // -1, delay 0.
        if (c.cost_gate < 0) c.cost_delay = 0, c.cost_gate = -1;
    }
    // The writer rebuilds this list from the custom components, so the header must already name
    // what it will find.
    circuit.header.dependencies = {0xABC};
    // A wire with a single point has no segments, and the writer leaves such wires out.
    std::erase_if(circuit.wires, [](const auto& w) { return w.points.size() == 1; });
    fixtures::EncodedFixture encoded = fixtures::encode_fixture(15, circuit);
    // Payloads are compared and not files, because one payload can be compressed into different
    // blocks.
    ByteString written = payload_of(write_state(parse_state(encoded.file, false)));
    // Must stop the test on a mismatch, since the loop below indexes both payloads by the length
    // of the first.
    ASSERT_EQ(written.size(), encoded.payload.size());
    for (size_t i = 0; i < written.size(); ++i) ASSERT_EQ(written[i], encoded.payload[i]) << "payload byte " << i;
}

// One small circuit, byte by byte from the layout table.
TEST(StateToBinary, PayloadOfASmallCircuit) {
    // The custom id stays 0, which leaves the design out and keeps the table short.
    SchematicState s{};
    s.hub_id = 7;
    s.gate = 5;
    s.delay = 6;
    s.menu_visible = true;
    s.clock_speed = 1000;
    s.description = "d";
    s.sync_state = ss_uploaded;
    Component c = custom_of(0x11, 0x22);
    c.position = {1, -2};
    c.rotation = 3;
    c.user_label = "L";
    c.settings = {9};
    c.ui_order = -1;
    c.word_size = bits(8);
    c.cost_variant = {cvk_min_delay, {}};
    c.buffer_info.init_data = ini_assembler;
    c.linked_components = {{id(3), id(4), "n", 2, bits(16)}};
    c.selected_programs = {{"k", {"v"}}};
    c.custom_explicit_word_sizes = {{id(5), bits(4)}};
    s.schematic.components = {c};
    s.schematic.wires = {wire_along(new_path({0, 0}, {{7, 1}}))};
    s.schematic.wires[0].color = 2;
    // Numbers are little endian: 1000 is 0x3E8 and appears as E8, 3. Texts and small tables have
    // two-byte counts, while components and wires have eight-byte counts. The wire segment is 7 *
    // 8192 + 1 = 0xE001, stored as 01, E0, and a zero word ends the path.
    const ByteString expected = {
        0,    0,    0,    0,    0,    0,    0,    0,           // custom id 0: no design follows
        7,    0,    0,    0,                                   // hub id
        5,    0,    0,    0,    0,    0,    0,    0,           // gate
        6,    0,    0,    0,    0,    0,    0,    0,           // delay
        1,                                                     // menu visible
        0xE8, 3,    0,    0,    0,    0,    0,    0,           // clock speed 1000
        1,    0,    0x11, 0,    0,    0,    0,    0,    0, 0,  // dependencies
        1,    0,    'd',                                       // description
        1,                                                     // sync state
        0,    0,                                               // reserved word
        0,    0,                                               // reserved bytes
        0,    0,                                               // hub description
        1,    0,    0,    0,    0,    0,    0,    0,           // one component
        78,   0,                                               // com_custom
        1,    0,    0xFE, 0xFF,                                // position (1, -2)
        3,                                                     // rotation
        0x22, 0,    0,    0,    0,    0,    0,    0,           // permanent id
        1,    0,    'L',                                       // user label
        0,    0,                                               // custom string
        1,    0,    9,    0,    0,    0,    0,    0,    0, 0,  // settings
        0,    0,    0,    0,    0,    0,    0,    0,           // memory size
        0xFF, 0xFF,                                            // ui order
        8,    0,    0,    0,    0,    0,    0,    0,           // word size
        0,                                                     // not immutable
        0,    0,    0,    0,    0,    0,    0,    0,           // cost: minimum delay is gate 0,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,        // delay -1
        0,                                                     // big endian
        1,                                                     // init kind: assembler
        1,    0,    3,    0,    0,    0,    0,    0,    0, 0, 4,  0, 0, 0, 0, 0, 0, 0, 1,
        0,    'n',  2,    0,    0,    0,    0,    0,    0, 0, 16, 0, 0, 0, 0, 0, 0, 0,  // one link
        1,    0,    1,    0,    'k',  1,    0,    'v',                                  // one selected program
        0x11, 0,    0,    0,    0,    0,    0,    0,                                    // custom id
        1,    0,    5,    0,    0,    0,    0,    0,    0, 0, 4,  0, 0, 0, 0, 0, 0, 0,  // one explicit word size
        1,    0,    0,    0,    0,    0,    0,    0,                                    // one wire
        2,                                                                              // colour
        0,    0,                                                                        // comment
        0,    0,    0,    0,                                                            // start (0, 0)
        0x01, 0xE0,                                                                     // direction 7, length 1
        0,    0,                                                                        // end of path
    };
    ByteString file = write_state(s);
    EXPECT_EQ(file[0], 15);
    EXPECT_EQ(payload_of(file), expected);
}

TEST(StateToBinary, DesignKeepsHighNibbles) {
    SchematicState state{};
    // Without a custom id the design would not be stored at all.
    state.custom_id = 1;
    // The lower four bits are lost: 0x37 returns as 0x30 and 0x0F as 0. Cells from both ends of
    // the grid are used, in even and odd columns.
    state.design[0][0] = 0x37;
    state.design[0][1] = 0x0F;
    state.design[31][30] = 0xA7;
    state.design[31][31] = 0xFF;
    SchematicState read = read_back(state);
    EXPECT_EQ(read.design[0][0], 0x30);
    EXPECT_EQ(read.design[0][1], 0x00);
    EXPECT_EQ(read.design[31][30], 0xA0);
    EXPECT_EQ(read.design[31][31], 0xF0);
}

TEST(StateToBinary, LeavesOutWhatAFileDoesNotKeep) {
    SchematicState state{};
    state.custom_id = 1;
    // The empty and deleted kinds go. The 0x30 component repeats permanent id 2 and com_or_bit
    // repeats id 1, so both go as well. The two gates with id 0 stay, which leaves five of the
    // ten.
    state.schematic.components = {
        placed(com_none, 0),       placed(com_and_bit, 1), custom_of(0x20, 2), placed(com_deleted_1, 3),
        placed(com_deleted_15, 4), custom_of(0x30, 2),     custom_of(0x20, 5), placed(com_or_bit, 1),
        placed(com_not_bit, 0),    placed(com_xor_bit, 0),
    };
    // Start equals finish and there are no segments. One stands on each side of a real wire, so
    // dropping them must not disturb their neighbour.
    Wire tombstone = wire_along(Path{{3, 3}, {3, 3}, {}});
    state.schematic.wires = {tombstone, wire_along(new_path({0, 0}, {{0, 2}})), tombstone};
    SchematicState read = read_back(state);
    std::vector<ComponentKind> kinds{};
    for (const Component& c : read.schematic.components) kinds.push_back(c.kind);
    // The first of a repeated id stays; id 0 means none and is never merged.
    EXPECT_EQ(kinds, (std::vector<ComponentKind>{com_and_bit, com_custom, com_custom, com_not_bit, com_xor_bit}));
    // A component left out for its id still counts as a dependency.
    EXPECT_EQ(read.dependencies, (std::vector<int64_t>{0x20, 0x30}));
    ASSERT_EQ(read.schematic.wires.size(), 1u);
    EXPECT_EQ(read.schematic.wires[0].path, new_path({0, 0}, {{0, 2}}));
}

TEST(StateToBinary, CostVariantsRoundTrip) {
    // Pairs of what is written and what is read. In the last one the negative gate cost is the
    // file's mark for "minimum gate", so the explicit delay of 9 does not survive.
    const std::pair<CostVariant, CostVariant> cases[] = {
        {{cvk_min_gate, {}}, {cvk_min_gate, {}}},
        {{cvk_min_delay, {}}, {cvk_min_delay, {}}},
        {{cvk_explicit, {3, 0}}, {cvk_explicit, {3, 0}}},
        {{cvk_explicit, {-4, 9}}, {cvk_min_gate, {}}},
    };
    for (const auto& [written, expected] : cases) {
        SchematicState state{};
        Component component = placed(com_and_bit, 1);
        component.cost_variant = written;
        state.schematic.components = {component};
        EXPECT_EQ(read_back(state).schematic.components.at(0).cost_variant, expected);
    }
}

// A wire read from an old file as a jump from start to finish keeps both ends.
TEST(StateToBinary, TeleportWiresGetARoute) {
    // In the last pair the ends lie 60000 apart. That is more than one segment's 8191, so the
    // route needs several, and also more than the signed 16 bits in which a coordinate is stored.
    const std::pair<Point, Point> ends[] = {{{0, 0}, {3, 0}}, {{2, 2}, {-5, 6}}, {{-30000, 0}, {30000, 1}}};
    for (const auto& [start, finish] : ends) {
        SchematicState state{};
        state.schematic.wires = {wire_along(teleport_path(start, finish))};
        Path read = read_back(state).schematic.wires.at(0).path;
        EXPECT_EQ(read.start, start);
        EXPECT_EQ(read.finish, finish);
    }
}

// These counts take two bytes, so 65535 is the most they can hold. 65536 would be stored as 0, and
// the reader would take the text itself for the fields that follow; the writer throws instead.
TEST(StateToBinary, RefusesWhatItsCountsCannotHold) {
    SchematicState long_text{};
    long_text.description = std::string(65536, 'x');
    EXPECT_THROW(write_state(long_text), RangeError);
    long_text.description = std::string(65535, 'x');
    // The largest permitted length must still come back in full.
    EXPECT_EQ(read_back(long_text).description.size(), 65535u);
    SchematicState many_settings{};
    Component component = placed(com_and_bit, 1);
    component.settings.assign(65536, 0);
    many_settings.schematic.components = {component};
    EXPECT_THROW(write_state(many_settings), RangeError);
    SchematicState long_label{};
    component = placed(com_and_bit, 1);
    component.user_label = std::string(70000, 'l');
    long_label.schematic.components = {component};
    EXPECT_THROW(write_state(long_label), RangeError);
}

TEST(ParseState, FileEndingInsideTheComponentsKeepsTheHeader) {
    SchematicState state = full_state();
    ByteString payload = payload_of(write_state(state));
    payload.resize(payload.size() - 60);  // inside the last component
    ByteString file{15};
    // Compressed afresh after the cut, so decompression succeeds and it is the parser that runs
    // into the end.
    ByteString block = compress(payload);
    file.insert(file.end(), block.begin(), block.end());
    SchematicReadStatus status = srs_whole;
    SchematicState read = parse_state(file, false, status);
    EXPECT_EQ(status, srs_damaged);
    EXPECT_EQ(read.hub_description, "shared");
    EXPECT_EQ(read.design, state.design);
    // Components are kept whole or not at all: the earlier ones were complete in the file, yet
    // none is returned. The header stands before them and survives.
    EXPECT_TRUE(read.schematic.components.empty());
    EXPECT_TRUE(read.schematic.wires.empty());
}

}  // namespace
}  // namespace korvella
