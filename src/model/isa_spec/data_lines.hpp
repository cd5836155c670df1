// data_lines: the main pass's statements that place raw data, move the
// output forward and name addresses: data lines ("U16 0x1234"), quoted
// strings, "@" paddings and label declarations. Each handles the statement,
// or declines and leaves the stream where it was.
#pragma once

#include <string>

#include "model/isa_spec/asm_state.hpp"

namespace korvella {

bool handle_data_line(AssemblyState& state, SourceFile& file);
bool handle_string_line(AssemblyState& state, SourceFile& file);
bool handle_padding_line(AssemblyState& state, SourceFile& file);
// After the label's name; the stream stands on its ":".
void handle_label_line(AssemblyState& state, SourceFile& file, const std::string& name, bool is_pub);

}  // namespace korvella
