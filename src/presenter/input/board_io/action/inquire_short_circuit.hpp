// inquire_short_circuit: the pin that marks where a short circuit is. A release over it opens the manual at
// the page on short circuits; it shows no pressed state. Main thread only.
#pragma once

#include <optional>

#include "presenter/input/board_io/common.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

inline constexpr const char* SHORT_CIRCUIT_MANUAL_PAGE = "Circuits/Short circuit";

std::optional<UserAction> handle_inquire_short_circuit(const InquireShortCircuitAction& action,
                                                       PresenterContext& presenter_ctx, const BoardMouse& mouse);

}  // namespace korvella
