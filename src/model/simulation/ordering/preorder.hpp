// preorder: circuit ordering. Turns the components and wires of a schematic
// into an ordering result: custom components flattened, RAM ports joined, wires
// gathered into nets, components put into evaluation order, widths inferred,
// every value given its slot in the simulation state, the delay and gate
// scores, and either the critical path or one circular dependency marked.
// One call is one run; it owns its slot allocator and keeps nothing between
// calls. On large boards the passes that work per component, wire or net run
// on several threads, with the same result. Lists the caller keeps are never changed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/core/model_types.hpp"
#include "model/core/preorder_types.hpp"
#include "model/core/schematic.hpp"
#include "model/simulation/ordering/ordering_state.hpp"

namespace korvella {

// What a run needs of the memory manager and of the simulation host; the build worker fills it.
struct PreorderServices {
    // Gives every memory component of the list that has none its buffer; the worker wraps the memory
    // manager's create_missing_buffers over its live buffers. It must not add or remove components.
    std::function<void(std::vector<Component>& components, const std::string& save_path, const std::string& level_path,
                       const std::string& level_id, int64_t build_id)>
        create_missing_buffers{};
    // Address of the shared state area. 0 when there is none: links to state values then get no pointer.
    int64_t state_base = 0;
    // Threads for the passes that work per component, wire or net; 0 chooses by the board's size and the
    // cores. The result is the same with any number.
    unsigned threads = 0;
    // Storage for the points' list kept from run to run, or none: at 100,000 components the list is a block
    // the allocator maps on its own, which every run would otherwise fault in afresh. Taken at the start of a
    // run, handed back emptied at its end; what it held never changes a result.
    std::vector<WiresAtEntry>* spare_point_entries = nullptr;
};

// Room in the points' list for a board of `wires` wires, as a run reserves it: a board edited since the last run
// often has a wire or two more, and a little room spares the kept storage from being replaced at each such edit.
void reserve_point_entries(std::vector<WiresAtEntry>& entries, size_t wires);

// The start of every run: the working copies, a fresh slot allocator, the wires' marks cleared and the
// top-level wires registered. The later steps work on the state it returns. Lists handed over become the
// working copies themselves, which spares copying a large circuit.
OrderingState start_ordering(const std::vector<Component>& components, const std::vector<Wire>& wires,
                             const PreorderServices& services);
OrderingState start_ordering(std::vector<Component>&& components, std::vector<Wire>&& wires,
                             const PreorderServices& services);

// The build worker's run. An empty level id creates no buffers. The worker hands over the lists of its
// request, which it no longer needs; room for the late copies (count_late_copies) spares one more move.
void preorder(const std::string& campaign_name, const std::vector<Component>& components,
              const std::vector<Wire>& wires, const PreorderServices& services, const std::string& save_path,
              const std::string& level_id, int64_t build_id, PreorderResult& result);
void preorder(const std::string& campaign_name, std::vector<Component>&& components, std::vector<Wire>&& wires,
              const PreorderServices& services, const std::string& save_path, const std::string& level_id,
              int64_t build_id, PreorderResult& result);

// The run for callers off the build worker (campaign loading, hardware export): no buffers, no state area.
void preorder(const std::vector<Component>& components, const std::vector<Wire>& wires, PreorderResult& result);

}  // namespace korvella
