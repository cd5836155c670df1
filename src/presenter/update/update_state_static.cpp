/*
 * Redraws what stays still between edits: the background, the components, the wires and the
 * selection marks, in that order. The component step empties the meshes and then walks the
 * component list once, noting in each drawn component where its instances will start before
 * drawing it. Pins and memory views are packed after that walk, from the same list in the same
 * order, so the indices and slots handed out during it match. One update error runs through the
 * pass, and the component step stops at the first failure.
 */
#include "presenter/update/update_state_static.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/core/prototype_list.hpp"
#include "presenter/update/component_probes.hpp"
#include "presenter/update/component_redraw.hpp"
#include "presenter/update/pin_buffers.hpp"
#include "presenter/update/wire_comments.hpp"
#include "presenter/utilities/helper_functions/point_commands.hpp"

namespace korvella {
namespace {

// A background side (twice the level size) that leaves 16 bits is clamped to the largest one: a damaged or
// foreign file must not stop every static pass.
float background_side(int16_t level_size) {
    // Doubled in 32 bits, as the result may not fit in 16: a level size of 16383 gives 32766 and
    // stays, 16384 gives 32768 and is clamped to 32767.
    const int32_t side = 2 * int32_t{level_size};
    const int32_t clamped =
        std::clamp<int32_t>(side, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
    // Remembers the last size reported, so redrawing the same level does not log the line again; a
    // different oversized level does.
    if (clamped != side && reported_level_size != level_size) {
        reported_level_size = level_size;
        log("The level size " + std::to_string(level_size) + " is too large for the background; it is drawn " +
            std::to_string(clamped) + " wide");
    }
    return static_cast<float>(clamped);
}

// 0 when two or more components of the kind are on the board (they get numbers from 0), else none.
uint32_t first_io_number(const std::vector<Component>& components, ComponentKind kind) {
    // The count goes up only on a matching kind and the search ends at the second match. Ghost
    // components count too.
    int seen = 0;
    for (const Component& component : components) {
        if (component.kind == kind && ++seen == 2) return 0;
    }
    return NO_IO_NUMBER;
}

// Numbers rise in list order: three components get 0, 1 and 2. The no-number mark is never
// incremented, or the next component would receive a stray number.
void take_io_number(Component& component, uint32_t& next) {
    component.draw_index_io = next;
    if (next != NO_IO_NUMBER) ++next;
}

// On, off and custom components have body meshes of their own, so their count must come from there
// and not from the mesh looked up by kind.
uint32_t body_instance_count(ComponentMeshFactory& factory, ComponentKind kind) {
    if (kind == com_on || kind == com_off) return get_instance_count(get_mesh_com_on_off(factory, kind == com_on));
    if (kind == com_custom) return get_instance_count(get_mesh_custom(factory));
    return get_instance_count(get_mesh(factory, kind));
}

// The next free record of the board's and the ghost plane's pin meshes, which are packed after the loop.
struct PinSlots {
    uint32_t board = 0;
    uint32_t ghost = 0;
};

// Returns the component's first record and moves the counter past its records. With board
// components of 3 and 2 records and a ghost of 4 between them, the board slots are 0 and 3 and the
// ghost's is 0. The count must equal the records pin_buffers.cpp pushes for the component, or
// every later slot on that plane shifts.
uint32_t take_pin_slots(const Component& component, PinSlots& slots) {
    uint32_t& next = is_ghost(component) ? slots.ghost : slots.board;
    const uint32_t first = next;
    next += pin_record_count(component);
    return first;
}

// Must run before the component is drawn: a mesh's instance count is then the index its next
// instance gets. A component that adds nothing to a mesh still receives an index there, which the
// next one that draws will share. The add-on meshes serve board and ghost alike, while body,
// screen and comment indices belong to the given factory.
void assign_draw_fields(Component& component, ComponentMeshFactory& factory, const ComponentAddOns& add_ons) {
    component.draw_index = body_instance_count(factory, component.kind);
    component.draw_index_screen = get_instance_count(get_mesh_screen(factory));
    component.draw_index_comment = get_instance_count(get_mesh_comment(factory));
    component.draw_index_byte_port_color = get_instance_count(*add_ons.byte_port_color_mesh);
    component.draw_index_static_value = get_instance_count(*add_ons.static_value_mesh);
    component.draw_index_button = get_instance_count(*add_ons.component_button_mesh);
    component.draw_index_segment_display = get_instance_count(*add_ons.segment_display_mesh);
    component.draw_index_bit_watchee = get_instance_count(*add_ons.bit_watchee_mesh);
    component.draw_index_word_watchee = get_instance_count(*add_ons.word_watchee_mesh);
    component.draw_mode_button = button_draw_mode(component.kind);
}

}  // namespace

// The range check comes before the table read, so a kind past the end gives false instead of
// reading outside PROTOTYPES. Custom components count as drawn whatever their table entry says.
bool is_drawn_kind(ComponentKind kind) {
    if (kind == com_custom) return true;
    return kind < COMPONENT_KIND_COUNT && PROTOTYPES[kind].size_kind != sk_none;
}

// Takes the model as mutable because the component step writes draw indices into the components.
// An error raised earlier leaves all targets untouched.
void update_state_static(UpdateError& error, ModelContext& model_ctx, const PresenterContext& presenter_ctx,
                         const ComponentSelections& selected, const WireSelections& selected_ends,
                         UpdateTargets& targets) {
    if (error.raised) return;
    update_state_format(presenter_ctx);
    run_update_step(error, "draw the background", [&] { redraw_bg_tiles(model_ctx, *targets.bg_tiles); });
    redraw_components(error, model_ctx, presenter_ctx, targets);
    redraw_wires(error, targets.buffers, targets.wires, model_ctx, presenter_ctx.clipboard);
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
    // All meshes are emptied before the loop because their instance counts serve as draw indices;
    // leftovers would shift them.
    clear_all_instance(board);
    clear_all_instance(ghost);
    clear_all_instance(*add_ons.byte_port_color_mesh);
    clear_all_instance(*add_ons.static_value_mesh);
    clear_all_instance(*add_ons.static_value_bg_mesh);
    clear_all_instance(*add_ons.component_button_mesh);
    clear_all_instance(*add_ons.segment_display_mesh);
    clear_all_instance(*add_ons.bit_watchee_mesh);
    clear_all_instance(*add_ons.word_watchee_mesh);
    set_color(*add_ons.segment_display_mesh, 0, 0);

    std::vector<Component>& components = model_ctx.schematic.components;
    // Found before the loop, since the first component of a kind must already know whether a
    // second one follows.
    uint32_t next_input = first_io_number(components, com_level_input_switched);
    uint32_t next_output = first_io_number(components, com_level_output_switched);
    PinSlots pin_slots;
    // One entry per component, drawn or not, so it can be indexed like the component list; skipped
    // kinds keep 0.
    targets.pin_slots.assign(components.size(), 0);
    for (size_t index = 0; index < components.size(); ++index) {
        Component& component = components[index];
        if (!is_drawn_kind(component.kind)) continue;
        ComponentMeshFactory& factory = is_ghost(component) ? ghost : board;
        assign_draw_fields(component, factory, add_ons);
        if (component.kind == com_level_input_switched) take_io_number(component, next_input);
        if (component.kind == com_level_output_switched) take_io_number(component, next_output);
        redraw_component(error, model_ctx, presenter_ctx, factory, add_ons, static_cast<int64_t>(index), component,
                         components);
        if (error.raised) {
            targets.pin_slots.clear();  // the pins were not packed: a later move packs them whole
            return;
        }
        targets.pin_slots[index] = take_pin_slots(component, pin_slots);
    }
    // An empty focus list sets the marking of the board's meshes back to 0.
    focus_components(board, {});
    // Marked after the loop, so that the static count covers all instances just added.
    mark_static_instance_count(board);
    mark_static_instance_count(ghost);
    mark_static_instance_count(*add_ons.component_button_mesh);
    update_tbo_component_pin(error, get_mesh_pin(board), &get_mesh_pin(ghost), components);
    update_tbo_byte_buffers(error, targets.buffers.byte_buffers, add_ons, components);
}

// Listed kinds get 0 and the others 1; with an empty list everything gets 0. Focusing only com_ram
// therefore marks each mesh but the RAM one. The custom mesh is set by its own call.
void focus_components(ComponentMeshFactory& factory, std::span<const ComponentKind> focus) {
    const uint8_t active = focus.empty() ? 0 : 1;
    auto marking = [&](ComponentKind kind) {
        return std::find(focus.begin(), focus.end(), kind) != focus.end() ? uint8_t{0} : active;
    };
    for (auto& [kind, mesh] : factory.meshes) set_color_shared(mesh, marking(kind));
    set_color_shared(get_mesh_custom(factory), marking(com_custom));
}

// Cleared before the early return, so old marks vanish while a wire is being placed. A wire can
// get two marks, one per selected end.
void redraw_selection(const ComponentSelections& selected, const WireSelections& selected_ends, SelectionMesh& mesh) {
    clear_all_instance(mesh);
    if (is_placing_wire()) return;
    for (const auto& [id, selection] : selected) add_component_mark(mesh, selection.center, selection.size);
    for (const auto& [id, ends] : selected_ends) {
        if (ends.start_selected) add_wire_end_mark(mesh, ends.start_origin);
        if (ends.finish_selected) add_wire_end_mark(mesh, ends.finish_origin);
    }
}

}  // namespace korvella
