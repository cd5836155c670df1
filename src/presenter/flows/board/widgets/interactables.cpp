/*
 * Works out where each component's clickable widgets lie on the board and keeps them in a spatial
 * tree that is queried by point. `component_interactables` is the one source of a component's
 * boxes, for a full load, an incremental update and a bounding rectangle alike. Beside the tree,
 * the index keeps for each component the entries it contributed and the inputs they were computed
 * from. An update compares those inputs with the present board, takes the recorded entries out of
 * the tree and inserts fresh ones, or loads everything anew when too much has changed. A widget's
 * id is its component's index in the list, so the list passed to an update has to be the one that
 * later lookups refer to.
 */
#include "presenter/flows/board/widgets/interactables.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "model/board/custom_design.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/core/enum_text.hpp"
#include "model/core/errors.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/board/widgets/widget_placements.hpp"
#include "presenter/gui/converters.hpp"
#include "presenter/state/coordinates.hpp"
#include "presenter/state/field_check.hpp"
#include "presenter/values/rtree/bulk_load.hpp"

namespace korvella {

namespace {

using enum InteractableKind;

constexpr int64_t LARGE_MEMORY_BYTES = 256;  // above this a memory pages through its bytes
// Static value offsets are divided by this before they are added to a component position: an
// offset of 30 is 1.5 board units.
constexpr float STATIC_VALUE_OFFSET_UNITS = 20.0f;
// The index is loaded anew when more than one component in this many changed its widgets.
constexpr size_t RELOAD_SHARE = 8;

// The loader needs at least one entry; a board without widgets gets this one, which no query returns.
// No real widget has an empty box, so it is told apart from every other entry.
const InteractableEntry PLACEHOLDER{Box{}, Interactable{.kind = StaticValue_Box}};

// The widget's centre turns with the component, its size does not.
Box centred_box(Vector2 position, uint8_t rotation, const WidgetPlacement& widget) {
    // With the component at (10, 5), unrotated, an offset of (1, 0) and a size of (2, 2) give x
    // from 10 to 12 and y from 4 to 6.
    const Vector2 c = position + rotate(widget.offset, rotation);
    const Vector2 half = widget.size / 2.0;
    return {{{c.x - half.x, c.x + half.x}, {c.y - half.y, c.y + half.y}}};
}

// The whole rectangle turns with the component.
Box turned_box(Vector2 position, uint8_t rotation, Vector2 offset, Vector2 size) {
    // Two opposite corners are enough to fix a rectangle under quarter turns. A 4 by 2 box turned
    // once has its corners swapped along one axis and comes out 2 by 4, and `corners_box` puts the
    // bounds back in ascending order.
    return corners_box(position + rotate(offset - size / 2.0, rotation),
                       position + rotate(offset + size / 2.0, rotation));
}

Box turned_box(Vector2 position, uint8_t rotation, const WidgetPlacement& widget) {
    return turned_box(position, rotation, widget.offset, widget.size);
}

// An entry of one of the kinds whose id is the component id alone.
InteractableEntry widget_entry(const Box& box, InteractableKind kind, int64_t id) {
    // The kind decides which id member is filled here, and the getters and the comparison below
    // read the same one. A new kind therefore needs its case in each of these places.
    Interactable value{.kind = kind};
    switch (kind) {
    case ShortCircuit_LocationPin: value.location_pin_id.component_id = id; break;
    case Watcher_Circle: value.watcher_id = {id, 0}; break;
    case PushButton_Circle: value.push_button_id = id; break;
    case KeyboardRecordStart_Box:
    case KeyboardRecordStop_Box: value.keyboard_id = id; break;
    // NO_ID marks a component's own value; the entries of a custom component get a real part id
    // afterwards.
    case StaticValue_Box: value.static_id = {id, NO_ID}; break;
    case BufferScroll_Capsule:
    case AddressJump_Box:
    case AddressJumpImm_Box:
    case BufferEdit_Box:
    case BufferEditImm_Box: value.assembler_id = id; break;
    }
    return {box, value};
}

// Only the parts of the design itself: nested custom components are not entered.
void add_custom_static_values(std::vector<InteractableEntry>& entries, const Component& component,
                              const Prototype& prototype, int64_t id) {
    const Vector2 position = vec2(component.position);
    for (const Component& part : prototype.schematic.components) {
        if (part.kind != com_static_value) continue;
        // The part's place in the design becomes an offset from the custom component's position
        // and then turns with that component. The part's own rotation plays no role.
        const Vector2 offset = vec2(get_custom_position(part.position));
        InteractableEntry entry = widget_entry(
            turned_box(position, component.rotation, offset, STATIC_VALUE_LABEL_SIZE), StaticValue_Box, id);
        // All labels of one custom component share its id, so the part id tells them apart.
        entry.value.static_id.part_id = part.permanent_id;
        entries.push_back(entry);
    }
}

// Word components of the first two display classes show their size; level gates show scores instead.
bool has_own_static_value(const Component& component, const Prototype& prototype) {
    if (prototype.size_kind != sk_word && prototype.size_kind != sk_word_explicit) return false;
    return component.kind != com_level_gate && component.kind != com_level_delay_gate;
}

Box own_static_value_box(const Component& component) {
    const Vector2 position = vec2(component.position);
    const Vector2 corner = vec2(get_static_value_offset(component.kind)) / STATIC_VALUE_OFFSET_UNITS;
    // Here the offset names a corner of the label, not its centre as in a `WidgetPlacement`, so
    // the far corner is found by adding the full size before turning.
    return corners_box(position + rotate(corner, component.rotation),
                       position + rotate(corner + STATIC_VALUE_LABEL_SIZE, component.rotation));
}

void add_memory_widgets(std::vector<InteractableEntry>& entries, const Component& component, int64_t id) {
    const Vector2 position = vec2(component.position);
    // The limit is exclusive: a buffer of exactly 256 bytes gets neither a jump button nor a
    // scroll bar.
    const bool large = component.buffer.size.amount > LARGE_MEMORY_BYTES;
    const std::optional<WidgetPlacement> jump = get_address_jump_button_offset(component.kind);
    if (large && jump) {
        entries.push_back(widget_entry(turned_box(position, component.rotation, *jump),
                                       component.is_immutable ? AddressJumpImm_Box : AddressJump_Box, id));
    }
    const std::optional<WidgetPlacement> edit = get_buffer_edit_button_offset(component.kind);
    // The edit button does not depend on the buffer being large, unlike the other two widgets.
    if (is_edit_button_visible(component) && edit) {
        entries.push_back(widget_entry(turned_box(position, component.rotation, *edit),
                                       component.is_immutable ? BufferEditImm_Box : BufferEdit_Box, id));
    }
    const std::optional<WidgetPlacement> scroll = get_buffer_scroll_bar_offset(component.kind);
    if (component.kind == com_ram && large && scroll) {
        entries.push_back(widget_entry(turned_box(position, component.rotation, *scroll), BufferScroll_Capsule, id));
    }
}

// The prototypes of the custom components met in one pass over a board, each looked up once.
using DesignLookup = std::unordered_map<int64_t, std::shared_ptr<const Prototype>>;

std::shared_ptr<const Prototype> find_design(DesignLookup& designs, const Component& component) {
    if (component.kind != com_custom) return nullptr;
    // `try_emplace` leaves a null pointer for a new id, which is filled at once, so components
    // sharing a custom id also share one design pointer during the pass.
    auto [found, added] = designs.try_emplace(component.custom_id);
    if (added) found->second = share_prototype(component);
    return found->second;
}

// Gathers the component properties the widget boxes and kinds are computed from. If
// `component_interactables` comes to depend on another property, it has to be added here too, or a
// change of it goes unnoticed and the old boxes stay in the tree.
WidgetSource widget_source(const Component& component, const Prototype* design) {
    return {component.kind,
            component.position,
            component.rotation,
            component.is_immutable,
            is_edit_button_visible(component),
            component.buffer.size.amount,
            design};
}

// One component whose widgets must be replaced, with the source and design already worked out for
// the comparison, so the update can store them without a second lookup.
struct ChangedWidgets {
    size_t index = 0;
    WidgetSource source{};
    std::shared_ptr<const Prototype> design{};
};

void add_if_changed(std::vector<ChangedWidgets>& changed, DesignLookup& designs, const InteractableIndex& index,
                    const std::vector<Component>& components, size_t i) {
    std::shared_ptr<const Prototype> design = find_design(designs, components[i]);
    const WidgetSource source = widget_source(components[i], design.get());
    // The size test comes first, so a component beyond the recorded widgets counts as changed
    // without reading past their end.
    if (i < index.widgets.size() && index.widgets[i].source == source) return;
    // Moving the shared pointer hands over ownership without moving the prototype, so the raw
    // pointer inside `source` stays valid.
    changed.push_back({i, source, std::move(design)});
}

std::vector<ChangedWidgets> find_changed_widgets(const InteractableIndex& index,
                                                 const std::vector<Component>& components,
                                                 const std::vector<size_t>* candidates) {
    DesignLookup designs;
    std::vector<ChangedWidgets> changed;
    // Without candidates every component is compared. With them, a changed component that is not
    // listed keeps its old widgets, so the caller has to name every existing one it touched.
    if (candidates == nullptr) {
        for (size_t i = 0; i < components.size(); ++i) add_if_changed(changed, designs, index, components, i);
        return changed;
    }
    std::vector<size_t> listed = *candidates;
    // Sorting serves the binary search below, and dropping duplicates keeps a component from being
    // replaced twice and counted twice towards a reload.
    std::sort(listed.begin(), listed.end());
    listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
    for (size_t i : listed) {
        if (i < components.size()) add_if_changed(changed, designs, index, components, i);
    }
    // A longer list's new components are new to the index too.
    for (size_t i = index.widgets.size(); i < components.size(); ++i) {
        if (!std::binary_search(listed.begin(), listed.end(), i))
            add_if_changed(changed, designs, index, components, i);
    }
    return changed;
}

// The entries of components past the end of a list that became shorter.
std::vector<InteractableEntry> removed_widget_entries(const InteractableIndex& index, size_t component_count) {
    std::vector<InteractableEntry> removed;
    for (size_t i = component_count; i < index.widgets.size(); ++i) {
        removed.insert(removed.end(), index.widgets[i].entries.begin(), index.widgets[i].entries.end());
    }
    return removed;
}

// A change of most of the board (another schematic, a large paste) is loaded whole: one insertion costs
// about as much as loading a few dozen entries.
bool is_reload_cheaper(const InteractableIndex& index, const std::vector<ChangedWidgets>& changed,
                       size_t component_count) {
    // The comparison guards the unsigned subtraction, which would wrap around for a list that
    // grew.
    const size_t shrunk = index.widgets.size() > component_count ? index.widgets.size() - component_count : 0;
    // With 80 components, 10 changes give 80 and are applied singly, while 11 give 88 and cause a
    // reload. Below eight components a single change is enough, and a list that has become empty
    // always reloads, which puts the placeholder in.
    return (changed.size() + shrunk) * RELOAD_SHARE > std::max(component_count, index.widgets.size());
}

}  // namespace

std::string to_text(InteractableKind kind) {
    // The kind is used as the index, so the names have to stand in the order of the enumeration.
    static constexpr std::array NAMES = {
        "ShortCircuit_LocationPin", "Watcher_Circle",         "PushButton_Circle", "BufferScroll_Capsule",
        "KeyboardRecordStart_Box",  "KeyboardRecordStop_Box", "StaticValue_Box",   "AddressJump_Box",
        "AddressJumpImm_Box",       "BufferEdit_Box",         "BufferEditImm_Box",
    };
    return enum_text(NAMES, static_cast<size_t>(kind));
}

bool operator==(const Interactable& a, const Interactable& b) {
    // Comparing the kind first keeps the record and stop buttons of a keyboard distinct, although
    // they share both box and id.
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case ShortCircuit_LocationPin: return a.location_pin_id == b.location_pin_id;
    case Watcher_Circle: return a.watcher_id == b.watcher_id;
    case PushButton_Circle: return a.push_button_id == b.push_button_id;
    case KeyboardRecordStart_Box:
    case KeyboardRecordStop_Box: return a.keyboard_id == b.keyboard_id;
    case StaticValue_Box: return a.static_id == b.static_id;
    case BufferScroll_Capsule:
    case AddressJump_Box:
    case AddressJumpImm_Box:
    case BufferEdit_Box:
    case BufferEditImm_Box: return a.assembler_id == b.assembler_id;
    }
    return false;  // a kind outside the enumeration has no id to compare
}

namespace {

// Called by each getter before it reads its id, so asking for the id of another kind is reported
// with the field's name and the actual kind.
void check_field(const Interactable& value, const char* field, bool belongs) {
    if (!belongs) fail_field_access(field, "Interactable", "kind", to_text(value.kind));
}

}  // namespace

const ShortCircuitLocation& get_location_pin_id(const Interactable& value) {
    check_field(value, "location_pin_id", value.kind == ShortCircuit_LocationPin);
    return value.location_pin_id;
}

const WatcherButtonId& get_watcher_id(const Interactable& value) {
    check_field(value, "watcher_id", value.kind == Watcher_Circle);
    return value.watcher_id;
}

int64_t get_push_button_id(const Interactable& value) {
    check_field(value, "push_button_id", value.kind == PushButton_Circle);
    return value.push_button_id;
}

int64_t get_keyboard_id(const Interactable& value) {
    check_field(value, "keyboard_id", value.kind == KeyboardRecordStart_Box || value.kind == KeyboardRecordStop_Box);
    return value.keyboard_id;
}

const StaticValueRef& get_static_id(const Interactable& value) {
    check_field(value, "static_id", value.kind == StaticValue_Box);
    return value.static_id;
}

int64_t get_assembler_id(const Interactable& value) {
    check_field(value, "assembler_id",
                value.kind == BufferScroll_Capsule || value.kind == AddressJump_Box ||
                    value.kind == AddressJumpImm_Box || value.kind == BufferEdit_Box ||
                    value.kind == BufferEditImm_Box);
    return value.assembler_id;
}

// The corners may come in any order; turning a rectangle often swaps them, and the tree needs each
// lower bound first.
Box corners_box(Vector2 k1, Vector2 k2) {
    return {{{std::min(k1.x, k2.x), std::max(k1.x, k2.x)}, {std::min(k1.y, k2.y), std::max(k1.y, k2.y)}}};
}

// Computes the boxes from the component alone, with `id` merely copied into the entries. A
// component can yield none, or several that overlap.
std::vector<InteractableEntry> component_interactables(const Component& component, int64_t id) {
    std::vector<InteractableEntry> entries;
    const std::shared_ptr<const Prototype> prototype = share_prototype(component);
    const Vector2 position = vec2(component.position);
    const uint8_t rotation = component.rotation;
    // A custom component shows the static values of its parts and is not tested for one of its
    // own.
    if (component.kind == com_custom) {
        add_custom_static_values(entries, component, *prototype, id);
    } else if (has_own_static_value(component, *prototype)) {
        entries.push_back(widget_entry(own_static_value_box(component), StaticValue_Box, id));
    }
    if (std::optional<WidgetPlacement> watcher = get_watcher_button_offset(component.kind)) {
        entries.push_back(widget_entry(centred_box(position, rotation, *watcher), Watcher_Circle, id));
    }
    if (std::optional<WidgetPlacement> push = get_push_button_offset(component.kind)) {
        entries.push_back(widget_entry(centred_box(position, rotation, *push), PushButton_Circle, id));
    }
    if (std::optional<WidgetPlacement> record = get_keyboard_record_button_offset(component.kind)) {
        // Both buttons occupy the same box, so a query there returns both kinds and the caller has
        // to choose by whether a recording is running.
        const Box box = turned_box(position, rotation, *record);
        entries.push_back(widget_entry(box, KeyboardRecordStart_Box, id));
        entries.push_back(widget_entry(box, KeyboardRecordStop_Box, id));
    }
    add_memory_widgets(entries, component, id);
    return entries;
}

void init_interactables(InteractableIndex& index, const std::vector<Component>& components) {
    DesignLookup designs;
    // Every record is dropped and rebuilt in step with the component list, so slot i describes
    // component i.
    index.widgets.assign(components.size(), {});
    std::vector<InteractableEntry> entries;
    for (size_t i = 0; i < components.size(); ++i) {
        ComponentWidgets& widgets = index.widgets[i];
        widgets.design = find_design(designs, components[i]);
        widgets.source = widget_source(components[i], widgets.design.get());
        widgets.entries = component_interactables(components[i], static_cast<int64_t>(i));
        entries.insert(entries.end(), widgets.entries.begin(), widgets.entries.end());
    }
    // The placeholder goes into the tree but into no component's record, so later updates leave it
    // there and `get_interactables` filters it out.
    if (entries.empty()) entries.push_back(PLACEHOLDER);
    index.tree = load_rs_tree(std::move(entries), INTERACTABLES_FILL_PERCENTAGE);
    // The new tree holds no short-circuit markers, so their list is emptied to match.
    index.short_circuit_locations.clear();
}

void update_interactables(InteractableIndex& index, const std::vector<Component>& components,
                          const std::vector<size_t>* candidates) {
    // An index without a tree has nothing to compare with and is built from scratch, whatever the
    // candidates say.
    if (!index.tree.root) {
        init_interactables(index, components);
        return;
    }
    // Markers belong to no component, so the comparison below would not find them. Each update
    // leaves the index without any, and they have to be put in again afterwards.
    for (const InteractableEntry& marker : index.short_circuit_locations) delete_entry(index.tree, marker);
    index.short_circuit_locations.clear();
    std::vector<ChangedWidgets> changed = find_changed_widgets(index, components, candidates);
    if (is_reload_cheaper(index, changed, components.size())) {
        init_interactables(index, components);
        return;
    }
    // The entries of vanished components have to leave the tree before the resize, which discards
    // the only record of them.
    for (const InteractableEntry& entry : removed_widget_entries(index, components.size())) {
        delete_entry(index.tree, entry);
    }
    index.widgets.resize(components.size());
    for (ChangedWidgets& change : changed) {
        ComponentWidgets& widgets = index.widgets[change.index];
        // The recorded entries are what the tree holds for this component, so they are deleted
        // before the next line overwrites the record; the other way round, the old boxes would
        // stay clickable.
        for (const InteractableEntry& entry : widgets.entries) delete_entry(index.tree, entry);
        widgets.entries = component_interactables(components[change.index], static_cast<int64_t>(change.index));
        for (const InteractableEntry& entry : widgets.entries) insert(index.tree, entry);
        widgets.source = change.source;
        // Keeping the design alive also keeps its address from being reused, so the pointer stored
        // in `source` cannot match a different design at the next comparison.
        widgets.design = std::move(change.design);
    }
}

std::vector<InteractableEntry> get_interactables(const InteractableIndex& index, Vector2 point) {
    // A NaN or infinite coordinate has no place on the board, so it finds nothing instead of
    // reaching the tree's comparisons.
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return {};
    std::vector<InteractableEntry> found = search(index.tree, {point.x, point.y});
    // The tree answers by bounding box; this pass drops the placeholder and the hits that miss a
    // widget's true shape.
    std::erase_if(found, [&](const InteractableEntry& entry) {
        return entry == PLACEHOLDER || !is_actually_overlapping(entry.value, entry.box, point);
    });
    return found;
}

bool is_actually_overlapping(const Interactable& value, const Box& box, Vector2 point) {
    // Of all kinds, the watcher alone is tested as an ellipse; every other kind, PushButton_Circle
    // included, counts over its whole box.
    if (value.kind != Watcher_Circle) return true;
    const TreePoint c = center(box);
    // The distances are scaled by the half extents, so the outline is the unit circle. In a box
    // from 0 to 2 both ways, (0.1, 0.1) gives 0.81 + 0.81 and misses, while (1, 0.1) gives 0.81
    // and hits.
    const float a = (point.x - c[0]) / ((box[0].b - box[0].a) / 2.0f);
    const float b = (point.y - c[1]) / ((box[1].b - box[1].a) / 2.0f);
    return a * a + b * b <= 1.0f;
}

// The cursor as a fraction of the display, 0 to 1 from the main viewport's top-left corner.
Vector2 get_mouse_position(const ViewModel& camera) {
    const Vector2 fraction =
        (to_vec2(igGetMousePos()) - to_vec2(igGetMainViewport().Pos)) / to_vec2(igGetIO().DisplaySize);
    return screen_pos_to_world_pos(camera, fraction);
}

VectorRect get_interactables_rect(ComponentKind kind, int64_t custom_id) {
    // The rectangle is measured on a freshly made component with just its kind and design set, so
    // widgets that depend on the buffer size or the edit button follow that component's defaults,
    // not those of one on the board.
    Component component;
    component.kind = kind;
    component.custom_id = custom_id;
    Box rect{};
    // The union starts from an empty box, which is also the result for a kind without widgets.
    for (const InteractableEntry& entry : component_interactables(component, 0)) rect = union_of(rect, entry.box);
    return {{rect[0].a, rect[1].a}, {rect[0].b, rect[1].b}};
}

}  // namespace korvella
