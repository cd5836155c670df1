// version_reader: reads a schematic file of any version from 0 to 15 into a
// SchematicState by walking that version's FileLayout. Fills the state field
// by field as it reads, so a failure leaves what was read before it; the
// component and wire lists are stored only when read whole.
// Throws IndexError, RangeError and CompressionError on damaged data;
// parse_state catches them.
#pragma once

#include <cstdint>
#include <vector>

#include "model/files/save_monger/schematic_state.hpp"
#include "model/files/save_monger/versions/file_layout.hpp"

namespace korvella {

// CUSTOM_OFFSET: the shift version 6 adds to a custom component's position.
inline constexpr Point CUSTOM_OFFSET{15, 15};

// Whole files; `data` includes the version byte.
void parse(const FileLayout& layout, const ByteString& data, bool header_only, SchematicState& result);

// Sections of the payload, read at `pos`.
std::vector<Component> get_components(const FileLayout& layout, const ByteString& payload, int64_t& pos);
Component get_component(const FileLayout& layout, const ByteString& payload, int64_t& pos);
std::vector<Wire> get_wires(const FileLayout& layout, const ByteString& payload, int64_t& pos);
Wire get_wire(const FileLayout& layout, const ByteString& payload, int64_t& pos);

}  // namespace korvella
