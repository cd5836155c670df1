#include "presenter/frame/static_patch.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "model/core/errors.hpp"
#include "presenter/frame/board_density.hpp"
#include "presenter/frame/component_redraw.hpp"
#include "presenter/frame/pin_buffers.hpp"
#include "presenter/frame/update_state_static.hpp"

namespace korvella {
namespace {

// A component's lanes without its pins, which are records of ours rather than mesh instances.
constexpr size_t MESH_LANE_COUNT = dl_pins;

// The lane meshes, numbered: the body meshes by plane and kind, then the screen, comment and pin meshes by
// plane, then the six add-on lanes.
constexpr size_t PLANE_LANES = 2 * COMPONENT_KIND_COUNT;
constexpr size_t ADD_ON_LANES = PLANE_LANES + 6;
constexpr size_t LANE_MESH_COUNT = ADD_ON_LANES + 6;

// More changed components than one in this many draw the whole board: the moves would cost more.
constexpr size_t WHOLE_BOARD_SHARE = 8;

size_t lane_mesh(DrawnPlane plane, ComponentKind kind, DrawnLane lane) {
    switch (lane) {
    case dl_body: return size_t{plane} * COMPONENT_KIND_COUNT + kind;
    case dl_screen: return PLANE_LANES + plane;
    case dl_comment: return PLANE_LANES + 2 + plane;
    case dl_pins: return PLANE_LANES + 4 + plane;
    case dl_port_color: return ADD_ON_LANES;
    case dl_static_value: return ADD_ON_LANES + 1;
    case dl_button: return ADD_ON_LANES + 2;
    case dl_segment: return ADD_ON_LANES + 3;
    case dl_bit_watchee: return ADD_ON_LANES + 4;
    case dl_word_watchee: return ADD_ON_LANES + 5;
    }
    internal_fault("unknown drawn lane");
}

size_t lane_mesh(const DrawnComponent& component, DrawnLane lane) {
    return lane_mesh(component.plane, component.kind, lane);
}

ComponentMeshFactory& plane_factory(UpdateTargets& targets, DrawnPlane plane) {
    return plane == dp_ghost ? *targets.ghost : *targets.board;
}

// Calls `op` on every mesh of a lane mesh number (the value lane has two); a body mesh not made yet is made only
// when `make` says so. The pin lanes have no instances of their own here.
template <typename Op>
void for_lane_meshes(UpdateTargets& targets, size_t number, bool make, Op op) {
    if (number < PLANE_LANES) {
        ComponentMeshFactory& factory = plane_factory(targets, static_cast<DrawnPlane>(number / COMPONENT_KIND_COUNT));
        const auto kind = static_cast<ComponentKind>(number % COMPONENT_KIND_COUNT);
        if (kind == com_on || kind == com_off) {
            const std::optional<ComponentOnOffMesh>& made = kind == com_on ? factory.mesh_com_on : factory.mesh_com_off;
            if (make || made) op(get_mesh_com_on_off(factory, kind == com_on));
        } else if (kind == com_custom) {
            if (make || factory.mesh_custom) op(get_mesh_custom(factory));
        } else if (make || factory.meshes.contains(kind)) {
            op(get_mesh(factory, kind));
        }
        return;
    }
    const ComponentAddOns& add_ons = targets.add_ons;
    switch (number) {
    case PLANE_LANES: op(get_mesh_screen(*targets.board)); return;
    case PLANE_LANES + 1: op(get_mesh_screen(*targets.ghost)); return;
    case PLANE_LANES + 2: op(get_mesh_comment(*targets.board)); return;
    case PLANE_LANES + 3: op(get_mesh_comment(*targets.ghost)); return;
    case PLANE_LANES + 4:
    case PLANE_LANES + 5: return;
    case ADD_ON_LANES: op(*add_ons.byte_port_color_mesh); return;
    case ADD_ON_LANES + 1:
        op(*add_ons.static_value_mesh);
        op(*add_ons.static_value_bg_mesh);
        return;
    case ADD_ON_LANES + 2: op(*add_ons.component_button_mesh); return;
    case ADD_ON_LANES + 3: op(*add_ons.segment_display_mesh); return;
    case ADD_ON_LANES + 4: op(*add_ons.bit_watchee_mesh); return;
    case ADD_ON_LANES + 5: op(*add_ons.word_watchee_mesh); return;
    }
    internal_fault("unknown lane mesh");
}

uint32_t lane_mesh_count(UpdateTargets& targets, size_t number) {
    if (number == PLANE_LANES + 4) return get_instance_count(get_mesh_pin(*targets.board));
    if (number == PLANE_LANES + 5) return get_instance_count(get_mesh_pin(*targets.ghost));
    uint32_t count = 0;
    bool first = true;
    for_lane_meshes(targets, number, false, [&](auto& mesh) {
        // The value and plate meshes hold one instance each per value; they must agree.
        const uint32_t own = get_instance_count(mesh);
        count = first || own == count ? own : UINT32_MAX;
        first = false;
    });
    return count;
}

void set_lane_mesh_count(UpdateTargets& targets, size_t number, uint32_t count) {
    for_lane_meshes(targets, number, true, [&](auto& mesh) { set_instance_count(mesh, count); });
}

void move_lane_instances(UpdateTargets& targets, size_t number, uint32_t to, uint32_t from, uint32_t count) {
    for_lane_meshes(targets, number, true, [&](auto& mesh) { move_instances(mesh, to, from, count); });
}

std::vector<uint32_t> lane_mesh_counts(UpdateTargets& targets) {
    std::vector<uint32_t> counts(LANE_MESH_COUNT);
    for (size_t number = 0; number < LANE_MESH_COUNT; ++number) counts[number] = lane_mesh_count(targets, number);
    return counts;
}

// The instance counts of the meshes of a component's lanes.
std::array<uint32_t, MESH_LANE_COUNT> lane_counts(UpdateTargets& targets, const DrawnComponent& component) {
    std::array<uint32_t, MESH_LANE_COUNT> counts{};
    for (size_t lane = 0; lane < MESH_LANE_COUNT; ++lane) {
        counts[lane] = lane_mesh_count(targets, lane_mesh(component, static_cast<DrawnLane>(lane)));
    }
    return counts;
}

// 0 when two or more components of the kind are on the board (they get numbers from 0), else none.
uint32_t first_io_number(const std::vector<Component>& components, ComponentKind kind) {
    int seen = 0;
    for (const Component& component : components) {
        if (component.kind == kind && ++seen == 2) return 0;
    }
    return NO_IO_NUMBER;
}

void take_io_number(Component& component, uint32_t& next) {
    component.draw_index_io = next;
    if (next != NO_IO_NUMBER) ++next;
}

uint32_t body_instance_count(ComponentMeshFactory& factory, ComponentKind kind) {
    if (kind == com_on || kind == com_off) return get_instance_count(get_mesh_com_on_off(factory, kind == com_on));
    if (kind == com_custom) return get_instance_count(get_mesh_custom(factory));
    return get_instance_count(get_mesh(factory, kind));
}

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

std::array<uint32_t*, MESH_LANE_COUNT> draw_fields(Component& component) {
    return {&component.draw_index,
            &component.draw_index_screen,
            &component.draw_index_comment,
            &component.draw_index_byte_port_color,
            &component.draw_index_static_value,
            &component.draw_index_button,
            &component.draw_index_segment_display,
            &component.draw_index_bit_watchee,
            &component.draw_index_word_watchee};
}

// The record of a component before it is drawn: its digest, plane and kind.
DrawnComponent drawn_component(const Component& component, std::span<const Component> components,
                               DrawnDesigns& designs) {
    DrawnComponent drawn;
    drawn.digest = component_digest(component, components, drawn_design(designs, component));
    drawn.memory_view = feeds_memory_views(component);
    drawn.drawn = is_drawn_kind(component.kind);
    drawn.plane = is_ghost(component) ? dp_ghost : dp_board;
    drawn.kind = component.kind;
    return drawn;
}

// Draws the component at the current ends of its meshes and records what it took there; its pins are counted,
// not packed.
void draw_at_mesh_ends(UpdateError& error, ModelContext& model_ctx, const PresenterContext& presenter_ctx,
                       UpdateTargets& targets, size_t index, DrawnComponent& drawn) {
    Component& component = model_ctx.schematic.components[index];
    ComponentMeshFactory& factory = plane_factory(targets, drawn.plane);
    assign_draw_fields(component, factory, targets.add_ons);
    drawn.draw_mode = component.draw_mode_button;
    const std::array<uint32_t, MESH_LANE_COUNT> before = lane_counts(targets, drawn);
    redraw_component(error, model_ctx, presenter_ctx, factory, targets.add_ons, static_cast<int64_t>(index), component,
                     model_ctx.schematic.components);
    const std::array<uint32_t, MESH_LANE_COUNT> after = lane_counts(targets, drawn);
    for (size_t lane = 0; lane < MESH_LANE_COUNT; ++lane) {
        drawn.first[lane] = before[lane];
        drawn.count[lane] = after[lane] - before[lane];
    }
    drawn.count[dl_pins] = pin_record_count(component);
}

// An undo or redo puts back a copy of a component with the draw fields it had then, which may be another
// layout's.
bool has_recorded_fields(Component& component, const DrawnComponent& drawn) {
    if (!drawn.drawn) return true;  // fields a whole pass leaves as they are
    const std::array<uint32_t*, MESH_LANE_COUNT> fields = draw_fields(component);
    for (size_t lane = 0; lane < MESH_LANE_COUNT; ++lane) {
        if (*fields[lane] != drawn.first[lane]) return false;
    }
    return component.draw_mode_button == drawn.draw_mode;
}

// Kinds whose drawing depends on more than the component itself: a change of one draws the whole board.
bool is_whole_board_kind(ComponentKind kind) {
    return kind == com_screen || kind == com_level_input_switched || kind == com_level_output_switched ||
           is_level_gate(kind);
}

// ---- The patch -----------------------------------------------------------------------------------------------

// Instances that keep their order but move by the same distance.
struct InstanceMove {
    uint32_t from = 0;
    uint32_t to = 0;
    uint32_t count = 0;
};

void add_move(std::vector<InstanceMove>& moves, uint32_t from, uint32_t to, uint32_t count) {
    if (!moves.empty()) {
        InstanceMove& last = moves.back();
        if (last.from + last.count == from && last.to + last.count == to) {
            last.count += count;
            return;
        }
    }
    moves.push_back({from, to, count});
}

// The instances moving down first from the front, then those moving up from the back, so that no move
// overwrites instances still to move.
void run_moves(UpdateTargets& targets, size_t number, const std::vector<InstanceMove>& moves) {
    for (const InstanceMove& move : moves) {
        if (move.to < move.from) move_lane_instances(targets, number, move.to, move.from, move.count);
    }
    for (auto move = moves.rbegin(); move != moves.rend(); ++move) {
        if (move->to > move->from) move_lane_instances(targets, number, move->to, move->from, move->count);
    }
}

struct Patch {
    int64_t digests = 0;                    // computed so far
    std::vector<size_t> changed{};          // component indexes, ascending; past the list: removed
    std::vector<DrawnComponent> redrawn{};  // what each changed one is now
    std::vector<uint32_t> totals{};         // the new instance counts, by lane mesh
    std::vector<std::vector<InstanceMove>> moves = std::vector<std::vector<InstanceMove>>(LANE_MESH_COUNT);
    std::array<bool, 2> pins_changed{};
    std::array<std::vector<uint8_t>, 2> pins{};  // the new records of the planes whose records changed
    size_t laid_out_end = 0;                     // past the last entry of the record the new layout changed
    bool memory_views_changed = false;
    DrawnDesigns designs{};
};

enum CompareOutcome : uint8_t { co_same, co_changed, co_whole };

// Component i against the record; a changed one joins the patch. Whole when the board must be drawn whole.
CompareOutcome compare_component(const DrawnBoard& drawn, std::vector<Component>& components, size_t i, Patch& patch) {
    const size_t count = std::max(components.size(), drawn.components.size());
    const DrawnComponent* old = i < drawn.components.size() ? &drawn.components[i] : nullptr;
    DrawnComponent now;
    if (i < components.size()) {
        const Component& component = components[i];
        if (is_level_gate(component.kind)) return co_whole;  // its texts follow the campaign
        ++patch.digests;
        const uint64_t digest = component_digest(component, components, drawn_design(patch.designs, component));
        if (old != nullptr && old->digest == digest && has_recorded_fields(components[i], *old)) return co_same;
        ++patch.digests;
        now = drawn_component(component, components, patch.designs);
    }
    if ((now.drawn && is_whole_board_kind(now.kind)) ||
        (old != nullptr && old->drawn && is_whole_board_kind(old->kind)))
        return co_whole;
    if (patch.changed.size() == count / WHOLE_BOARD_SHARE + 1) return co_whole;
    patch.changed.push_back(i);
    patch.redrawn.push_back(now);
    return co_changed;
}

// The changed components, or nothing when the whole board must be drawn: every component compared.
bool find_changes(const DrawnBoard& drawn, std::vector<Component>& components, Patch& patch) {
    const size_t count = std::max(components.size(), drawn.components.size());
    for (size_t i = 0; i < count; ++i) {
        if (compare_component(drawn, components, i, patch) == co_whole) return false;
    }
    return true;
}

// The components to compare after the journal named `named`: those, and the slots by which the board grew or
// shrank; none (compare them all) when nothing is named or a change may show on a component not named (one
// whose record another's digest reads).
std::optional<std::vector<size_t>> journal_indexes(const DrawnBoard& drawn, size_t count,
                                                   const std::vector<int64_t>& named) {
    // A pass asked for with nothing named follows a change that named nothing.
    if (named.empty()) return std::nullopt;
    if (drawn.reads_past_end && count != drawn.components.size()) return std::nullopt;
    std::vector<size_t> indexes = journal_slots(named, drawn.components.size(), count);
    for (size_t i : indexes) {
        if (i < drawn.read_by_others.size() && drawn.read_by_others[i] != 0) return std::nullopt;
    }
    return indexes;
}

// The changed components among those the journal names since the last pass, or nothing when the whole board
// must be drawn. Builds with assertions compare every component as well, so that a write the journal missed
// fails there rather than leave a stale picture.
bool find_named_changes(const DrawnBoard& drawn, std::vector<Component>& components, const std::vector<size_t>& indexes,
                        Patch& patch) {
    patch.designs = drawn.designs;  // the prototypes have not changed (the pass's context holds their version)
    for (size_t i : indexes) {
        if (compare_component(drawn, components, i, patch) == co_whole) return false;
    }
#ifndef NDEBUG
    Patch walked;
    const bool walked_patch = find_changes(drawn, components, walked);
    if (!walked_patch || walked.changed != patch.changed) {
        internal_fault("a board write was left out of the board's journal");
    }
#endif
    return true;
}

// Marks the components that the component's digest reads.
void mark_read_components(DrawnBoard& drawn, const Component& component) {
    const size_t count = drawn.read_by_others.size();
    auto mark = [&](int64_t id) {
        if (static_cast<uint64_t>(id) >= count) {
            drawn.reads_past_end = true;
        } else {
            drawn.read_by_others[static_cast<size_t>(id)] = 1;
        }
    };
    for (const PortData& port : component.connected_port_data) {
        if (port.component_id >= 0) mark(port.component_id);
    }
    if (component.parent_ram_id > 0) mark(component.parent_ram_id);
}

// Which planes' pin records and whether the memory views change with the changed components.
void note_what_changes(const DrawnBoard& drawn, Patch& patch) {
    for (size_t k = 0; k < patch.changed.size(); ++k) {
        const size_t i = patch.changed[k];
        const DrawnComponent old = i < drawn.components.size() ? drawn.components[i] : DrawnComponent{};
        const DrawnComponent& now = patch.redrawn[k];
        if (old.drawn && old.count[dl_pins] > 0) patch.pins_changed[old.plane] = true;
        if (now.drawn && now.count[dl_pins] > 0) patch.pins_changed[now.plane] = true;
        patch.memory_views_changed = patch.memory_views_changed || old.memory_view || now.memory_view;
    }
}

bool record_matches_meshes(UpdateTargets& targets, const DrawnBoard& drawn) {
    return drawn.totals == lane_mesh_counts(targets) &&
           drawn.pins[dp_board].size() ==
               size_t{drawn.totals[lane_mesh(dp_board, com_none, dl_pins)]} * PIN_RECORD_BYTES &&
           drawn.pins[dp_ghost].size() ==
               size_t{drawn.totals[lane_mesh(dp_ghost, com_none, dl_pins)]} * PIN_RECORD_BYTES;
}

// Draws the changed components at the ends of their meshes to learn how many instances each takes now, then
// gives the meshes back their recorded counts.
void measure_changed(UpdateError& error, ModelContext& model_ctx, const PresenterContext& presenter_ctx,
                     UpdateTargets& targets, Patch& patch) {
    std::vector<size_t> touched;
    for (size_t k = 0; k < patch.changed.size() && !error.raised; ++k) {
        DrawnComponent& now = patch.redrawn[k];
        if (!now.drawn || patch.changed[k] >= model_ctx.schematic.components.size()) continue;
        draw_at_mesh_ends(error, model_ctx, presenter_ctx, targets, patch.changed[k], now);
        for (size_t lane = 0; lane < MESH_LANE_COUNT; ++lane)
            touched.push_back(lane_mesh(now, static_cast<DrawnLane>(lane)));
    }
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (size_t number : touched) set_lane_mesh_count(targets, number, targets.drawn.totals[number]);
}

// The instances the old layout has in a lane mesh before component i: where the next component it drew there
// starts (entries from i on are still the old layout's), else the mesh's total.
uint32_t old_prefix(const DrawnBoard& drawn, size_t i, size_t number, DrawnLane lane) {
    for (size_t j = i; j < drawn.components.size(); ++j) {
        const DrawnComponent& old = drawn.components[j];
        if (old.drawn && lane_mesh(old, lane) == number) return old.first[lane];
    }
    return drawn.totals[number];
}

void append_records(std::vector<uint8_t>& to, const std::vector<uint8_t>& from, uint32_t first, uint32_t count) {
    const auto start = from.begin() + static_cast<std::ptrdiff_t>(first) * PIN_RECORD_BYTES;
    to.insert(to.end(), start, start + static_cast<std::ptrdiff_t>(count) * PIN_RECORD_BYTES);
}

// How far each lane mesh's instances move at the current component, with the number of meshes that move.
struct LaneShifts {
    std::vector<int64_t> by = std::vector<int64_t>(LANE_MESH_COUNT);
    size_t moving = 0;

    void add(size_t number, int64_t count) {
        if (count == 0) return;
        const bool was = by[number] != 0;
        by[number] += count;
        moving = moving + (by[number] != 0) - was;
    }
};

// The record takes the new layout from the first changed component on, as far as instances move: the changed
// components' slots, the unchanged ones' shifted slots and draw fields with the moves of their instances, and
// the new pin records of the planes that change.
void lay_out(DrawnBoard& drawn, std::vector<Component>& components, Patch& patch) {
    const size_t count = std::max(components.size(), drawn.components.size());
    drawn.components.resize(count);
    for (DrawnPlane plane : {dp_board, dp_ghost}) {
        if (!patch.pins_changed[plane]) continue;
        const uint32_t kept = old_prefix(drawn, patch.changed.front(), lane_mesh(plane, com_none, dl_pins), dl_pins);
        patch.pins[plane].reserve(drawn.pins[plane].size() + PIN_RECORD_BYTES * 64);
        append_records(patch.pins[plane], drawn.pins[plane], 0, kept);
    }
    LaneShifts shifts;
    size_t k = 0;
    size_t i = patch.changed.front();
    for (; i < count; ++i) {
        const bool changed = k < patch.changed.size() && patch.changed[k] == i;
        if (!changed && k == patch.changed.size() && shifts.moving == 0) break;
        DrawnComponent& entry = drawn.components[i];
        if (changed) {
            DrawnComponent now = patch.redrawn[k++];
            for (size_t lane = 0; now.drawn && lane < DRAWN_LANE_COUNT; ++lane) {
                const size_t number = lane_mesh(now, static_cast<DrawnLane>(lane));
                now.first[lane] = static_cast<uint32_t>(old_prefix(drawn, i, number, static_cast<DrawnLane>(lane)) +
                                                        shifts.by[number]);
            }
            for (size_t lane = 0; lane < DRAWN_LANE_COUNT; ++lane) {
                if (entry.drawn)
                    shifts.add(lane_mesh(entry, static_cast<DrawnLane>(lane)), -int64_t{entry.count[lane]});
                if (now.drawn) shifts.add(lane_mesh(now, static_cast<DrawnLane>(lane)), now.count[lane]);
            }
            if (now.drawn && now.count[dl_pins] > 0 && patch.pins_changed[now.plane]) {
                push_component_pin_records(patch.pins[now.plane], components[i], components);
            }
            entry = now;
            continue;
        }
        if (!entry.drawn) continue;
        if (entry.count[dl_pins] > 0 && patch.pins_changed[entry.plane]) {
            append_records(patch.pins[entry.plane], drawn.pins[entry.plane], entry.first[dl_pins],
                           entry.count[dl_pins]);
        }
        const std::array<uint32_t*, MESH_LANE_COUNT> fields = draw_fields(components[i]);
        for (size_t lane = 0; lane < DRAWN_LANE_COUNT; ++lane) {
            const size_t number = lane_mesh(entry, static_cast<DrawnLane>(lane));
            if (shifts.by[number] == 0) continue;
            const auto moved = static_cast<uint32_t>(entry.first[lane] + shifts.by[number]);
            if (entry.count[lane] > 0) add_move(patch.moves[number], entry.first[lane], moved, entry.count[lane]);
            entry.first[lane] = moved;
            if (lane < MESH_LANE_COUNT) *fields[lane] = moved;
        }
    }
    // Past the last move every record lies where it was.
    patch.laid_out_end = i;
    for (DrawnPlane plane : {dp_board, dp_ghost}) {
        if (!patch.pins_changed[plane] || i >= count) continue;
        const std::vector<uint8_t>& old = drawn.pins[plane];
        patch.pins[plane].insert(patch.pins[plane].end(),
                                 old.begin() + static_cast<std::ptrdiff_t>(patch.pins[plane].size()), old.end());
    }
    patch.totals = drawn.totals;
    for (size_t number = 0; number < LANE_MESH_COUNT; ++number) {
        patch.totals[number] = static_cast<uint32_t>(patch.totals[number] + shifts.by[number]);
    }
    drawn.components.resize(components.size());
}

void draw_changed(UpdateError& error, ModelContext& model_ctx, const PresenterContext& presenter_ctx,
                  UpdateTargets& targets, const Patch& patch) {
    std::vector<Component>& components = model_ctx.schematic.components;
    for (size_t index : patch.changed) {
        if (error.raised || index >= components.size()) return;
        const DrawnComponent& now = targets.drawn.components[index];
        if (!now.drawn) continue;
        Component& component = components[index];
        const std::array<uint32_t*, MESH_LANE_COUNT> fields = draw_fields(component);
        for (size_t lane = 0; lane < MESH_LANE_COUNT; ++lane) *fields[lane] = now.first[lane];
        component.draw_mode_button = button_draw_mode(component.kind);
        redraw_component(error, model_ctx, presenter_ctx, plane_factory(targets, now.plane), targets.add_ons,
                         static_cast<int64_t>(index), component, components);
    }
}

void update_pins(DrawnBoard& drawn, UpdateTargets& targets, size_t component_count, Patch& patch) {
    for (DrawnPlane plane : {dp_board, dp_ghost}) {
        if (!patch.pins_changed[plane]) continue;
        drawn.pins[plane] = std::move(patch.pins[plane]);
        fill_pin_records(get_mesh_pin(plane_factory(targets, plane)), drawn.pins[plane]);
    }
    auto slot_of = [&](size_t i) { return drawn.components[i].drawn ? drawn.components[i].first[dl_pins] : 0; };
    // Past the entries the layout changed, the slots are those of the pass before.
    const bool kept = targets.pin_slots.size() == component_count;
    const size_t first = kept ? patch.changed.front() : 0;
    const size_t end = kept ? std::min(patch.laid_out_end, component_count) : component_count;
    targets.pin_slots.resize(component_count);
    for (size_t i = first; i < end; ++i) targets.pin_slots[i] = slot_of(i);
}

// The meshes get the new layout: longer ones grown first, the unchanged components' instances moved, the
// changed components drawn in their slots, shorter ones cut last.
void apply_layout(UpdateError& error, ModelContext& model_ctx, const PresenterContext& presenter_ctx,
                  UpdateTargets& targets, const Patch& patch) {
    const std::vector<uint32_t>& before = targets.drawn.totals;
    for (size_t number = 0; number < LANE_MESH_COUNT; ++number) {
        if (patch.totals[number] > before[number]) set_lane_mesh_count(targets, number, patch.totals[number]);
        run_moves(targets, number, patch.moves[number]);
    }
    draw_changed(error, model_ctx, presenter_ctx, targets, patch);
    for (size_t number = 0; number < LANE_MESH_COUNT; ++number) {
        if (patch.totals[number] < before[number]) set_lane_mesh_count(targets, number, patch.totals[number]);
    }
}

uint64_t density_versions = 0;

void note_density_change(UpdateTargets& targets) { targets.density_version = ++density_versions; }

std::vector<DensityMark> density_marks(std::span<const Component> components, DrawnDesigns& designs) {
    std::vector<DensityMark> marks(components.size());
    for (size_t i = 0; i < components.size(); ++i)
        marks[i] = density_mark(components[i], drawn_design(designs, components[i]));
    return marks;
}

// The changed components' marks replaced, or the pyramid built again when one leaves its grid.
void patch_board_density(UpdateTargets& targets, std::span<const Component> components, Patch& patch) {
    std::vector<DensityMark> marks(patch.changed.size());
    for (size_t k = 0; k < patch.changed.size(); ++k) {
        const size_t i = patch.changed[k];
        if (i < components.size()) marks[k] = density_mark(components[i], drawn_design(patch.designs, components[i]));
    }
    if (!patch_density(targets.density, patch.changed, marks, components.size())) {
        build_density(targets.density, density_marks(components, patch.designs));
    }
    note_density_change(targets);
}

}  // namespace

void draw_all_components(UpdateError& error, ModelContext& model_ctx, const PresenterContext& presenter_ctx,
                         UpdateTargets& targets) {
    DrawnBoard& drawn = targets.drawn;
    const int64_t patched_passes = drawn.patched_passes;
    drawn = {};
    drawn.patched_passes = patched_passes;  // and every component is to be redrawn in the hit-test index
    std::vector<Component>& components = model_ctx.schematic.components;
    uint32_t next_input = first_io_number(components, com_level_input_switched);
    uint32_t next_output = first_io_number(components, com_level_output_switched);
    DrawnDesigns designs;
    std::vector<DrawnComponent> record(components.size());
    std::vector<DensityMark> marks(components.size());
    std::array<std::vector<uint8_t>, 2> pins{};
    targets.pin_slots.assign(components.size(), 0);
    for (size_t index = 0; index < components.size(); ++index) {
        Component& component = components[index];
        DrawnComponent& now = record[index];
        now = drawn_component(component, components, designs);
        if (!now.drawn) continue;
        marks[index] = density_mark(component, drawn_design(designs, component));
        if (component.kind == com_level_input_switched) take_io_number(component, next_input);
        if (component.kind == com_level_output_switched) take_io_number(component, next_output);
        draw_at_mesh_ends(error, model_ctx, presenter_ctx, targets, index, now);
        if (error.raised) {
            targets.pin_slots.clear();  // the pins were not packed: a later move packs them whole
            return;
        }
        std::vector<uint8_t>& plane_pins = pins[now.plane];
        now.first[dl_pins] = static_cast<uint32_t>(plane_pins.size() / PIN_RECORD_BYTES);
        push_component_pin_records(plane_pins, component, components);
        targets.pin_slots[index] = now.first[dl_pins];
    }
    fill_pin_records(get_mesh_pin(*targets.board), pins[dp_board]);
    fill_pin_records(get_mesh_pin(*targets.ghost), pins[dp_ghost]);
    drawn.context = drawn_context(presenter_ctx);
    drawn.components = std::move(record);
    drawn.pins = std::move(pins);
    drawn.designs = std::move(designs);
    drawn.totals = lane_mesh_counts(targets);
    drawn.digests = static_cast<int64_t>(components.size());
    drawn.read_by_others.assign(components.size(), 0);
    for (const Component& component : components) {
        mark_read_components(drawn, component);
        drawn.level_gates = drawn.level_gates || is_level_gate(component.kind);
    }
    skip_journal(model_ctx.schematic.journal, drawn.journal);
    drawn.valid = true;
    build_density(targets.density, std::move(marks));
    note_density_change(targets);
}

bool patch_components(UpdateError& error, ModelContext& model_ctx, const PresenterContext& presenter_ctx,
                      UpdateTargets& targets) {
    DrawnBoard& drawn = targets.drawn;
    if (!drawn.valid || !(drawn.context == drawn_context(presenter_ctx))) return false;
    clear_non_static_instance(get_mesh_comment(*targets.board));
    clear_non_static_instance(get_mesh_comment(*targets.ghost));
    clear_non_static_instance(*targets.add_ons.component_button_mesh);
    if (!record_matches_meshes(targets, drawn)) return false;
    std::vector<Component>& components = model_ctx.schematic.components;
    const std::optional<std::vector<int64_t>> named = read_journal(model_ctx.schematic.journal, drawn.journal);
    if (named && drawn.level_gates) return false;
    const std::optional<std::vector<size_t>> indexes =
        named ? journal_indexes(drawn, components.size(), *named) : std::nullopt;
    Patch patch;
    const bool found =
        indexes ? find_named_changes(drawn, components, *indexes, patch) : find_changes(drawn, components, patch);
    drawn.digests = patch.digests;
    if (!found) return false;
    if (patch.changed.empty()) return true;
    drawn.valid = false;  // until the patch is complete
    measure_changed(error, model_ctx, presenter_ctx, targets, patch);
    if (error.raised) return true;
    note_what_changes(drawn, patch);
    lay_out(drawn, components, patch);
    apply_layout(error, model_ctx, presenter_ctx, targets, patch);
    if (error.raised) return true;
    update_pins(drawn, targets, components.size(), patch);
    if (patch.memory_views_changed) {
        update_tbo_byte_buffers(error, targets.buffers.byte_buffers, targets.add_ons, components);
    }
    patch_board_density(targets, components, patch);
    drawn.read_by_others.resize(components.size());
    for (size_t index : patch.changed) {
        if (index < components.size()) mark_read_components(drawn, components[index]);
    }
    drawn.totals = std::move(patch.totals);
    drawn.designs = std::move(patch.designs);
    drawn.redrawn.insert(drawn.redrawn.end(), patch.changed.begin(), patch.changed.end());
    drawn.valid = !error.raised;
    ++drawn.patched_passes;
    return true;
}

}  // namespace korvella
