/*
 * Writes a described circuit in the byte layout of any schematic version from 0 to 15, as input
 * for tests of the readers. encode_fixture appends the header, the design if there is one, the
 * counted components and the counted wires to one buffer, and file_of then adds the version byte
 * and, from version 2, compression. The order of the writes is the format itself, so moving a line
 * changes the files. sample_circuit supplies a circuit whose parts each exercise some of the
 * version differences.
 */
#include "model/files/save_monger/versions/fixture_encoders.hpp"

#include <algorithm>
#include <stdexcept>

#include "model/core/serialize.hpp"
#include "model/files/save_monger/snappy_block.hpp"

namespace korvella::fixtures {

namespace {

// The kinds that change a record's shape: 78 adds custom fields at its end, and in version 8 only
// 50 carries programs.
constexpr uint16_t KIND_CUSTOM = 78;
constexpr uint16_t KIND_REGISTER_WORD_CONFIG = 50;

// The payload so far and the offset at which each marked header field ends. Offsets count from the
// start of the payload, so they leave out the version byte.
struct Out {
    ByteString bytes{};
    std::vector<FieldEnd> ends{};
};

// Must directly follow the write of its field, since it records the current size. In version 5 the
// custom id ends at 8, the hub id at 12 and the gate at 20. Filler for dropped fields is not
// marked.
void mark(Out& out, FixtureField field) { out.ends.push_back({field, out.bytes.size()}); }

// The string form of versions 0 and 1: a 64-bit length, then the bytes without a terminator.
// "carry" takes 8 + 5 = 13 bytes.
void add_long_string(ByteString& out, const std::string& text) {
    add_i64(out, static_cast<int64_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

void add_long_int_list(ByteString& out, const std::vector<int64_t>& list) {
    add_i64(out, static_cast<int64_t>(list.size()));
    for (int64_t value : list) add_i64(out, value);
}

// Version 0 keeps one signed byte per coordinate, so fixture points must lie within -128 to 127 or
// they wrap.
void add_byte_point(ByteString& out, Point point) {
    add_i8(out, static_cast<int8_t>(point.x));
    add_i8(out, static_cast<int8_t>(point.y));
}

// The kinds whose version 7 records carry programs and links. Records of other kinds have neither,
// not even a zero count.
bool is_version_7_set(uint16_t kind) {
    return kind == 50 || kind == 82 || kind == 83 || kind == 88 || kind == 90 || kind == 91;
}

// Header of versions 0 to 4; dropped fields hold junk so a misread shows.
void add_header_0_to_4(Out& o, uint8_t v, const FixtureHeader& h) {
    // The comma keeps the write and its mark under one condition. As two statements, the mark
    // would also run for version 2, which has no id here.
    if (v != 2) add_i64(o.bytes, h.custom_id), mark(o, ff_custom_id);
    if (v == 4) add_u32(o.bytes, h.hub_id), mark(o, ff_hub_id);
    // Gate and delay are 32 bits wide up to version 1 and 64 bits from version 2, which shifts
    // each later field by 8 bytes.
    if (v <= 1) {
        add_u32(o.bytes, static_cast<uint32_t>(h.gate)), mark(o, ff_gate);
        add_u32(o.bytes, static_cast<uint32_t>(h.delay)), mark(o, ff_delay);
    } else {
        add_i64(o.bytes, h.gate), mark(o, ff_gate);
        add_i64(o.bytes, h.delay), mark(o, ff_delay);
    }
    add_bool(o.bytes, h.menu_visible), mark(o, ff_menu_visible);
    add_u32(o.bytes, static_cast<uint32_t>(h.clock_speed)), mark(o, ff_clock_speed);
    if (v <= 1) add_u8(o.bytes, 0x5A);
    v <= 1 ? add_long_int_list(o.bytes, h.dependencies) : add_seq_int(o.bytes, h.dependencies);
    mark(o, ff_dependencies);
    v <= 1 ? add_long_string(o.bytes, h.description) : add_string(o.bytes, h.description);
    mark(o, ff_description);
    if (v == 1) add_bool(o.bytes, true);
    if (v >= 1) add_point(o.bytes, {7, -7});
    if (v >= 3) add_u8(o.bytes, h.sync_state), mark(o, ff_sync_state);
    if (v >= 1) add_bool(o.bytes, true);
    if (v == 2) add_seq_u8(o.bytes, {1, 2, 3});
    if (v == 3) add_bool(o.bytes, true);
    if (v == 4) add_u16(o.bytes, 0xBEEF);
    if (v >= 2) add_seq_u8(o.bytes, h.reserved_bytes), mark(o, ff_reserved_bytes);
}

// Header of versions 5 to 15.
void add_header_5_to_15(Out& o, uint8_t v, const FixtureHeader& h) {
    add_i64(o.bytes, h.custom_id), mark(o, ff_custom_id);
    add_u32(o.bytes, h.hub_id), mark(o, ff_hub_id);
    add_i64(o.bytes, h.gate), mark(o, ff_gate);
    add_i64(o.bytes, h.delay), mark(o, ff_delay);
    add_bool(o.bytes, h.menu_visible), mark(o, ff_menu_visible);
    // The clock speed grows from 32 to 64 bits with version 7.
    v <= 6 ? add_u32(o.bytes, static_cast<uint32_t>(h.clock_speed)) : add_u64(o.bytes, h.clock_speed);
    mark(o, ff_clock_speed);
    add_seq_int(o.bytes, h.dependencies), mark(o, ff_dependencies);
    add_string(o.bytes, h.description), mark(o, ff_description);
    if (v <= 11) add_point(o.bytes, {-9, 9});
    add_u8(o.bytes, h.sync_state), mark(o, ff_sync_state);
    if (v <= 6) add_bool(o.bytes, true);
    add_u16(o.bytes, v == 15 ? 0 : 0x1234);
    add_seq_u8(o.bytes, h.reserved_bytes), mark(o, ff_reserved_bytes);
    // The last header field; from version 13 the design may follow it directly.
    add_string(o.bytes, h.hub_description), mark(o, ff_hub_description);
}

void add_design_bytes(ByteString& out, const Design& design) {
    for (const auto& row : design) {
        // Packs two cells into a byte by their upper four bits, the even column first: 0xAB and
        // 0xCD give 0xAC. The lower bits are lost, so a reader can't give them back. A row of 32
        // columns takes 16 bytes.
        for (size_t c = 0; c < 16; ++c) add_u8(out, static_cast<uint8_t>((row[2 * c] & 0xF0) | (row[2 * c + 1] >> 4)));
    }
}

void add_links(ByteString& out, uint8_t v, const std::vector<FixtureLink>& links) {
    add_u16(out, static_cast<uint16_t>(links.size()));
    for (const FixtureLink& link : links) {
        add_i64(out, link.permanent_id);
        add_i64(out, link.inner_id);
        add_string(out, link.name);
        // Offsets come with version 10 and word sizes with version 11, so a link of version 7 to 9
        // ends at its name.
        if (v >= 10) add_i64(out, link.offset);
        if (v >= 11) add_i64(out, link.word_size);
    }
}

// A list of pairs and not a map, so that a fixture can write the same key twice.
void add_programs(ByteString& out, const std::vector<std::pair<std::string, std::string>>& programs) {
    add_u16(out, static_cast<uint16_t>(programs.size()));
    for (const auto& [key, value] : programs) {
        add_string(out, key);
        add_string(out, value);
    }
}

void add_explicit_word_sizes(ByteString& out, const FixtureComponent& c) {
    add_u16(out, static_cast<uint16_t>(c.explicit_word_sizes.size()));
    for (const auto& [inner, size] : c.explicit_word_sizes) {
        add_i64(out, inner);
        add_i64(out, size);
    }
}

void add_settings(ByteString& out, const std::vector<uint64_t>& settings) {
    add_u16(out, static_cast<uint16_t>(settings.size()));
    for (uint64_t setting : settings) add_u64(out, setting);
}

void add_component_0_to_4(ByteString& out, uint8_t v, const FixtureComponent& c) {
    add_u16(out, c.kind);
    v == 0 ? add_byte_point(out, c.position) : add_point(out, c.position);
    add_u8(out, c.rotation);
    v == 0 ? add_u32(out, static_cast<uint32_t>(c.permanent_id)) : add_i64(out, c.permanent_id);
    v <= 1 ? add_long_string(out, c.label) : add_string(out, c.label);
    if (v >= 2) add_u64(out, 111), add_u64(out, 222);
    // Records of other kinds end here. The fields below exist for custom components only.
    if (c.kind != KIND_CUSTOM) return;
    add_i64(out, c.custom_id);
    if (v >= 2) add_point(out, c.custom_offset);
}

void add_component_5_to_9(ByteString& out, uint8_t v, const FixtureComponent& c) {
    add_u16(out, c.kind);
    add_point(out, c.position);
    add_u8(out, c.rotation);
    add_i64(out, c.permanent_id);
    add_string(out, c.label);
    // Versions 5 and 6 still have the older, shorter record: two filler words, a 16-bit filler in
    // version 6, and no settings, links or programs.
    if (v <= 6) {
        add_u64(out, 333), add_u64(out, 444);
        if (v == 6) add_i16(out, -321);
        if (c.kind == KIND_CUSTOM) add_i64(out, c.custom_id), add_point(out, c.custom_offset);
        return;
    }
    add_settings(out, c.settings);
    add_i64(out, 555);
    add_i16(out, c.ui_order);
    add_i64(out, c.word_size);
    // Version 7 writes programs before links, and only for its set of kinds. Versions 8 and 9
    // write links first for every kind, then programs, which version 8 limits to kind 50.
    if (v == 7) {
        add_i64(out, 666);
        if (is_version_7_set(c.kind)) add_programs(out, c.programs), add_links(out, v, c.links);
    } else {
        add_links(out, v, c.links);
        if (v == 9 || c.kind == KIND_REGISTER_WORD_CONFIG) add_programs(out, c.programs);
    }
    if (c.kind != KIND_CUSTOM) return;
    add_i64(out, c.custom_id);
    add_explicit_word_sizes(out, c);
    // Version 7 alone ends a custom record with these 2 + 8 + 8 = 18 bytes.
    if (v == 7) add_u16(out, 1), add_i64(out, 77), add_i64(out, 88);
}

void add_component_10_to_15(ByteString& out, uint8_t v, const FixtureComponent& c) {
    add_u16(out, c.kind);
    add_point(out, c.position);
    add_u8(out, c.rotation);
    add_i64(out, c.permanent_id);
    add_string(out, c.label);
    // Versions 11 and 15 both have a string at this place, but only that of version 15 carries
    // data. Versions 10 and 12 to 14 have none.
    if (v == 15) add_string(out, c.custom_string);
    if (v == 11) add_string(out, "dropped");
    add_settings(out, c.settings);
    // The word is present from version 10, but before version 12 it holds filler, so a reader that
    // took it for the buffer size would give 999.
    add_i64(out, v >= 12 ? c.buffer_size : 999);
    add_i16(out, c.ui_order);
    add_i64(out, c.word_size);
    if (v >= 12) add_bool(out, c.is_immutable);
    // The costs sit between the two flags and not at the end, so a reader that misses them goes
    // wrong in the middle of the record.
    if (v >= 14) add_i64(out, c.cost_gate), add_i64(out, c.cost_delay);
    if (v >= 12) add_bool(out, c.is_little_endian), add_u8(out, c.init_data);
    add_links(out, v, c.links);
    add_programs(out, c.programs);
    if (c.kind != KIND_CUSTOM) return;
    add_i64(out, c.custom_id);
    add_explicit_word_sizes(out, c);
}

// Turns a route into indices into DIRECTIONS, one fewer than its points; a single point gives
// none. Neighbouring points must differ by exactly one of those steps. A teleport jump such as (0,
// 0) to (3, 0) must therefore not get here.
std::vector<uint8_t> step_directions(const std::vector<Point>& points) {
    std::vector<uint8_t> directions{};
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        auto found = std::find(DIRECTIONS.begin(), DIRECTIONS.end(), points[i + 1] - points[i]);
        if (found == DIRECTIONS.end()) throw std::logic_error("fixture route takes a step off the grid");
        directions.push_back(static_cast<uint8_t>(found - DIRECTIONS.begin()));
    }
    return directions;
}

// Runs of one direction, at most `limit` steps each.
std::vector<std::pair<uint8_t, int>> runs_of(const std::vector<Point>& points, int limit) {
    std::vector<std::pair<uint8_t, int>> runs{};
    for (uint8_t direction : step_directions(points)) {
        // A full run is closed even if the direction goes on: 40 steps in direction 1 with limit
        // 31 give runs of 31 and 9.
        if (!runs.empty() && runs.back().first == direction && runs.back().second < limit) {
            ++runs.back().second;
        } else {
            runs.push_back({direction, 1});
        }
    }
    return runs;
}

// A deleted wire starts with 0x40; a path ends with 0xA0 (count 0, direction bits ignored).
void add_run_path(ByteString& out, const FixtureWire& wire) {
    add_point(out, wire.points.front());
    // Teleports leave before runs_of, which would throw on the jump. The marker has count 0 and is
    // followed by the end point in absolute coordinates.
    if (wire.is_teleport) {
        add_u8(out, 0x20);
        add_point(out, wire.points.back());
        return;
    }
    if (wire.points.size() == 1) return add_u8(out, 0x40);
    // Three bits of direction above five bits of count, hence the limit of 31: a longer run would
    // spill into the direction. Direction 1 with 31 steps gives 0x3F, and direction 6 with 3 steps
    // gives 0xC3.
    for (auto [direction, count] : runs_of(wire.points, 31)) add_u8(out, static_cast<uint8_t>(direction << 5 | count));
    add_u8(out, 0xA0);
}

// Version 15 ends a path with 0; older files may set the direction bits of the end word.
void add_segment_path(ByteString& out, uint8_t v, const FixtureWire& wire) {
    add_point(out, wire.points.front());
    // Here the count has 13 bits, so 40 steps in direction 1 fit in one word, 0x2028. This form
    // has no marker for teleports.
    for (auto [direction, count] : runs_of(wire.points, 0x1FFF))
        add_u16(out, static_cast<uint16_t>(direction << 13 | count));
    // A wire of one point gets the zero word straight after its start. In versions 13 and 14 other
    // paths end with 0xE000, which is direction 7 with count 0.
    add_u16(out, wire.points.size() == 1 || v == 15 ? 0x0000 : 0xE000);
}

void add_wire(ByteString& out, uint8_t v, const FixtureWire& w) {
    if (v == 0) add_u32(out, 0xDDDDDDDD);
    if (v == 1) add_i64(out, -1);
    if (v <= 6) add_u8(out, 0xEE);
    add_u8(out, w.color);
    v <= 1 ? add_long_string(out, w.comment) : add_string(out, w.comment);
    // Version 0 lists each point, so neither teleports nor single points need a marker. The four
    // points of "w1" take 8 + 4 * 2 = 16 bytes.
    if (v == 0) {
        add_i64(out, static_cast<int64_t>(w.points.size()));
        for (Point point : w.points) add_byte_point(out, point);
    } else if (v <= 12) {
        add_run_path(out, w);
    } else {
        add_segment_path(out, v, w);
    }
}

void add_component(ByteString& out, uint8_t v, const FixtureComponent& c) {
    if (v <= 4) return add_component_0_to_4(out, v, c);
    if (v <= 9) return add_component_5_to_9(out, v, c);
    add_component_10_to_15(out, v, c);
}

}  // namespace

// Doesn't look at the payload, so damaged ones can be wrapped as well. The version byte stays
// outside the compressed block, and versions 0 and 1 are stored as they are.
ByteString file_of(uint8_t version, const ByteString& payload) {
    ByteString file{version};
    ByteString body = version <= 1 ? payload : compress(payload);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

EncodedFixture encode_fixture(uint8_t version, const FixtureCircuit& circuit) {
    Out out{};
    version <= 4 ? add_header_0_to_4(out, version, circuit.header) : add_header_5_to_15(out, version, circuit.header);
    EncodedFixture encoded{};
    encoded.has_design = version >= 13 && circuit.header.custom_id != 0;
    // Set whether or not a design follows. Without one, this is where the component count starts.
    encoded.design_start = out.bytes.size();
    if (encoded.has_design) add_design_bytes(out.bytes, circuit.header.design);
    add_i64(out.bytes, static_cast<int64_t>(circuit.components.size()));
    for (const FixtureComponent& component : circuit.components) add_component(out.bytes, version, component);
    // Taken before the wire count is written, so that count starts exactly here.
    encoded.components_end = out.bytes.size();
    add_i64(out.bytes, static_cast<int64_t>(circuit.wires.size()));
    for (const FixtureWire& wire : circuit.wires) add_wire(out.bytes, version, wire);
    encoded.payload = out.bytes;
    encoded.header_ends = out.ends;
    encoded.file = file_of(version, out.bytes);
    return encoded;
}

// Builds nearly the same circuit for every version; fields that a version lacks are simply not
// written by the encoder. The version decides only on the odd kind and on the teleport wire.
FixtureCircuit sample_circuit(uint8_t version) {
    FixtureCircuit circuit{};
    FixtureHeader& h = circuit.header;
    h = {0x0123456789ABCDEF, 77, 4294967295, 34, false, 5000, {0xABC, 0xDEF}, "desc", 2, {9, 8}, "hub", {}};
    for (int r = 0; r < DESIGN_SIDE; ++r) {
        // Varied values with lower bits set, so that the packing shows: the first two cells are
        // 0x00 and 0x25, which are stored as 0x02.
        for (int c = 0; c < DESIGN_SIDE; ++c) h.design[r][c] = static_cast<uint8_t>((r * 32 + c) * 37);
    }
    auto& cs = circuit.components;
    // The permanent id is the largest that the 32-bit field of version 0 can hold.
    cs.push_back({.kind = 4,
                  .position = {1, 2},
                  .rotation = 1,
                  .permanent_id = 0xFFFFFFFF,
                  .label = "carry",
                  .custom_string = "cs",
                  .ui_order = 3,
                  .word_size = 1});
    cs.push_back({.kind = 46, .position = {-3, 5}, .permanent_id = 2, .label = "7", .settings = {9}});
    // Inner id 5 appears twice, with 8 and with 32, so a reader has to settle on what a repeated
    // id means.
    cs.push_back({.kind = 78,
                  .position = {10, 4},
                  .custom_offset = {2, 3},
                  .rotation = 2,
                  .permanent_id = 3,
                  .label = "cpu",
                  .custom_id = 0xABC,
                  .explicit_word_sizes = {{5, 8}, {6, 16}, {5, 32}}});
    cs.push_back({.kind = 118,
                  .position = {20, 20},
                  .permanent_id = 4,
                  .settings = {5},
                  .buffer_size = 512,
                  .ui_order = -1,
                  .word_size = 16,
                  .is_immutable = true,
                  .cost_gate = 3,
                  .cost_delay = 0,
                  .is_little_endian = true,
                  .init_data = 3});
    cs.push_back({.kind = 91, .permanent_id = 5});
    // Key "a" comes twice with different values. The links on the next line go to the component
    // pushed last, so the two lines must stay together.
    cs.push_back({.kind = 50, .permanent_id = 6, .programs = {{"a", "x"}, {"a", "y"}, {"b", "z"}}});
    cs.back().links = {{7, 8, "mem", 16, 32}};
    // Kind 87 is not in the version 7 set, so its program is written only from version 9.
    cs.push_back({.kind = 87, .permanent_id = 7, .label = "stop", .programs = {{"p", "q"}}});
    cs.push_back({.kind = 0, .permanent_id = 8, .label = "gone"});
    cs.push_back({.kind = 88, .permanent_id = 9, .programs = {{"k", "v"}}});
    cs.back().links = {{1, 2, "d", 0, 0}};
    cs.push_back({.kind = 42, .permanent_id = 10, .settings = {1, 2}, .cost_gate = -5, .cost_delay = 7});
    cs.push_back({.kind = 83, .permanent_id = 11, .cost_gate = 0, .cost_delay = -1});
    cs.back().links = {{11, 12, "pm", 4, 8}};
    cs.push_back({.kind = 79, .permanent_id = 12});
    cs.push_back({.kind = 41, .permanent_id = 14, .settings = {1, 2, 3}});
    if (version >= 7) cs.push_back({.kind = 200, .permanent_id = 13, .label = "odd"});

    // 40 steps one way need two runs under the limit of 31, and the 3 steps after them check that
    // a change of direction starts a new run.
    std::vector<Point> long_route{{-2, -2}};
    for (int i = 0; i < 40; ++i) long_route.push_back(long_route.back() + DIRECTIONS[1]);
    for (int i = 0; i < 3; ++i) long_route.push_back(long_route.back() + DIRECTIONS[6]);
    circuit.wires.push_back({3, "w1", {{0, 0}, {1, 0}, {2, 0}, {2, 1}}, false});
    // Left out from version 13, where add_segment_path would pass the jump to step_directions and
    // throw.
    if (version <= 12) circuit.wires.push_back({4, "jump", {{0, 0}, {3, 0}}, true});
    // A single point is the fixture's form of a deleted wire.
    circuit.wires.push_back({5, "", {{5, 5}}, false});
    circuit.wires.push_back({7, "long", long_route, false});
    return circuit;
}

}  // namespace korvella::fixtures
