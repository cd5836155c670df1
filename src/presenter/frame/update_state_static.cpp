/*
 * Brings the board's picture in line with the model in a fixed order: number format, background,
 * components, wires, then selection marks. One UpdateError travels through the whole pass, and a
 * pass entered with it raised does nothing. Components take one of two routes: a patch of what is
 * already drawn or, when the patch declines, emptied meshes and a full draw; both routes meet
 * again for the focus reset and the static counts. The campaign and loaded level are read from
 * globals, and the drawing lands in the meshes that UpdateTargets points to.
 */
#include "presenter/frame/update_state_static.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "model/campaigns/campaign_loading.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/core/prototype_list.hpp"
#include "presenter/flows/board/commands/point_commands.hpp"
#include "presenter/frame/component_probes.hpp"
#include "presenter/frame/component_redraw.hpp"
#include "presenter/frame/pin_buffers.hpp"
#include "presenter/frame/static_patch.hpp"
#include "presenter/frame/wire_comments.hpp"

namespace korvella {
namespace {

// A background side (twice the level size) that leaves 16 bits is clamped to the largest one: a damaged or
// foreign file must not stop every static pass. The campaign map is made that large on purpose (its board has
// no edge), so its clamp is no news.
float background_side(int16_t level_size) {
    // Doubling happens in 32 bits, where it cannot overflow: a level size of 20000 gives 40000,
    // which is then clamped to 32767.
    const int32_t side = 2 * int32_t{level_size};
    const int32_t clamped =
        std::clamp<int32_t>(side, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
    // Only the last reported size is remembered, which keeps a pass that runs again on the same
    // level from logging again.
    if (clamped != side && level_size != CAMPAIGN_MAP_SIZE && reported_level_size != level_size) {
        reported_level_size = level_size;
        log("The level size " + std::to_string(level_size) + " is too large for the background; it is drawn " +
            std::to_string(clamped) + " wide");
    }
    return static_cast<float>(clamped);
}

}  // namespace

bool is_drawn_kind(ComponentKind kind) {
    // Custom components are answered before the prototype table is consulted. For the rest, the
    // bound is tested first because the kind is the index into that table.
    if (kind == com_custom) return true;
    return kind < COMPONENT_KIND_COUNT && PROTOTYPES[kind].size_kind != sk_none;
}

void update_state_static(UpdateError& error, ModelContext& model_ctx, const PresenterContext& presenter_ctx,
                         const ComponentSelections& selected, const WireSelections& selected_ends,
                         UpdateTargets& targets) {
    if (error.raised) return;
    update_state_format(presenter_ctx);
    run_update_step(error, "draw the background", [&] { redraw_bg_tiles(model_ctx, *targets.bg_tiles); });
    redraw_components(error, model_ctx, presenter_ctx, targets);
    redraw_wires(error, targets.buffers, targets.wires, model_ctx, presenter_ctx.clipboard, &targets.packed_wires);
    run_update_step(error, "draw the selection",
                    [&] { redraw_selection(selected, selected_ends, *targets.selection); });
}

void redraw_bg_tiles(const ModelContext& model_ctx, BgTileMesh& mesh) {
    // A loaded level missing from the campaign (a removed or renamed level) shows no background, and the
    // rest of the board is drawn as usual.
    auto level = campaign.levels.find(loaded_level);
    set_mode(mesh, level != campaign.levels.end() ? level->second.background : NO_BACKGROUND);
    const float side = background_side(model_ctx.schematic.level_size);
    set_transform2d(mesh, toPackedTransform2DNoRotation(initTransform2D(0, {0.0f, 0.0f}, {side, side})));
}

void redraw_components(UpdateError& error, ModelContext& model_ctx, const PresenterContext& presenter_ctx,
                       UpdateTargets& targets) {
    if (error.raised) return;
    ComponentMeshFactory& board = *targets.board;
    ComponentMeshFactory& ghost = *targets.ghost;
    const ComponentAddOns& add_ons = targets.add_ons;
    // False means the drawing has to be made from nothing. The board, the ghost and the add-on
    // meshes are then emptied together, since an instance left in one of them would stay beside
    // its newly drawn copy.
    const bool patched = patch_components(error, model_ctx, presenter_ctx, targets);
    if (!patched) {
        clear_all_instance(board);
        clear_all_instance(ghost);
        clear_all_instance(*add_ons.byte_port_color_mesh);
        clear_all_instance(*add_ons.static_value_mesh);
        clear_all_instance(*add_ons.static_value_bg_mesh);
        clear_all_instance(*add_ons.component_button_mesh);
        clear_all_instance(*add_ons.segment_display_mesh);
        clear_all_instance(*add_ons.bit_watchee_mesh);
        clear_all_instance(*add_ons.word_watchee_mesh);
        draw_all_components(error, model_ctx, presenter_ctx, targets);
    }
    set_color(*add_ons.segment_display_mesh, 0, 0);
    if (error.raised) return;
    // An empty focus writes 0 to every kind mesh and to the custom mesh, which removes the marks
    // of an earlier focus.
    focus_components(board, {});
    // Has to follow the drawing: the count at this moment becomes the static prefix, above which
    // the per-frame passes add.
    mark_static_instance_count(board);
    mark_static_instance_count(ghost);
    mark_static_instance_count(*add_ons.component_button_mesh);
    if (!patched) update_tbo_byte_buffers(error, targets.buffers.byte_buffers, add_ons, model_ctx.schematic.components);
}

void focus_components(ComponentMeshFactory& factory, std::span<const ComponentKind> focus) {
    // With a focus on one kind, that kind gets 0 and the others get 1; with no focus, all get 0.
    const uint8_t active = focus.empty() ? 0 : 1;
    auto marking = [&](ComponentKind kind) {
        return std::find(focus.begin(), focus.end(), kind) != focus.end() ? uint8_t{0} : active;
    };
    for (auto& [kind, mesh] : factory.meshes) set_color_shared(mesh, marking(kind));
    // The custom mesh is reached through its own getter rather than through the loop over kinds.
    set_color_shared(get_mesh_custom(factory), marking(com_custom));
}

void redraw_selection(const ComponentSelections& selected, const WireSelections& selected_ends, SelectionMesh& mesh) {
    clear_all_instance(mesh);
    // Tested after the clearing, so marks from before the wire was begun disappear too.
    if (is_placing_wire()) return;
    for (const auto& [id, selection] : selected) add_component_mark(mesh, selection.center, selection.size);
    for (const auto& [id, ends] : selected_ends) {
        if (ends.start_selected) add_wire_end_mark(mesh, ends.start_origin);
        if (ends.finish_selected) add_wire_end_mark(mesh, ends.finish_origin);
    }
}

}  // namespace korvella
