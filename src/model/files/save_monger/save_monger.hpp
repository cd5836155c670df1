// save_monger: the one way into and out of schematic file bytes. parse_state
// reads any version from 0 to 15 and never fails on damaged data; state_to_binary
// writes version 15. Neither touches the disk (see file_access).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/files/save_monger/schematic_state.hpp"

namespace korvella {

// How much of a file parse_state could use. Callers must not save a damaged or
// newer file's state over that file: it holds data the state lacks.
enum SchematicReadStatus : uint8_t {
    srs_whole = 0,          // every part asked for was read
    srs_empty = 1,          // no bytes: a missing or empty file
    srs_damaged = 2,        // decoding stopped early; the rest keeps defaults
    srs_newer_version = 3,  // a version above 15: nothing was read
};

// Reading: defaults where the file is damaged, then a clock speed of 0 becomes
// DEFAULT_CLOCK_SPEED and a custom id of 0 a random non-zero one.
SchematicState parse_state(const ByteString& data, bool header_only);
SchematicState parse_state(const ByteString& data, bool header_only, SchematicReadStatus& status);

// The custom ids that com_custom components place, each once, in order of first appearance.
std::vector<int64_t> custom_dependencies(const std::vector<Component>& components);

// Writing version 15. Leaves out com_none and retired kinds, a repeated non-zero
// permanent id and tombstone wires; throws RangeError for a text or list longer
// than its 16-bit count can hold.
ByteString state_to_binary(int64_t custom_id, const Schematic& schematic, const Design& design, int64_t gate,
                           int64_t delay, bool menu_visible, uint64_t clock_speed, const std::string& description,
                           uint32_t hub_id, const std::string& hub_description, SyncState sync_state,
                           const ByteString& reserved_bytes);
// The same for a state as read, every field kept.
ByteString state_to_binary(const SchematicState& state);
void add_component(ByteString& out, const Component& component);
void add_wire(ByteString& out, const Wire& wire);

std::string to_text(SchematicReadStatus status);

}  // namespace korvella
