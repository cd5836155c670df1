/*
 * Stores prototypes in an open-addressed table with a dense list of live ids beside it. The
 * functions that take a map do the work, and their lookups go through probe and find_slot; the
 * run-wide ones lock the single RunMap and hand its map on. That lock is not recursive, so code
 * holding it must call only the forms that take a map. Readers receive shared pointers, so a
 * prototype in use outlives its replacement in the table. The body test at the end holds such a
 * pointer while it walks the rectangles.
 */
#include "model/board/custom_prototype_list.hpp"

#include <cstdlib>
#include <mutex>
#include <shared_mutex>

#include "model/core/added_texts.hpp"
#include "model/core/checked_math.hpp"
#include "model/core/errors.hpp"
#include "model/core/translations.hpp"

namespace korvella {

namespace {

constexpr int64_t NO_SLOT = -1;

// Every field zero or empty, the size kind included.
std::shared_ptr<const Prototype> empty_custom_prototype() {
    // One shared instance, built on first use. Lookups of an absent id therefore return a pointer
    // that can be dereferenced without a null check.
    static const std::shared_ptr<const Prototype> empty = [] {
        Prototype prototype{};
        prototype.size_kind = static_cast<SizeKind>(0);
        return std::make_shared<const Prototype>(prototype);
    }();
    return empty;
}

// The cast keeps the low 16 bits, so any id, negative ones included, gives an index inside the
// 65536 slots: 65541 goes to slot 5 and -1 to slot 65535.
int64_t home_slot(int64_t custom_id) { return static_cast<int64_t>(static_cast<uint16_t>(custom_id)); }

// The slot holding the id, else the first empty slot of its run; NO_SLOT when every slot holds another id,
// so that a probe for an absent id ends even in a full table.
int64_t probe(const CustomPrototypeMap& map, int64_t custom_id) {
    int64_t index = home_slot(custom_id);
    for (int64_t visited = 0; visited < CC_SLOT_COUNT; ++visited) {
        int64_t held = map.cc_hashmap[static_cast<size_t>(index)].custom_id;
        // Stopping at the first empty slot is right only while slots are never emptied. If ids 5
        // and 65541 sit in slots 5 and 6, clearing slot 5 would make 65541 unreachable.
        if (held == custom_id || held == 0) return index;
        // Wraps from slot 65535 to slot 0, so a run may cross the end of the table.
        index = (index + 1) % CC_SLOT_COUNT;
    }
    return NO_SLOT;
}

const CustomPrototypeSlot* find_slot(const CustomPrototypeMap& map, int64_t custom_id) {
    int64_t index = probe(map, custom_id);
    if (index == NO_SLOT) return nullptr;
    const CustomPrototypeSlot& slot = map.cc_hashmap[static_cast<size_t>(index)];
    // Probe may have stopped at an empty slot, so the id is compared again. Id 0 is ruled out
    // separately because it would match an empty slot.
    return slot.custom_id == custom_id && custom_id != 0 ? &slot : nullptr;
}

std::shared_ptr<const Prototype> share_custom_prototype(const CustomPrototypeMap& map, int64_t custom_id) {
    const CustomPrototypeSlot* slot = find_slot(map, custom_id);
    return slot ? slot->prototype : empty_custom_prototype();
}

std::string too_many_custom_components() { return translate(TEXT_TOO_MANY_CUSTOM_COMPONENTS); }

// The run's map. Readers on the build worker take the shared lock; the main thread's writes take it whole.
struct RunMap {
    std::shared_mutex lock{};
    CustomPrototypeMap map{};
    uint64_t version = 0;  // counts the changes
};

RunMap& run_map() {
    static RunMap instance{};
    return instance;
}

std::shared_ptr<const Prototype> share_run_prototype(int64_t custom_id) {
    RunMap& run = run_map();
    // The lock covers only the search and the copying of the pointer; the caller reads the
    // prototype after the lock is released.
    std::shared_lock guard(run.lock);
    return share_custom_prototype(run.map, custom_id);
}

// Wide arithmetic: a point farther than 16 bits can hold is certainly off the body.
int64_t wide_taxi_distance(Point a, Point b) { return std::abs(int64_t{a.x} - b.x) + std::abs(int64_t{a.y} - b.y); }

}  // namespace

Prototype get_custom_prototype(const CustomPrototypeMap& map, int64_t custom_id) {
    return *share_custom_prototype(map, custom_id);
}

bool in_custom_prototypes(const CustomPrototypeMap& map, int64_t custom_id) {
    return find_slot(map, custom_id) != nullptr;
}

std::vector<CustomPrototypeEntry> live_custom_prototypes(const CustomPrototypeMap& map) {
    std::vector<CustomPrototypeEntry> entries{};
    entries.reserve(static_cast<size_t>(map.cc_length));
    for (int64_t i = 0; i < map.cc_length; ++i) {
        const LiveCustomPrototype& live = map.cc_live_values[static_cast<size_t>(i)];
        // The live entry remembers its slot, so no probing is needed here. Each prototype is
        // copied whole; live_custom_ids is the cheaper choice when the ids are enough.
        entries.push_back({live.custom_id, *map.cc_hashmap[live.slot].prototype});
    }
    return entries;
}

std::vector<int64_t> live_custom_ids(const CustomPrototypeMap& map) {
    std::vector<int64_t> ids{};
    ids.reserve(static_cast<size_t>(map.cc_length));
    for (int64_t i = 0; i < map.cc_length; ++i) ids.push_back(map.cc_live_values[static_cast<size_t>(i)].custom_id);
    return ids;
}

std::string custom_prototypes_set(CustomPrototypeMap& map, int64_t custom_id, const Prototype& prototype) {
    KV_CHECK(custom_id != 0, "custom id 0 is not a valid id");
    int64_t index = probe(map, custom_id);
    // NO_SLOT is tested first because -1 must not be used as an index.
    bool is_new = index == NO_SLOT || map.cc_hashmap[static_cast<size_t>(index)].custom_id != custom_id;
    // The limit applies to new ids only, so a stored id can still be replaced when the list is
    // full. With cc_length 9999 a new id takes the last live entry; at 10000 the next one is
    // refused, before anything in the map has changed.
    if (is_new && (index == NO_SLOT || map.cc_length >= CC_LIVE_CAPACITY)) return too_many_custom_components();
    CustomPrototypeSlot& slot = map.cc_hashmap[static_cast<size_t>(index)];
    if (is_new) {
        map.cc_live_values[static_cast<size_t>(map.cc_length)] = {custom_id, static_cast<uint16_t>(index)};
        map.cc_length += 1;
        map.taken_slots += 1;
    }
    slot.custom_id = custom_id;
    slot.prototype = std::make_shared<const Prototype>(prototype);
    return "";
}

void custom_prototypes_del(CustomPrototypeMap& map, int64_t custom_id) {
    if (find_slot(map, custom_id) == nullptr) return;
    for (int64_t i = 0; i < map.cc_length; ++i) {
        LiveCustomPrototype& live = map.cc_live_values[static_cast<size_t>(i)];
        if (live.custom_id != custom_id) continue;
        // The last live entry fills the gap, so the list stays dense but loses its order: deleting
        // 7 from 7, 8, 9 leaves 9, 8.
        live = map.cc_live_values[static_cast<size_t>(map.cc_length - 1)];
        map.cc_length -= 1;
        return;
    }
}

// The temporary pointer lives until the copy is complete, so a replacement stored meanwhile cannot
// free the prototype being copied.
Prototype get_custom_prototype(int64_t custom_id) { return *share_run_prototype(custom_id); }

bool in_custom_prototypes(int64_t custom_id) {
    RunMap& run = run_map();
    std::shared_lock guard(run.lock);
    return in_custom_prototypes(run.map, custom_id);
}

bool notin_custom_prototypes(int64_t custom_id) { return !in_custom_prototypes(custom_id); }

Prototype get_prototype(const Component& component) { return *share_prototype(component); }

std::vector<CustomPrototypeEntry> live_custom_prototypes() {
    RunMap& run = run_map();
    std::shared_lock guard(run.lock);
    return live_custom_prototypes(run.map);
}

std::vector<int64_t> live_custom_ids() {
    RunMap& run = run_map();
    std::shared_lock guard(run.lock);
    return live_custom_ids(run.map);
}

std::string custom_prototypes_set(int64_t custom_id, const Prototype& prototype) {
    RunMap& run = run_map();
    std::unique_lock guard(run.lock);
    // Raised before the outcome is known, so a refused prototype moves the version too.
    ++run.version;
    return custom_prototypes_set(run.map, custom_id, prototype);
}

void custom_prototypes_del(int64_t custom_id) {
    RunMap& run = run_map();
    std::unique_lock guard(run.lock);
    ++run.version;
    custom_prototypes_del(run.map, custom_id);
}

uint64_t custom_prototypes_version() {
    RunMap& run = run_map();
    std::shared_lock guard(run.lock);
    return run.version;
}

std::shared_ptr<const Prototype> share_prototype(ComponentKind kind, int64_t custom_id) {
    // Only com_custom looks at custom_id; for the other kinds it is ignored.
    if (kind == com_custom) return share_run_prototype(custom_id);
    // Aliasing an empty owner: the catalogue lives for the whole run.
    return std::shared_ptr<const Prototype>(std::shared_ptr<const Prototype>{}, &get_builtin_prototype(kind));
}

std::shared_ptr<const Prototype> share_prototype(const Component& component) {
    return share_prototype(component.kind, component.custom_id);
}

// Both ends belong to their range: 3..5 and 5..9 overlap at 5, while 3..4 and 5..9 do not.
bool overlaps(int16_t a_low, int16_t a_high, int16_t b_low, int16_t b_high) {
    return a_low <= b_high && b_low <= a_high;
}

bool contains(const Rect& rect, Point point) {
    // The last column inside is x + w - 1: x 5 and w 3 cover 5, 6 and 7. A width of 0 puts the end
    // before the start, so no point matches.
    int16_t x_end = checked_sub<int16_t>(checked_add<int16_t>(rect.x, rect.w), 1);
    if (!overlaps(point.x, point.x, rect.x, x_end)) return false;
    int16_t y_end = checked_sub<int16_t>(checked_add<int16_t>(rect.y, rect.h), 1);
    return overlaps(point.y, point.y, rect.y, y_end);
}

bool shape_contains(const Component& component, Point point) {
    std::shared_ptr<const Prototype> prototype = share_prototype(component);
    // A cheap rejection before any rectangle is rotated. It relies on max_radius being at least
    // the taxi distance from the position to the farthest cell of the shape.
    if (wide_taxi_distance(component.position, point) > prototype->max_radius) return false;
    for (const Rect& rect : prototype->shape) {
        // The rectangle is relative to the component, so it is rotated about the component's
        // origin first and only then shifted to the board position.
        if (contains(rotate(rect, component.rotation) + component.position, point)) return true;
    }
    return false;
}

}  // namespace korvella
