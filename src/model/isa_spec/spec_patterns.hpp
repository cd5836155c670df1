// spec_patterns: the optional [patterns] section. A pattern is a named,
// parametrised piece of instruction definition; its body is kept as text cut
// at its parameter references and read only when an operand invokes it.
#pragma once

#include <string>
#include <vector>

#include "model/isa_spec/isa_read.hpp"
#include "model/isa_spec/isa_types.hpp"
#include "model/isa_spec/parse.hpp"

namespace korvella {

// Reads the section when "[patterns]" follows; ends at the next section's "[".
IsaRead<> read_patterns_section(StreamSlice& s, IsaSpec& spec);
// From the line after the definition line up to a line that begins with
// "pattern" or "["; "{name}" of a parameter cuts the text.
IsaRead<ParametrizedPattern> read_pattern_body(StreamSlice& s, const std::vector<std::string>& parameters);

}  // namespace korvella
