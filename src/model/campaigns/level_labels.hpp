// level_labels: the reader of a level folder's "label.txt", one table from pin
// labels as written on the level's components to the texts shown for them.
// Never raises: a malformed file is logged and the labels stay as they were.
#pragma once

#include <string>
#include <string_view>

#include "model/core/level_types.hpp"

namespace korvella {

void parse_level_localized_labels(Level& level, const std::string& name, std::string_view text);

}  // namespace korvella
