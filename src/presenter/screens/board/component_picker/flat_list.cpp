/*
 * Draws the top-level nodes one after another, each starting at the position the previous one
 * returned, and runs the tutorial hint of one level. The hint is a focus in the board's shared
 * dark_overlay_fade, marked with this list's owner number. Each frame the focus is updated first,
 * because the component tooltips and the hint text both depend on its state.
 */
#include "presenter/screens/board/component_picker/flat_list.hpp"

#include <algorithm>
#include <string>

#include "model/core/level_types.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/levels/queries/level_loading.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/component_picker/common.hpp"
#include "presenter/screens/board/component_picker/menu_fonts.hpp"
#include "presenter/state/animations.hpp"
#include "presenter/state/popups.hpp"

namespace korvella::flat_list {

namespace {

// The fade is shared with other owners, so a value alone is not enough: the source must match
// before this list hides it or adds its text.
bool owns_focus(const PresenterContext& presenter_ctx) {
    const std::optional<DarkOverlayFade>& focus = presenter_ctx.board.dark_overlay_fade;
    return focus.has_value() && focus->source == MENU_FOCUS_OWNER;
}

bool is_tutorial_level() { return is_level(bl_not_gate, loaded_level); }

void build_tutorial_tooltip(Vector2 pos, double scale) {
    const float s = static_cast<float>(scale);
    const ImVec2 pad = PADDING * s;
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, pad);
    igPushStyleVar_Float(ImGuiStyleVar_WindowRounding, 10.0f * s);
    push_menu_font(mf_regular, 1.2, scale);
    const std::string text = translate(TEXT_TUTORIAL);
    const ImVec2 tt = tooltip_size(scale);
    // The right edge ends one padding left of pos, and the tooltip is centred on the item's
    // height: an item 60 high and a tooltip 30 high put it 15 below pos.y.
    igSetNextWindowPos({pos.x - tt.x - pad.x, pos.y + 0.5f * (ITEM_SIZE.y * s - tt.y)}, 0, {0.0f, 0.0f});
    igBeginTooltip();
    // The font scale belongs to a window, so the tooltip needs its own push, popped again before
    // the tooltip ends.
    push_menu_font_scale(mf_regular, 1.2, scale);
    igText("%s", text.c_str());
    pop_menu_font_scale();
    igEndTooltip();
    igPopStyleVar(2);
    pop_menu_font();
}

}  // namespace

// Measures with the same font and factor as the drawn text, then adds the padding on both sides:
// at scale 1 a text of 200 by 20 gives 220 by 30.
ImVec2 tooltip_size(double scale) {
    const ImVec2 pad = PADDING * static_cast<float>(scale);
    push_menu_font(mf_regular, 1.2, scale);
    const std::string text = translate(TEXT_TUTORIAL);
    const ImVec2 size = igCalcTextSize(text.c_str(), nullptr, false, -1.0f);
    pop_menu_font();
    return size + pad * 2.0f;
}

void focus_dark_overlay(const ModelContext& model_ctx, PresenterContext& presenter_ctx, Vector2 anchor, double scale) {
    std::optional<DarkOverlayFade>& focus = presenter_ctx.board.dark_overlay_fade;
    // The component count is compared strictly: with two on the board the focus is still wanted,
    // with three it is not.
    const bool wanted = is_tutorial_level() && !is_in_level_solution(presenter_ctx) &&
                        presenter_ctx.board.placing_component.kind == com_none &&
                        is_all_hidden(presenter_ctx.board.popups) &&
                        get_num_component(model_ctx) < TUTORIAL_MAX_COMPONENTS;
    if (wanted) {
        const float s = static_cast<float>(scale);
        const ImVec2 spacing = SPACING * s;
        const ImVec2 item = ITEM_SIZE * s;
        const ImVec2 tt = tooltip_size(scale);
        // Wide enough for the item, the tooltip and two spacings. With an anchor at x 1000,
        // spacing 10, an item 60 wide and a tooltip 220 wide, the width is 300 and the rectangle
        // runs from 690 to 990.
        const Vector2 size{2.0f * spacing.x + item.x + tt.x, std::max(item.y, tt.y)};
        const Vector2 at{anchor.x - spacing.x - size.x, anchor.y};
        target(focus, MENU_FOCUS_OWNER, FOCUS_IN_SECONDS, at, size, presenter_ctx.now);
    } else if (owns_focus(presenter_ctx)) {
        hide(focus, FOCUS_OUT_SECONDS, presenter_ctx.now);
    }
}

void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, Vector2 anchor, Vector2 screen_size,
           double scale, const ViewModel& camera) {
    focus_dark_overlay(model_ctx, presenter_ctx, anchor, scale);
    const MenuFrame frame{screen_size, scale, &camera};
    const std::vector<ComponentMenuNodeRef> roots = presenter_ctx.board.component_menu.menu.roots;
    // No component tooltips while any focus is shown, and never in the tutorial level.
    const bool show_tooltip = !presenter_ctx.board.dark_overlay_fade.has_value() && !is_tutorial_level();
    Vector2 pos = anchor;
    std::vector<size_t> path{};
    for (size_t i = 0; i < roots.size(); ++i) {
        path.push_back(i);
        const ComponentMenuNode& node = *roots[i];
        switch (node.kind) {
        case ComponentMenuNodeKind::not_custom:
            pos = build_component(path, 0, {get_component_kind(node), 0, false}, remaining_count(node), model_ctx,
                                  presenter_ctx, show_tooltip, pos, frame);
            break;
        case ComponentMenuNodeKind::custom:
            pos = build_component(path, 0, {com_custom, get_custom_id(node), false}, remaining_count(node), model_ctx,
                                  presenter_ctx, show_tooltip, pos, frame);
            break;
        case ComponentMenuNodeKind::folder:  // a list of another shape: drawn as the mini tree would
            pos = build_menu_entry(frk_mini, path, "", node, model_ctx, presenter_ctx, pos, frame);
            break;
        }
        path.pop_back();
    }
    // A focus that is fading out is still owned, so the text stays until the fade is removed. pos
    // is now past the last entry, which puts the text left of the row.
    if (owns_focus(presenter_ctx)) build_tutorial_tooltip(pos, scale);
}

}  // namespace korvella::flat_list
