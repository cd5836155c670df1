// pattern_text: the text of a pattern body with an invocation's arguments put
// in place of its parameter references, ready to be read as an instruction.
#pragma once

#include <string>
#include <vector>

#include "model/isa_spec/isa_types.hpp"

namespace korvella {

// Pieces and arguments are joined as they are; arguments are not searched again.
std::string resolve(const ParametrizedPattern& pattern, const std::vector<std::string>& args);

}  // namespace korvella
