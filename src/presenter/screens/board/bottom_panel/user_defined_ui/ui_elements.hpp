// ui_elements: build_ui draws one list of level-defined elements (a level's own UI, or one hint or solution
// page) into the current window: every element that is not hidden, in list order, inside an id scope of its
// list index, placed by its own position so no element depends on another. Texts and images are drawn here,
// the disassembly kinds by ui_disassembly_texts and the grids by ui_tables. The hint and solution pages first
// draw their page buttons (and, in developer mode, the buttons that add and delete pages) and answer the page
// asked for. Keeps nothing between frames. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/core/level_types.hpp"
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_frame.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// The page buttons a level-defined page offers: the page shown and where previous and next lead.
struct PageNavigation {
    int64_t page = 0;
    std::optional<int64_t> previous{};
    std::optional<int64_t> next{};
    bool operator==(const PageNavigation&) const = default;
};

// The page asked for (solution pages only), or none. A page added or deleted refills an open editor from the
// file of the page that is shown next, so the editor never writes one page's text over another's.
std::optional<int64_t> build_ui(UiPanelForm form, const ModelContext& model_ctx, const PageNavigation& navigation,
                                const std::vector<UiElement>& elements, LevelUiSourceEditor& editor, double H, ImVec2 D,
                                double s);

// The loaded level's hint pages; 0 for a level the campaign lacks.
int64_t loaded_hint_page_count();
// The folder image tags in the page's texts are relative to: the editor's, else the loaded level's.
std::string ui_folder(const LevelUiSourceEditor& editor);

void build_ui_text(const UiFrame& frame, const UiText& text);
// The picture below the loaded level's folder; nothing when there is no such file or it cannot be loaded.
void build_ui_image(const UiFrame& frame, const UiImage& image);

}  // namespace korvella
