// ordering_state: the working record of one ordering run and the small types
// it is made of: nets (clusters) and their pins, wire ends, solve steps.
// One record per run, created by the pass and dropped when it returns; every
// step of the pass reads and writes it by reference. Also the checked reads
// of its lists and the run's snapshots of costs and custom prototypes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "model/board/scores.hpp"
#include "model/core/allocation.hpp"
#include "model/core/geometry.hpp"
#include "model/core/model_types.hpp"
#include "model/core/preorder_types.hpp"
#include "model/core/prototype_list.hpp"
#include "model/core/schematic.hpp"
#include "model/core/sizes.hpp"
#include "model/simulation/ordering/point3_map.hpp"

namespace korvella {

// Components and wires a run may hold once custom components are expanded: about 1 GB of working lists.
inline constexpr int64_t MAX_FLATTENED_PARTS = 1'000'000;

inline constexpr Point3 NO_POINT{NO_ID, {-32768, -32768}};

struct ClusterPin {
    int64_t component_index = 0;
    int64_t pin_index = 0;  // in the component's input or output list
    bool is_input = false;
    bool operator==(const ClusterPin&) const = default;
};

// One net: wires joined end to end and the pins on their ends. Cluster 0 is the
// dummy net of unconnected pins. Its wires and pins lie in the run's net lists, one
// stretch per net (cluster_wires, cluster_pins): a block per net cost more than the nets.
struct Cluster {
    size_t first_wire = 0;  // in net_wires
    size_t wire_count = 0;
    int16_t input_count = 0;  // distinct driving components
    size_t first_pin = 0;     // in net_pins
    size_t pin_count = 0;
    Bits word_size{};
    int64_t delay = 0;
    int64_t driver = -1;  // the component that gave the net its delay
    bool operator==(const Cluster&) const = default;
};

// What the ordering loop reads and writes of a component, one small record each in a list of their own: the loop
// visits components in solve order, at random, and in the 712-byte components its few fields would lie across
// 78 MB at 100,000 components. The ready test reads it once per reader of every finished net; the widths are
// settled in it and copied back into the components once the loop ends.
struct alignas(32) SolveFacts {
    Bits word_size{};
    Bits computed_word_size{};
    int64_t other_version = 0;
    ComponentKind kind = com_none;
    CostVariantKind cost_kind = cvk_min_gate;
    bool is_late_version = false;
};

// The net being gathered on one thread; its lists keep their room from one net to the next.
struct NetInProgress {
    int64_t mark = 0;  // the net's first point: names the net in the marks, which start at -1
    std::vector<int64_t> wires{};
    std::vector<ClusterPin> pins{};
    std::vector<size_t> pin_entries{};    // the point of each pin, in wires_at
    std::vector<int64_t> drivers{};       // distinct driving components
    std::vector<int64_t> driver_marks{};  // by component: the last net found driven by it
};

// Short lists of indexes by index, all in one block: list k is items[first[k]] up to items[first[k + 1]]. A run
// has tens of thousands of them (every component's pins, every net's readers); a block each cost more to make
// and to free than the lists' contents.
struct IndexLists {
    std::vector<size_t> first{0};
    std::vector<int64_t> items{};
    bool operator==(const IndexLists&) const = default;
};

struct SolveStep {
    bool is_cluster = false;
    int64_t index = 0;  // a cluster or a component
    bool operator==(const SolveStep&) const = default;
};

struct WireEnds {
    Point3 start{};
    Point3 finish{};
    size_t start_entry = 0;  // the ends' places in wires_at, so net walks never hash a point
    size_t finish_entry = 0;
    bool operator==(const WireEnds&) const = default;
};

// The wires that end at one point, in registration order; a wire with both ends there is listed twice. Most
// points hold one or two: those stay inline, so a point needs no block of its own and a net walk reads none.
class PointWires {
public:
    void push_back(int64_t wire) {
        if (count_ < INLINE) {
            inline_[count_++] = wire;
            return;
        }
        if (count_ == INLINE) more_.assign(inline_, inline_ + INLINE);
        more_.push_back(wire);
        count_ += 1;
    }
    const int64_t* begin() const { return count_ <= INLINE ? inline_ : more_.data(); }
    const int64_t* end() const { return begin() + count_; }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    int64_t front() const { return *begin(); }
    bool operator==(const std::vector<int64_t>& list) const {
        return std::equal(begin(), end(), list.begin(), list.end());
    }

private:
    static constexpr size_t INLINE = 2;
    int64_t inline_[INLINE]{};
    size_t count_ = 0;
    std::vector<int64_t> more_{};  // every wire, once they no longer fit inline
};

struct WiresAtEntry {
    Point3 point{};
    PointWires wires{};
    // The pin at the point, the last one registered there (before nets are built).
    bool has_pin = false;
    ClusterPin pin{};
    // Marks the net that reached this point; a point lies in one net only.
    int64_t connected_in = -1;
};

// A point's place in WiresAt's entries. 32 bits keep a table slot at 24 bytes instead of 32: at 100,000
// components the table stays below the size the allocator maps afresh for every run (32 MiB), and a third
// more of it fits the caches. Registering a point checks that it can be named.
using PointEntry = uint32_t;

// Kept in the order points were first registered: nets are numbered in that
// order, so the same circuit always gives the same result.
struct WiresAt {
    std::vector<WiresAtEntry> entries{};
    Point3Map<PointEntry> entry_of{};
};

struct OrderingState {
    std::vector<Wire> wires{};                         // the input wires, then custom, bridge and link wires
    std::vector<std::optional<WireEnds>> wire_ends{};  // by wire index
    WiresAt wires_at{};
    Point3Map<int64_t> port_anchors{};
    std::vector<Component> components{};  // the input components, then parts, input buffers and late copies
    std::unordered_map<int64_t, int64_t> port_wires{};  // port -> its last link wire
    Point3Map<ClusterPin> pin_at{};  // the input buffers' pins, registered while custom components are expanded
    std::vector<int64_t> initial_solve_order{};
    IndexLists input_clusters{};                          // per component, per input pin; 0 = unconnected
    IndexLists output_clusters{};                         // per component, per output pin; 0 = unconnected
    std::vector<int32_t> open_drivers{};                  // per cluster: drivers not yet taken (cluster 0 goes below 0)
    std::vector<Cluster> clusters{};
    std::vector<int64_t> net_wires{};                     // the wires of every kept net, net after net
    std::vector<ClusterPin> net_pins{};                   // the pins of every kept net, net after net
    std::vector<size_t> net_pin_entries{};                // the point of each of net_pins, in wires_at
    IndexLists cluster_readers{};                         // per cluster, in component order
    std::vector<char> clustered_wires{};                  // by wire index
    std::vector<int64_t> wire_walks{};                    // by wire index: the last flow walk that crossed it
    int64_t walk_count = 0;
    CompileError compile_error = no_error;
    BusFlows bus_flows{};
    std::vector<char> circular_visited{};                           // by component index
    IdIndexMap component_index_by_id{};                             // the last component listed with each id
    std::unordered_map<PermanentId, int64_t> custom_index_by_id{};  // expanded instance -> its com_custom
    std::vector<SolveStep> solve_steps{};
    std::vector<char> is_ordered{};         // by component index: taken into initial_solve_order
    std::vector<SolveFacts> solve_facts{};  // by component index, from the ordering loop on (then kinds, late copies)
    int64_t critical_end = 0;
    SlotAllocator allocator{};
    int64_t state_base = 0;  // address of the shared state area, 0 when there is none
    int64_t max_flattened_parts = MAX_FLATTENED_PARTS;
    unsigned threads = 1;  // the passes that work per component, wire or net cut their lists into this many ranges
    // Read once per run, so a run sees one version of each even while the main thread edits them.
    std::shared_ptr<const CostStore> costs = std::make_shared<const CostStore>();
    std::unordered_map<int64_t, std::shared_ptr<const Prototype>> custom_prototypes{};
};

// Index lists: made from their sizes, all items 0, or from the lists themselves; list k, checked.
IndexLists index_lists_of_sizes(const std::vector<size_t>& sizes);
IndexLists index_lists_of(const std::vector<std::vector<int64_t>>& lists);
inline size_t list_count(const IndexLists& lists) { return lists.first.size() - 1; }
std::span<int64_t> list_at(IndexLists& lists, size_t k);
std::span<const int64_t> list_at(const IndexLists& lists, size_t k);

// Layered points.
Point3 p3(PermanentId layer, Point point);
Point p2(Point3 point);
// A pin's or anchor's point: the offset turned by the component's rotation, plus its position, in its layer.
Point3 component_point(const Component& component, Point offset);

// Checked reads of the working lists; IndexError outside them.
Component& component_at(OrderingState& state, int64_t index);
const Component& component_at(const OrderingState& state, int64_t index);
Cluster& cluster_at(OrderingState& state, int64_t index);
const Cluster& cluster_at(const OrderingState& state, int64_t index);
Wire& wire_at(OrderingState& state, int64_t index);
// A component's kind from its solve facts, for the steps after the ordering loop that read kinds in net or solve order.
ComponentKind solved_kind(const OrderingState& state, int64_t index);
const WireEnds& get_wire_ends(const OrderingState& state, int64_t wire_index);
int64_t input_cluster(const OrderingState& state, int64_t component_index, int64_t pin_index);
// A net's wires and pins, in the order the net was gathered.
inline std::span<const int64_t> cluster_wires(const OrderingState& state, const Cluster& cluster) {
    return {state.net_wires.data() + cluster.first_wire, cluster.wire_count};
}
inline std::span<const ClusterPin> cluster_pins(const OrderingState& state, const Cluster& cluster) {
    return {state.net_pins.data() + cluster.first_pin, cluster.pin_count};
}

// The wires that end at a point, in registration order; empty when none do.
const PointWires& find_wires_at(const OrderingState& state, Point3 point);
WiresAtEntry& wires_at_entry(OrderingState& state, size_t entry);
const WiresAtEntry& wires_at_entry(const OrderingState& state, size_t entry);

// Prototypes as this run sees them: the catalogue entry of a kind, a custom
// prototype (the empty one for an unknown id), or whichever a component has.
const Prototype& catalogue_entry(ComponentKind kind);
const Prototype& custom_prototype(OrderingState& state, int64_t custom_id);
const Prototype& component_prototype(OrderingState& state, const Component& component);
// The same for a component whose custom prototype the run has already read; InternalError if it has not.
const Prototype& known_prototype(const OrderingState& state, const Component& component);

// A component's cost under the run's cost snapshot.
Cost component_cost(const OrderingState& state, const Component& component);

bool is_port_kind(ComponentKind kind);  // load, pipelined load and store ports

// Index checks shared by the steps. The steps check millions of indexes a run: the test is inline,
// the error is made out of line.
[[noreturn]] void throw_index_error(int64_t index, size_t size, const char* what);
inline void check_index(int64_t index, size_t size, const char* what) {
    if (index < 0 || static_cast<size_t>(index) >= size) throw_index_error(index, size, what);
}

}  // namespace korvella
