// field_check: the one fault of a variant record read under the wrong kind. The presenter's variant records
// keep a kind and plain fields; their checked getters call this when a field does not belong to the kind.
#pragma once

#include <string_view>

namespace korvella {

// InternalError: "field 'dynamic' is not accessible for type 'UpdateState' using 'kind = Stream'".
[[noreturn]] void fail_field_access(std::string_view field, std::string_view type, std::string_view discriminator,
                                    std::string_view value);

}  // namespace korvella
