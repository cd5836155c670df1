// spec_settings: the optional [settings] section at the top of an instruction-set text
// (name, variant, byte order, comment markers of the assembly programs) and
// the built-in field types that every instruction set has.
#pragma once

#include "model/isa_spec/isa_read.hpp"
#include "model/isa_spec/isa_types.hpp"
#include "model/isa_spec/parse.hpp"

namespace korvella {

// Reads the section when "[settings]" follows; otherwise consumes nothing.
IsaRead<> read_settings_section(StreamSlice& s, IsaSpec& spec);
// "label", "immediate" and the nameless sized immediates: 130 entries.
void add_builtin_field_types(FieldTypes& field_types);

}  // namespace korvella
