// component_names: two small services for the presenter: the name a board
// component is shown under, and the value of a number or expression the player
// types, read with the instruction sets' expression language. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/board/game_state.hpp"

namespace korvella {

// A custom input's or output's label, a custom component's schematic name, a campaign map gate's level title
// or the catalogue name in the current language; "" at or past the end of the list or for a kind without a
// name. IndexError for a negative index.
std::string get_component_name(const ModelContext& model_ctx, int64_t component_id);

// The expression at the start of the text, with no operands and address 0; none when it cannot be read or
// evaluated (an arithmetic fault included). What follows the expression is not looked at.
std::optional<uint64_t> try_evaluate(std::string_view text);
uint64_t evaluate(std::string_view text);  // 0 where try_evaluate has none

}  // namespace korvella
