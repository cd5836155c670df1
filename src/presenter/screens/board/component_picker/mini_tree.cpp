/*
 * Draws the entries of the top-level folder as one row, passing the position returned by each
 * entry to the next. A top-level component joins the same row, so a root list of mixed shape is
 * still drawn in order.
 */
#include "presenter/screens/board/component_picker/mini_tree.hpp"

#include "presenter/screens/board/component_picker/common.hpp"

namespace korvella::mini_tree {

void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, Vector2 anchor, Vector2 screen_size,
           double scale, const ViewModel& camera) {
    const MenuFrame frame{screen_size, scale, &camera};
    const std::vector<ComponentMenuNodeRef> roots = presenter_ctx.board.component_menu.menu.roots;
    Vector2 pos = anchor;
    std::vector<size_t> path{};
    for (size_t r = 0; r < roots.size(); ++r) {
        path.push_back(r);
        const ComponentMenuNode& root = *roots[r];
        if (root.kind == ComponentMenuNodeKind::folder) {
            // The folder's own tile is not drawn: its entries are the row.
            const std::vector<ComponentMenuNodeRef> children = get_nodes(root);
            for (size_t j = 0; j < children.size(); ++j) {
                // The undrawn folder's index stays in front, since paths count from the roots: the
                // third entry of the first folder is {0, 2}. Without it, hover and open paths
                // would point at other nodes.
                path.push_back(j);
                pos = build_menu_entry(frk_mini, path, "", *children[j], model_ctx, presenter_ctx, pos, frame);
                path.pop_back();
            }
        } else {
            pos = build_menu_entry(frk_mini, path, "", root, model_ctx, presenter_ctx, pos, frame);
        }
        path.pop_back();
    }
}

}  // namespace korvella::mini_tree
