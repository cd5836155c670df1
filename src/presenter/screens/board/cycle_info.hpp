// cycle_info: the status strip below the menu bar at the top left of the board screen: the current cycle, the
// measured simulation speed, the current test and the sandbox or architecture mode, one row each when it
// applies. Display only. It also says where the toolbar starts, right of the strip's column. Main thread, inside
// the board screen's root window.
#pragma once

#include <string>
#include <vector>

#include "model/core/translations.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella::cycle_info {

inline constexpr float STRIP_WIDTH = 250.0f;
inline constexpr float STRIP_LEFT = 15.0f;

inline const TranslatableText TEXT_CYCLE{3133739906291838542, "Cycle"};
inline const TranslatableText TEXT_SIM_SPEED{3133774564675939961, "Sim speed"};
inline const TranslatableText TEXT_TEST{3133799534264629442, "Test"};
inline const TranslatableText TEXT_SANDBOX_MODE{3133753456282160464, "Sandbox mode"};
inline const TranslatableText TEXT_LEVEL_TYPE{3133718403698792036, "Level type"};
inline constexpr const char* ARCHITECTURE_VALUE = "Arch";

struct StatusRow {
    std::string label{};
    std::string value{};
    bool operator==(const StatusRow&) const = default;
};

// The rows of the loaded level, in order; empty when the strip is not drawn (the mode row never shows alone).
std::vector<StatusRow> status_rows(const PresenterContext& presenter_ctx);

// Draws the strip; the toolbar's origin in the root window, (15 + 250 + 10)·s right of its left edge at the
// strip's top, whether or not the strip was drawn.
Vector2 build_cycle_info(PresenterContext& presenter_ctx, Vector2 screen_size, double scale);

}  // namespace korvella::cycle_info
