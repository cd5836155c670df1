// interactables: the hit areas of the small clickable widgets on components (probe-link buttons, push
// buttons, keyboard record buttons, memory widgets, static value labels, short-circuit markers) and the
// board-wide index in which the board input finds the widgets under the mouse. The index is bulk-loaded when a
// board is loaded; after every other static update only the widgets of the components that changed are taken
// out and put in again. It is queried every frame; a query lists its hits in the index's depth-first order,
// and callers take the first that accepts. Also the bounding rectangle of a default component's widgets,
// which frames its preview image. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/core/model_types.hpp"
#include "model/core/prototype_list.hpp"
#include "presenter/state/popups.hpp"
#include "presenter/values/camera.hpp"
#include "presenter/values/rtree/rtree.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

// ---- Constants -----------------------------------------------------------------------------------------------

inline constexpr int64_t INTERACTABLES_FILL_PERCENTAGE = 40;

// ---- Records -------------------------------------------------------------------------------------------------

enum class InteractableKind : uint8_t {
    ShortCircuit_LocationPin = 0,  // exact test: the whole box, as for every kind but Watcher_Circle
    Watcher_Circle = 1,            // exact test: the ellipse inscribed in the box
    PushButton_Circle = 2,
    BufferScroll_Capsule = 3,
    KeyboardRecordStart_Box = 4,  // a keyboard has both record entries, with one box
    KeyboardRecordStop_Box = 5,
    StaticValue_Box = 6,
    AddressJump_Box = 7,
    AddressJumpImm_Box = 8,  // the Imm kinds belong to memories the level fixed
    BufferEdit_Box = 9,
    BufferEditImm_Box = 10,
};

std::string to_text(InteractableKind kind);

// Where the running circuit has a short circuit: an output pin of a component, or (negative pin index)
// the component as a whole. `text` joins the marker's hover hint.
struct ShortCircuitLocation {
    int64_t component_id = 0;
    int64_t pin_index = 0;
    std::string text{};
    bool operator==(const ShortCircuitLocation&) const = default;
};

struct WatcherButtonId {
    int64_t component_id = 0;
    uint8_t flag = 0;  // 0 in every entry built here
    bool operator==(const WatcherButtonId&) const = default;
};

// A component id is the component's index in the board's component list. Each kind has one id field; the
// checked getters below read it.
struct Interactable {
    InteractableKind kind = InteractableKind::ShortCircuit_LocationPin;
    ShortCircuitLocation location_pin_id{};  // ShortCircuit_LocationPin
    WatcherButtonId watcher_id{};            // Watcher_Circle
    int64_t push_button_id = 0;              // PushButton_Circle
    int64_t keyboard_id = 0;                 // KeyboardRecordStart_Box, KeyboardRecordStop_Box
    StaticValueRef static_id{};              // StaticValue_Box: part_id NO_ID for the component's own label
    int64_t assembler_id = 0;                // BufferScroll_Capsule and the address-jump and edit boxes
};

// Equal kinds and equal id fields of that kind; the other fields do not count.
bool operator==(const Interactable& a, const Interactable& b);

using InteractableEntry = LeafEntry<Interactable>;

// What a component's widgets are made from: while none of it changes, neither do its entries.
struct WidgetSource {
    ComponentKind kind = com_none;
    Point position{};
    uint8_t rotation = 0;
    bool is_immutable = false;
    bool edit_button_visible = false;
    int64_t buffer_bytes = 0;
    const Prototype* design = nullptr;  // com_custom: the prototype whose static values it shows
    bool operator==(const WidgetSource&) const = default;
};

// The entries one component has in the tree, and what they were made from.
struct ComponentWidgets {
    WidgetSource source{};
    std::shared_ptr<const Prototype> design{};  // holds source.design, so that its address is not reused
    std::vector<InteractableEntry> entries{};
};

// The board's index: `tree` is bulk-loaded by init_interactables and patched by update_interactables;
// `widgets` lists what each component (by index) has in it; `short_circuit_locations` lists the marker entries
// that update_short_circuit_locations put into the current tree.
struct InteractableIndex {
    RStarTree<Interactable> tree{};
    std::vector<ComponentWidgets> widgets{};
    std::vector<InteractableEntry> short_circuit_locations{};
};

// The loaded board's index: brought up to date after every static update (reload_interactables), read by the
// board input.
inline InteractableIndex board_interactables{};

// ---- Reading an interactable's id (InternalError under another kind) -----------------------------------------

const ShortCircuitLocation& get_location_pin_id(const Interactable& value);
const WatcherButtonId& get_watcher_id(const Interactable& value);
int64_t get_push_button_id(const Interactable& value);
int64_t get_keyboard_id(const Interactable& value);
const StaticValueRef& get_static_id(const Interactable& value);
int64_t get_assembler_id(const Interactable& value);

// ---- Hit areas -----------------------------------------------------------------------------------------------

// The box spanned by two opposite corners.
Box corners_box(Vector2 k1, Vector2 k2);

// The widgets of one component, in a fixed order, with `id` in their id fields.
std::vector<InteractableEntry> component_interactables(const Component& component, int64_t id);

// Rebuilds the index from every component's widgets and drops the short-circuit markers.
void init_interactables(InteractableIndex& index, const std::vector<Component>& components);
// Drops the short-circuit markers and replaces the entries of the components whose widgets changed since the
// last load or update, through the tree's own deletion and insertion; the components' widgets are then those
// a rebuild would make. An index never loaded, or a board on which most widgets changed, is loaded anew.
// `candidates`, when given, lists (in any order, repeats allowed) every component that may have changed;
// the others are not looked at.
void update_interactables(InteractableIndex& index, const std::vector<Component>& components,
                          const std::vector<size_t>* candidates = nullptr);

// The entries whose box holds the point and that pass the exact test, in the index's order. A point that
// is not finite (the mouse over a minimised window) finds nothing.
std::vector<InteractableEntry> get_interactables(const InteractableIndex& index, Vector2 point);
bool is_actually_overlapping(const Interactable& value, const Box& box, Vector2 point);

// The board point under the GUI's mouse cursor through the board camera; inside a frame of the platform's
// GUI.
Vector2 get_mouse_position(const ViewModel& camera);

// The bounding rectangle of the origin and every widget box of a default component of the kind (at the
// origin, unturned, with an empty memory).
VectorRect get_interactables_rect(ComponentKind kind, int64_t custom_id);

}  // namespace korvella
