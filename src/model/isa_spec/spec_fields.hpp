// spec_fields: the optional [fields] section, the instruction set's own field types.
// Each type is a name and a list of named values with bit patterns of one
// common width; the types take the user field kinds in their order.
#pragma once

#include "model/isa_spec/isa_read.hpp"
#include "model/isa_spec/isa_types.hpp"
#include "model/isa_spec/parse.hpp"

namespace korvella {

// Reads the section when "[fields]" follows; ends at the next section's "[".
IsaRead<> read_fields_section(StreamSlice& s, IsaSpec& spec);

}  // namespace korvella
