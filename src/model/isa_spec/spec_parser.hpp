// spec_parser: reads a whole instruction-set text: the optional
// [settings], [fields] and [patterns] sections and the required
// [instructions] section, into an instruction set or one error with its line. Tokens for
// the instruction-set editor's colouring and decoders for the disassembler are made on
// request. Runs on the build worker; keeps nothing between calls.
#pragma once

#include <string_view>

#include "model/isa_spec/isa_read.hpp"
#include "model/isa_spec/isa_types.hpp"
#include "model/isa_spec/parse.hpp"

namespace korvella {

// An empty error message means success.
SpecParseResult parse_isa_spec(std::string_view source, bool generate_decoders, bool record_tokens);
// Reads from the stream's position to its end; the stream stays where reading
// stopped, for the error's line.
IsaRead<SpecParseResult> parse_isa_spec_inner(StreamSlice& s, bool generate_decoders, bool record_tokens);

}  // namespace korvella
