/*
 * Stacks the top-level nodes downwards from the anchor, drawing each through build_menu_entry with
 * its index path. The path holds one index at a time here, pushed before the entry is drawn and
 * popped after it.
 */
#include "presenter/screens/board/component_picker/deep_tree.hpp"

#include "presenter/screens/board/component_picker/common.hpp"

namespace korvella::deep_tree {

void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, Vector2 anchor, Vector2 screen_size,
           double scale, const ViewModel& camera) {
    const MenuFrame frame{screen_size, scale, &camera};
    const std::vector<ComponentMenuNodeRef> roots = presenter_ctx.board.component_menu.menu.roots;
    const float row_height = (SPACING.y + ITEM_SIZE.y) * static_cast<float>(scale);
    Vector2 pos = anchor;
    std::vector<size_t> path{};
    for (size_t i = 0; i < roots.size(); ++i) {
        path.push_back(i);
        const ComponentMenuNode& root = *roots[i];
        if (root.kind == ComponentMenuNodeKind::folder) {
            // Just y is taken from the returned position: x must stay at the anchor, or the next
            // row would start where this folder's contents ended.
            pos.y = build_menu_entry(frk_deep_top, path, "", root, model_ctx, presenter_ctx, pos, frame).y;
        } else {
            // A top-level component (a tree of another shape) takes a row of its own.
            build_menu_entry(frk_deep_nested, path, "", root, model_ctx, presenter_ctx, pos, frame);
            pos.y += row_height;
        }
        path.pop_back();
    }
}

}  // namespace korvella::deep_tree
