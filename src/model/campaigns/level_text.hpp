// level_text: the reader of a level folder's description file "meta.txt", a
// sequence of key = value entries (title, kind, limits, unlocks, budgets,
// dialogues, switches) that fill a Level. Never raises: problems are logged and
// the level keeps what could be read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/core/level_types.hpp"
#include "model/isa_spec/parse.hpp"

namespace korvella {

// name is the level folder's path, used in log lines only.
void parse_level_text(Level& level, const std::string& name, std::string_view text);

// A dialogue list at the stream's position; ParseError for a malformed list.
std::vector<DialogueEntry> get_dialogue(StreamSlice& s, const std::string& name);

}  // namespace korvella
