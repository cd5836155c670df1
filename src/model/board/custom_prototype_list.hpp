// custom_prototype_list: the store of custom-component prototypes for the whole
// run, keyed by custom id, and `get_prototype`, the one way to reach any
// component's prototype. Also the test whether a point lies on a component's body.
// The run's map is written on the main thread and read by circuit ordering on
// the build worker; the functions without a map argument lock it. A map of the
// caller's own (the functions taking one) has no lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/core/geometry.hpp"
#include "model/core/model_types.hpp"
#include "model/core/prototype_list.hpp"
#include "model/core/translations.hpp"

namespace korvella {

inline constexpr int64_t CC_SLOT_COUNT = 65536;
inline constexpr int64_t CC_LIVE_CAPACITY = 10000;

// A slot, once it holds an id, keeps it for the whole run; deleting only takes the id out of the live list.
struct CustomPrototypeSlot {
    int64_t custom_id = 0;                         // 0: the slot is empty
    std::shared_ptr<const Prototype> prototype{};  // never changed in place, so readers may keep it
};

struct LiveCustomPrototype {
    int64_t custom_id = 0;
    uint16_t slot = 0;
    bool operator==(const LiveCustomPrototype&) const = default;
};

// Open addressing with linear probing from the id's low 16 bits.
struct CustomPrototypeMap {
    std::vector<CustomPrototypeSlot> cc_hashmap = std::vector<CustomPrototypeSlot>(CC_SLOT_COUNT);
    std::vector<LiveCustomPrototype> cc_live_values = std::vector<LiveCustomPrototype>(CC_LIVE_CAPACITY);
    int64_t cc_length = 0;  // live entries are cc_live_values[0 .. cc_length - 1]
    int64_t taken_slots = 0;
};

struct CustomPrototypeEntry {
    int64_t custom_id = 0;
    Prototype prototype{};
};

// Lookups in the run's map. An absent id yields the all-empty prototype and is never added by a lookup.
Prototype get_custom_prototype(int64_t custom_id);
bool in_custom_prototypes(int64_t custom_id);
bool notin_custom_prototypes(int64_t custom_id);
Prototype get_prototype(const Component& component);
std::vector<CustomPrototypeEntry> live_custom_prototypes();
std::vector<int64_t> live_custom_ids();  // the ids of live_custom_prototypes, without copying prototypes

// Changes to the run's map (main thread). `custom_prototypes_set` answers "" when stored, otherwise the
// player-visible reason it refused; custom id 0 is an InternalError.
std::string custom_prototypes_set(int64_t custom_id, const Prototype& prototype);
void custom_prototypes_del(int64_t custom_id);
// Counts the changes to the run's map, so that what was drawn from its prototypes can tell it is out of date.
uint64_t custom_prototypes_version();

// The same operations on a map of the caller's own.
Prototype get_custom_prototype(const CustomPrototypeMap& map, int64_t custom_id);
bool in_custom_prototypes(const CustomPrototypeMap& map, int64_t custom_id);
std::vector<CustomPrototypeEntry> live_custom_prototypes(const CustomPrototypeMap& map);
std::vector<int64_t> live_custom_ids(const CustomPrototypeMap& map);
std::string custom_prototypes_set(CustomPrototypeMap& map, int64_t custom_id, const Prototype& prototype);
void custom_prototypes_del(CustomPrototypeMap& map, int64_t custom_id);

// The prototype of a component without copying it; built-in entries are shared with PROTOTYPES.
std::shared_ptr<const Prototype> share_prototype(const Component& component);
std::shared_ptr<const Prototype> share_prototype(ComponentKind kind, int64_t custom_id);

// Bodies on the board.
bool overlaps(int16_t a_low, int16_t a_high, int16_t b_low, int16_t b_high);
bool contains(const Rect& rect, Point point);
bool shape_contains(const Component& component, Point point);

}  // namespace korvella
