// drawn_board: what the last static pass drew, so that the next one redraws only what changed. For every
// component (by index) a digest of everything its drawing reads, and where its instances lie in each mesh it
// uses (its lanes); the pin records of both planes as uploaded; and the values outside the board that every
// component's drawing reads. A record that does not match the meshes it describes is not used. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "model/core/board_journal.hpp"
#include "model/core/model_types.hpp"
#include "model/core/prototype_list.hpp"
#include "model/core/translations.hpp"

namespace korvella {

struct PresenterContext;

// The meshes a component draws into. The body lane is the body mesh of its kind in its plane; screens,
// comments and pins are its plane's; the add-on lanes are shared by both planes. A static value takes one slot
// of the value mesh and the same slot of the plate mesh.
enum DrawnLane : uint8_t {
    dl_body,
    dl_screen,
    dl_comment,
    dl_port_color,
    dl_static_value,
    dl_button,
    dl_segment,
    dl_bit_watchee,
    dl_word_watchee,
    dl_pins,
};
inline constexpr size_t DRAWN_LANE_COUNT = 10;

enum DrawnPlane : uint8_t { dp_board = 0, dp_ghost = 1 };

struct DrawnComponent {
    uint64_t digest = 0;
    bool drawn = false;        // a kind the static pass draws
    bool memory_view = false;  // a memory, or a component with memory ports: the memory views read it
    DrawnPlane plane = dp_board;
    ComponentKind kind = com_none;
    uint32_t draw_mode = 0;                          // its kind's button sprites (draw_mode_button)
    std::array<uint32_t, DRAWN_LANE_COUNT> first{};  // its first slot in each lane
    std::array<uint32_t, DRAWN_LANE_COUNT> count{};  // and how many it has there
    bool operator==(const DrawnComponent&) const = default;
};

// What every component's drawing reads besides the board: a change redraws the whole board.
struct DrawnContext {
    std::string level{};
    std::shared_ptr<const TranslationEntries> language{};  // compared by identity: replaced whole on a switch
    bool dev_mode = false;
    bool recording_keyboard = false;
    int64_t display_numbers_as = 0;
    bool show_delay = false;
    uint64_t prototypes = 0;  // the custom prototypes' version: the digests name designs by address
    bool operator==(const DrawnContext&) const = default;
};

// The custom prototypes of one pass over the board by custom id, each looked up once.
using DrawnDesigns = std::map<int64_t, std::shared_ptr<const Prototype>>;

struct DrawnBoard {
    bool valid = false;  // false: the next static pass draws the whole board
    DrawnContext context{};
    std::vector<DrawnComponent> components{};
    std::vector<uint32_t> totals{};              // the instances of each mesh as the pass left them, by lane mesh
    std::array<std::vector<uint8_t>, 2> pins{};  // the pin records of each plane, as uploaded
    // The prototypes the digests name by address, held so that no new prototype takes one of the addresses.
    DrawnDesigns designs{};
    int64_t patched_passes = 0;  // passes that drew only what changed
    int64_t digests = 0;         // the component digests the last pass computed
    // Where the pass stands in the board's journal: the components named after it are the ones to compare.
    JournalCursor journal{};
    // By index, the components whose record another's digest reads (a memory's ports, a load port's memory):
    // a change of one compares the whole board. Marks only come off with a pass over the whole board.
    std::vector<uint8_t> read_by_others{};
    bool reads_past_end = false;  // a digest reads an index past the board
    bool level_gates = false;     // the board holds a level gate: every pass draws it whole
    // The components whose drawing changed since the hit-test index last took them (take_redrawn); all of them
    // after a pass over the whole board.
    std::vector<size_t> redrawn{};
    bool redrawn_all = true;
};

// The components to compare for the hit-test index, which reads nothing a digest leaves out; nothing when
// every component is to be compared. The list starts again empty.
std::optional<std::vector<size_t>> take_redrawn(DrawnBoard& board);

DrawnContext drawn_context(const PresenterContext& presenter_ctx);

// The prototype of a custom component (null for other kinds), looked up in the run's prototypes once a pass.
const Prototype* drawn_design(DrawnDesigns& designs, const Component& component);

// A digest of everything the static pass draws of the component: the component's own fields that its body,
// labels, values, buttons, marks and pins read, and what it reads of the components it names (the memory of a
// load port, the ports of a memory). `design` is its custom prototype (null for other kinds).
uint64_t component_digest(const Component& component, std::span<const Component> components, const Prototype* design);

// Memories, and components with memory ports, feed the memory views.
bool feeds_memory_views(const Component& component);

}  // namespace korvella
