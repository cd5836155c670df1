// bodies_standin: STAND-IN until the bottom panel's bodies land: the level-defined UI panels. The entry point
// the frame calls, with the least body: the collapse toggle; no page is ever chosen. Replace it with the real
// panel's header as it comes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/core/level_types.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/context/presenter_context.hpp"

namespace korvella {

// The page buttons a level-defined page offers: the page shown and where previous and next lead.
struct PageNavigation {
    int64_t page = 0;
    std::optional<int64_t> previous{};
    std::optional<int64_t> next{};
    bool operator==(const PageNavigation&) const = default;
};

enum class UiPanelForm : uint8_t { level_ui, solution_pages };

std::optional<int64_t> build_ui_panel(UiPanelForm form, bool& collapsed, LevelUiSourceEditor& editor,
                                      ModelContext& model_ctx, const PageNavigation& navigation,
                                      const std::vector<UiElement>& elements, double H, ImVec2 D, double s);

}  // namespace korvella
