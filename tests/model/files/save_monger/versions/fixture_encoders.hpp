// fixture_encoders: writers of schematic files of every version, 0 to 15, for
// tests only. They follow the layout tables of each version on their own and
// share nothing with the readers, so a slip in either shows up as a mismatch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/core/geometry.hpp"
#include "model/files/save_monger/schematic_state.hpp"

namespace korvella::fixtures {

struct FixtureHeader {
    int64_t custom_id = 0;
    uint32_t hub_id = 0;
    int64_t gate = 0;  // versions 0 and 1 keep the low 32 bits
    int64_t delay = 0;
    bool menu_visible = false;
    uint64_t clock_speed = 0;  // versions 0 to 6 keep the low 32 bits
    std::vector<int64_t> dependencies{};
    std::string description{};
    uint8_t sync_state = 0;
    ByteString reserved_bytes{};
    std::string hub_description{};
    Design design{};
};

struct FixtureLink {
    int64_t permanent_id = 0;
    int64_t inner_id = 0;
    std::string name{};
    int64_t offset = 0;
    int64_t word_size = 0;
};

// Every field any version stores; each encoder writes the ones its version has.
struct FixtureComponent {
    uint16_t kind = 0;
    Point position{};
    Point custom_offset{};  // versions 2 to 6, com_custom only
    uint8_t rotation = 0;
    int64_t permanent_id = 0;     // version 0 keeps the low 32 bits
    std::string label{};          // the one text of versions 0 to 14; version 15's user_label
    std::string custom_string{};  // version 15 only
    std::vector<uint64_t> settings{};
    int64_t buffer_size = 0;
    int16_t ui_order = 0;
    int64_t word_size = 0;
    bool is_immutable = false;
    int64_t cost_gate = -1;
    int64_t cost_delay = 0;
    bool is_little_endian = false;
    uint8_t init_data = 0;
    std::vector<FixtureLink> links{};
    std::vector<std::pair<std::string, std::string>> programs{};
    int64_t custom_id = 0;
    std::vector<std::pair<int64_t, int64_t>> explicit_word_sizes{};
};

struct FixtureWire {
    uint8_t color = 0;
    std::string comment{};
    std::vector<Point> points{};  // the route, start first; one point is a deleted wire
    bool is_teleport = false;     // points are start and finish, stored without a route
};

struct FixtureCircuit {
    FixtureHeader header{};
    std::vector<FixtureComponent> components{};
    std::vector<FixtureWire> wires{};
};

enum FixtureField : uint8_t {
    ff_custom_id,
    ff_hub_id,
    ff_gate,
    ff_delay,
    ff_menu_visible,
    ff_clock_speed,
    ff_dependencies,
    ff_description,
    ff_sync_state,
    ff_reserved_bytes,
    ff_hub_description,
};

// Where a stored header field ends in the payload.
struct FieldEnd {
    FixtureField field = ff_custom_id;
    size_t end = 0;
};

struct EncodedFixture {
    ByteString file{};
    ByteString payload{};  // the file after its version byte, uncompressed
    std::vector<FieldEnd> header_ends{};
    bool has_design = false;
    size_t design_start = 0;
    size_t components_end = 0;  // after the last component record
};

EncodedFixture encode_fixture(uint8_t version, const FixtureCircuit& circuit);
// The version byte, then the payload (compressed from version 2 on).
ByteString file_of(uint8_t version, const ByteString& payload);

// A circuit that touches every field and rule of the given version.
FixtureCircuit sample_circuit(uint8_t version);

}  // namespace korvella::fixtures
