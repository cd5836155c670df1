/*
 * Encodes a sample circuit in each version from 0 to 15, reads it back through parse_state and
 * compares the result with a state worked out here from the fixture. The expected_ functions
 * restate the reading rules: expected_state starts from expected_header, then adds the design,
 * components and wires. One parameterized suite covers whole files, header-only reads and cuts at
 * every payload offset. The single tests after it alter one field or count and check the status
 * and which parts survive.
 */
#include "model/files/save_monger/versions/version_reader.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "model/core/errors.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "model/files/save_monger/versions/fixture_encoders.hpp"

namespace korvella {
namespace {

using namespace fixtures;

constexpr uint8_t LAST_VERSION = 15;

// Before version 15 a component has one stored text. For these kinds it is read into
// custom_string, for the others into user_label.
bool is_value_kind(ComponentKind kind) {
    return kind == com_constant || kind == com_halt || kind == com_static_eval || kind == com_static_indexer;
}

// The kinds whose version 7 records carry links and programs. Version 8 gives links to every kind,
// but programs to com_register_word_config alone; from version 9 on every kind has both.
bool is_version_7_set(ComponentKind kind) {
    return kind == com_register_word_config || kind == com_probe_memory_bit || kind == com_probe_memory_word ||
           kind == com_deleted_1 || kind == com_static_value || kind == com_screen;
}

// The gate is tested first, so a negative gate decides whatever the delay is: (-1, 0) gives
// cvk_min_gate, (5, -1) gives cvk_min_delay and (5, 7) is explicit with both numbers.
CostVariant expected_cost(int64_t gate, int64_t delay) {
    if (gate < 0) return {cvk_min_gate, {}};
    if (delay < 0) return {cvk_min_delay, {}};
    return {cvk_explicit, {gate, delay}};
}

// The reading rules, field by field, as the layout tables state them.
void expect_links_and_programs(uint8_t v, const FixtureComponent& f, Component& c) {
    bool has_links = v >= 8 || (v == 7 && is_version_7_set(c.kind));
    bool has_programs =
        v >= 9 || (v == 8 && c.kind == com_register_word_config) || (v == 7 && is_version_7_set(c.kind));
    // Link records grew in steps: the offset is stored from version 10 and the word size from
    // version 11. Earlier versions must read them as 0, even though the fixture holds values for
    // them.
    if (has_links) {
        for (const FixtureLink& link : f.links) {
            c.linked_components.push_back({id(link.permanent_id), id(link.inner_id), link.name,
                                           v >= 10 ? link.offset : 0, bits(v >= 11 ? link.word_size : 0)});
        }
    }
    if (has_programs) {
        for (const auto& [key, value] : f.programs) c.selected_programs[key] = {value};
    }
}

// Adds what the reader fills in for incomplete records, so it must run after the stored links and
// settings are in place. Run earlier, it would put a default link in front of the stored ones.
void expect_completions(Component& c) {
    if ((c.kind == com_probe_memory_bit || c.kind == com_probe_memory_word || c.kind == com_screen) &&
        c.linked_components.empty()) {
        c.linked_components.push_back({});
    }
    // Stored settings stay and only the missing tail is taken from the defaults: with one stored
    // value and three defaults, defaults 1 and 2 are appended. A list longer than the defaults is
    // not shortened.
    auto defaults = COMPONENT_DEFAULT_SETTING.find(c.kind);
    if (defaults == COMPONENT_DEFAULT_SETTING.end()) return;
    while (c.settings.size() < defaults->second.size()) c.settings.push_back(defaults->second[c.settings.size()]);
}

Component expected_component(uint8_t v, const FixtureComponent& f) {
    Component c{};
    // This matters from version 7 on; in older versions a kind above 124 ends the read, which
    // UnknownKindEndsOldVersionsOnly checks.
    c.kind = f.kind > 124 ? com_none : static_cast<ComponentKind>(f.kind);
    bool is_custom = c.kind == com_custom;
    c.position = f.position;
    if (is_custom && v >= 2 && v <= 5) c.position = f.position + f.custom_offset;
    // Version 6 adds a fixed shift to the stored offset: position (10, 20) with offset (1, 2) is
    // read as (26, 37), where versions 2 to 5 give (11, 22).
    if (is_custom && v == 6) c.position = f.position + f.custom_offset + Point{15, 15};
    c.rotation = f.rotation;
    // The 32 bits of version 0 are widened without a sign, so a fixture id of -1 is expected as
    // 4294967295.
    c.permanent_id = id(v == 0 ? static_cast<uint32_t>(f.permanent_id) : f.permanent_id);
    if (v == 15) {
        c.user_label = f.label;
        c.custom_string = f.custom_string;
    } else {
        (is_value_kind(c.kind) ? c.custom_string : c.user_label) = f.label;
    }
    if (is_custom) c.custom_id = f.custom_id;
    // Records before version 7 hold none of the fields below, and the completions do not apply to
    // them either, so the rest keeps its defaults.
    if (v < 7) return c;
    c.settings = f.settings;
    c.ui_order = f.ui_order;
    c.word_size = bits(f.word_size);
    if (v >= 12) c.buffer_info = {bytes(f.buffer_size), f.is_little_endian, InitialDataKind(f.init_data), 0};
    if (v >= 12) c.is_immutable = f.is_immutable;
    if (v >= 14) c.cost_variant = expected_cost(f.cost_gate, f.cost_delay);
    expect_links_and_programs(v, f, c);
    if (is_custom) {
        for (const auto& [inner, size] : f.explicit_word_sizes) c.custom_explicit_word_sizes[id(inner)] = bits(size);
    }
    // Last, because it looks at the links and settings set above.
    expect_completions(c);
    return c;
}

Wire expected_wire(const FixtureWire& f) {
    Wire wire{};
    wire.color = f.color;
    wire.comment = f.comment;
    // The path is rebuilt from the points alone. For a teleport these are just start and finish,
    // and the path made from them must equal the one the reader gets from the stored form.
    wire.path = point_list_to_path(f.points);
    return wire;
}

// A design cell keeps its high four bits only, since two cells share a stored byte: 0xAB comes
// back as 0xA0.
Design expected_design(const Design& design) {
    Design kept{};
    for (int r = 0; r < DESIGN_SIDE; ++r) {
        for (int c = 0; c < DESIGN_SIDE; ++c) kept[r][c] = design[r][c] & 0xF0;
    }
    return kept;
}

// Fields a version does not store fall back to fixed values here. The design is left out on
// purpose of the header-only comparison, so expected_state has to add it.
SchematicState expected_header(uint8_t v, const FixtureHeader& h) {
    SchematicState s{};
    s.version = v;
    s.custom_id = h.custom_id;
    s.hub_id = v >= 4 ? h.hub_id : 0;
    // The low 32 bits are read as unsigned: a gate of 4294967301 becomes 5, and -1 becomes
    // 4294967295.
    s.gate = v <= 1 ? static_cast<uint32_t>(h.gate) : h.gate;
    s.delay = v <= 1 ? static_cast<uint32_t>(h.delay) : h.delay;
    s.menu_visible = h.menu_visible;
    s.clock_speed = v <= 6 ? static_cast<uint32_t>(h.clock_speed) : h.clock_speed;
    s.dependencies = h.dependencies;
    s.description = h.description;
    s.sync_state = v >= 3 ? SyncState(h.sync_state) : ss_never_uploaded;
    s.reserved_bytes = v >= 2 ? h.reserved_bytes : ByteString{};
    s.hub_description = v >= 5 ? h.hub_description : "";
    return s;
}

SchematicState expected_state(uint8_t v, const FixtureCircuit& circuit) {
    SchematicState s = expected_header(v, circuit.header);
    if (v >= 13) s.design = expected_design(circuit.header.design);
    for (const FixtureComponent& f : circuit.components) {
        // Versions 0 to 6 drop records of kind 0, so the components after one move down an index.
        // Later versions keep the record in its place.
        if (v <= 6 && f.kind == 0) continue;
        s.schematic.components.push_back(expected_component(v, f));
    }
    for (const FixtureWire& f : circuit.wires) s.schematic.wires.push_back(expected_wire(f));
    return s;
}

// Version 2 stores no custom id: each read draws one.
void adopt_drawn_id(uint8_t v, const SchematicState& read, SchematicState& expected) {
    if (v != 2) return;
    // Copying the id makes the later comparison of this field pass by itself, so this is the check
    // that an id was drawn at all.
    EXPECT_NE(read.custom_id, 0);
    expected.custom_id = read.custom_id;
}

class EveryVersion : public testing::TestWithParam<uint8_t> {};

TEST_P(EveryVersion, ReadsItsFixtureWhole) {
    uint8_t v = GetParam();
    FixtureCircuit circuit = sample_circuit(v);
    // Starts at the opposite of the expected result, so a reader that never sets the status fails
    // the test. The other tests that check a status do the same.
    SchematicReadStatus status = srs_damaged;
    SchematicState read = parse_state(encode_fixture(v, circuit).file, false, status);
    SchematicState expected = expected_state(v, circuit);
    adopt_drawn_id(v, read, expected);
    EXPECT_EQ(status, srs_whole);
    EXPECT_EQ(read.schematic.components.size(), expected.schematic.components.size());
    // A size mismatch above does not stop the test, so the loop runs to the shorter list to stay
    // within both. Comparing one by one names the component that differs before the whole states
    // are compared.
    for (size_t i = 0; i < std::min(read.schematic.components.size(), expected.schematic.components.size()); ++i) {
        SCOPED_TRACE("component " + std::to_string(i));
        EXPECT_EQ(read.schematic.components[i], expected.schematic.components[i]);
    }
    EXPECT_EQ(read.schematic.wires, expected.schematic.wires);
    EXPECT_EQ(read, expected);
}

TEST_P(EveryVersion, HeaderOnlyStopsAfterTheHeader) {
    uint8_t v = GetParam();
    FixtureCircuit circuit = sample_circuit(v);
    SchematicState read = parse_state(encode_fixture(v, circuit).file, true);
    // Design, components and wires keep their defaults in this state, so anything read past the
    // header shows up as a difference.
    SchematicState expected = expected_header(v, circuit.header);
    adopt_drawn_id(v, read, expected);
    EXPECT_EQ(read, expected);
}

// What survives a file cut short: each header field once its last byte is in,
// design cells byte by byte, and the lists only when read whole.
SchematicState expected_after_cut(const EncodedFixture& encoded, const SchematicState& whole, size_t cut) {
    SchematicState s{};
    s.version = whole.version;
    for (const FieldEnd& end : encoded.header_ends) {
        // The end is exclusive: a field with end 8 survives a cut at 8 but not one at 7.
        if (end.end > cut) continue;
        switch (end.field) {
        case ff_custom_id: s.custom_id = whole.custom_id; break;
        case ff_hub_id: s.hub_id = whole.hub_id; break;
        case ff_gate: s.gate = whole.gate; break;
        case ff_delay: s.delay = whole.delay; break;
        case ff_menu_visible: s.menu_visible = whole.menu_visible; break;
        case ff_clock_speed: s.clock_speed = whole.clock_speed; break;
        case ff_dependencies: s.dependencies = whole.dependencies; break;
        case ff_description: s.description = whole.description; break;
        case ff_sync_state: s.sync_state = whole.sync_state; break;
        case ff_reserved_bytes: s.reserved_bytes = whole.reserved_bytes; break;
        case ff_hub_description: s.hub_description = whole.hub_description; break;
        }
    }
    // A clock speed that is 0 once reading stops is replaced by the default, also when the cut
    // came before the field.
    if (s.clock_speed == 0) s.clock_speed = DEFAULT_CLOCK_SPEED;
    if (encoded.has_design && cut > encoded.design_start) {
        size_t design_bytes = std::min<size_t>(cut - encoded.design_start, DESIGN_BYTES);
        for (size_t b = 0; b < design_bytes; ++b) {
            // Each design byte carries two neighbouring cells of a row: byte 17 fills row 1,
            // columns 2 and 3. A cut inside the design therefore leaves complete pairs.
            s.design[b / 16][2 * (b % 16)] = whole.design[b / 16][2 * (b % 16)];
            s.design[b / 16][2 * (b % 16) + 1] = whole.design[b / 16][2 * (b % 16) + 1];
        }
    }
    // Components are kept or lost as one list: a cut inside the last record loses the earlier ones
    // too. The wires come last, so they need the whole payload.
    if (cut >= encoded.components_end) s.schematic.components = whole.schematic.components;
    if (cut >= encoded.payload.size()) s.schematic.wires = whole.schematic.wires;
    return s;
}

TEST_P(EveryVersion, CutAtEveryOffsetKeepsWhatWasReadWhole) {
    uint8_t v = GetParam();
    EncodedFixture encoded = encode_fixture(v, sample_circuit(v));
    SchematicState whole = parse_state(encoded.file, false);
    // The last round cuts nothing and must read as whole; each shorter payload must be reported as
    // damaged.
    for (size_t cut = 0; cut <= encoded.payload.size(); ++cut) {
        SCOPED_TRACE("payload cut at " + std::to_string(cut));
        ByteString payload(encoded.payload.begin(), encoded.payload.begin() + static_cast<int64_t>(cut));
        SchematicReadStatus status = srs_whole;
        SchematicState read = parse_state(file_of(v, payload), false, status);
        SchematicState expected = expected_after_cut(encoded, whole, cut);
        // When the cut falls before the end of the first stored header field, or the version is 2,
        // the reader draws a nonzero id, which cannot be predicted and is copied over.
        bool id_was_read = v != 2 && cut >= encoded.header_ends.front().end;
        if (!id_was_read) {
            EXPECT_NE(read.custom_id, 0);
            expected.custom_id = read.custom_id;
        }
        EXPECT_EQ(status, cut == encoded.payload.size() ? srs_whole : srs_damaged);
        // Stops at the first bad offset, since one slip would otherwise be reported again for many
        // of the cuts after it.
        ASSERT_EQ(read, expected);
    }
}

// The end of a Range is exclusive, hence the + 1. The names come out as v0 to v15.
INSTANTIATE_TEST_SUITE_P(Versions, EveryVersion, testing::Range<uint8_t>(0, LAST_VERSION + 1),
                         [](const testing::TestParamInfo<uint8_t>& info) { return "v" + std::to_string(info.param); });

// Without a custom id there is no design: the components follow the header.
TEST(VersionReader, NoDesignWithoutACustomId) {
    for (uint8_t v = 13; v <= LAST_VERSION; ++v) {
        SCOPED_TRACE("version " + std::to_string(v));
        FixtureCircuit circuit = sample_circuit(v);
        circuit.header.custom_id = 0;
        SchematicReadStatus status = srs_damaged;
        SchematicState read = parse_state(encode_fixture(v, circuit).file, false, status);
        SchematicState expected = expected_state(v, circuit);
        // expected_state takes the design from the fixture, so it has to be cleared here. Had the
        // reader still consumed design bytes, the components would be read from the wrong offset
        // and differ.
        expected.design = {};
        expected.custom_id = read.custom_id;
        EXPECT_EQ(status, srs_whole);
        EXPECT_EQ(read, expected);
    }
}

// Out-of-range enumeration bytes stop the reader where they stand.
TEST(VersionReader, OutOfRangeByteStopsAtThatField) {
    for (uint8_t v = 3; v <= LAST_VERSION; ++v) {
        SCOPED_TRACE("version " + std::to_string(v));
        FixtureCircuit circuit = sample_circuit(v);
        circuit.header.sync_state = 3;
        SchematicReadStatus status = srs_whole;
        SchematicState read = parse_state(encode_fixture(v, circuit).file, false, status);
        EXPECT_EQ(status, srs_damaged);
        // The description is stored before the sync state and survives; the reserved bytes and
        // components come after it and are never reached.
        EXPECT_EQ(read.description, "desc");
        EXPECT_EQ(read.sync_state, ss_never_uploaded);
        EXPECT_TRUE(read.reserved_bytes.empty());
        EXPECT_TRUE(read.schematic.components.empty());
    }
    for (uint8_t v = 12; v <= LAST_VERSION; ++v) {
        SCOPED_TRACE("init kind, version " + std::to_string(v));
        FixtureCircuit circuit = sample_circuit(v);
        circuit.components[3].init_data = 6;
        SchematicState read = parse_state(encode_fixture(v, circuit).file, false);
        EXPECT_EQ(read.hub_description, "hub");
        // The bad byte is in the fourth record, yet the three good ones before it are lost as
        // well, because the list is kept only when read whole.
        EXPECT_TRUE(read.schematic.components.empty());
        EXPECT_TRUE(read.schematic.wires.empty());
    }
}

// Versions 0 to 6 refuse a kind above 124; later ones read it as com_none.
TEST(VersionReader, UnknownKindEndsOldVersionsOnly) {
    for (uint8_t v = 0; v <= 6; ++v) {
        SCOPED_TRACE("version " + std::to_string(v));
        FixtureCircuit circuit = sample_circuit(v);
        // Appended last, so the sample's valid components are read first and must still be
        // dropped.
        circuit.components.push_back({.kind = 125, .permanent_id = 99});
        SchematicReadStatus status = srs_whole;
        SchematicState read = parse_state(encode_fixture(v, circuit).file, false, status);
        EXPECT_EQ(status, srs_damaged);
        EXPECT_EQ(read.description, "desc");
        EXPECT_TRUE(read.schematic.components.empty());
        EXPECT_TRUE(read.schematic.wires.empty());
    }
}

// Patches the i64 component count of a circuit without components.
ByteString with_component_count(uint8_t v, int64_t count) {
    FixtureCircuit circuit = sample_circuit(v);
    circuit.components.clear();
    EncodedFixture encoded = encode_fixture(v, circuit);
    ByteString payload = encoded.payload;
    // With no components the section is just its count, so the count is the eight bytes before
    // components_end. Overwriting them in place leaves the other offsets as they were.
    int64_t at = static_cast<int64_t>(encoded.components_end) - 8;
    ByteString patched{};
    add_i64(patched, count);
    std::copy(patched.begin(), patched.end(), payload.begin() + at);
    return file_of(v, payload);
}

TEST(VersionReader, CountOfZeroOrBelowReadsNoRecords) {
    // The lowest i64 has no positive counterpart, so a reader that negates the count would trip
    // over it.
    for (int64_t count : {int64_t{0}, int64_t{-5}, std::numeric_limits<int64_t>::min()}) {
        for (uint8_t v = 0; v <= LAST_VERSION; ++v) {
            SCOPED_TRACE("count " + std::to_string(count) + ", version " + std::to_string(v));
            SchematicReadStatus status = srs_damaged;
            SchematicState read = parse_state(with_component_count(v, count), false, status);
            EXPECT_EQ(status, srs_whole);
            EXPECT_TRUE(read.schematic.components.empty());
            // The wires follow directly after the count; finding them shows that the reader moved
            // past those eight bytes and no further.
            EXPECT_EQ(read.schematic.wires.size(), sample_circuit(v).wires.size());
        }
    }
}

// A count beyond the bytes left fails before anything is reserved for it.
TEST(VersionReader, HugeCountIsDamageNotAnAllocation) {
    for (uint8_t v = 0; v <= LAST_VERSION; ++v) {
        SCOPED_TRACE("version " + std::to_string(v));
        SchematicReadStatus status = srs_whole;
        SchematicState read = parse_state(with_component_count(v, std::numeric_limits<int64_t>::max()), false, status);
        EXPECT_EQ(status, srs_damaged);
        EXPECT_EQ(read.description, "desc");
        EXPECT_TRUE(read.schematic.components.empty());
    }
}

TEST(VersionReader, VersionTwoDrawsAFreshIdOnEveryRead) {
    // Both reads use the same bytes, so a difference in the id can come only from the reader.
    ByteString file = encode_fixture(2, sample_circuit(2)).file;
    SchematicState first = parse_state(file, false);
    SchematicState second = parse_state(file, false);
    EXPECT_NE(first.custom_id, second.custom_id);
    EXPECT_EQ(first.schematic, second.schematic);
}

// Versions 0 and 1 store the file uncompressed: a text count beyond the file
// is damage, not a request for that many bytes.
TEST(VersionReader, LongCountsOfUncompressedVersionsAreChecked) {
    for (uint8_t v : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE("version " + std::to_string(v));
        FixtureCircuit circuit = sample_circuit(v);
        EncodedFixture encoded = encode_fixture(v, circuit);
        // The description's i64 count follows the dependency list.
        size_t description_at = 0;
        for (const FieldEnd& end : encoded.header_ends) {
            if (end.field == ff_dependencies) description_at = end.end;
        }
        ByteString payload = encoded.payload;
        // Little-endian, these bytes are the largest i64, so the count is positive and not taken
        // for an empty text.
        for (int i = 0; i < 8; ++i) payload[description_at + i] = i == 7 ? 0x7F : 0xFF;
        SchematicState read = parse_state(file_of(v, payload), false);
        EXPECT_EQ(read.dependencies, circuit.header.dependencies);
        EXPECT_EQ(read.description, "");
    }
}

TEST(VersionReader, LayoutsCoverEveryReadableVersion) {
    for (uint8_t v = 0; v <= LAST_VERSION; ++v) EXPECT_EQ(file_layout(v).version, v);
    EXPECT_THROW(file_layout(16), InternalError);
}

}  // namespace
}  // namespace korvella
