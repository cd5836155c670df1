/*
 * Keys hash to a starting slot and probe linearly from there; lookup and insertion share that
 * walk, which ends at the key or at the first free slot. Insertion grows the table before it
 * probes, so a free slot remains to stop the walk. An empty table has no slots to probe, so lookup
 * answers for it first.
 */
#include "id_table.hpp"

#include <algorithm>

namespace simlang {

namespace {

constexpr size_t FIRST_ID_SLOTS = 64;

size_t first_slot(const IdTable& table, uint64_t key) {
    return size_t((key * 0x9E3779B97F4A7C15ull) >> 20) & (table.slots.size() - 1);
}

// The slot holding the key, or the free slot where it would go.
size_t find_id_slot(const IdTable& table, uint64_t key) {
    const size_t mask = table.slots.size() - 1;
    for (size_t slot = first_slot(table, key);; slot = (slot + 1) & mask) {
        const IdSlot& entry = table.slots[slot];
        if (entry.id < 0 || entry.key == key) return slot;
    }
}

void rehash_id_table(IdTable& table, size_t slots) {
    std::vector<IdSlot> old = std::move(table.slots);
    table.slots.assign(slots, IdSlot{});
    for (const IdSlot& entry : old)
        if (entry.id >= 0) table.slots[find_id_slot(table, entry.key)] = entry;
}

}  // namespace

int find_id(const IdTable& table, uint64_t key) {
    if (table.slots.empty()) return -1;
    return table.slots[find_id_slot(table, key)].id;
}

void set_id(IdTable& table, uint64_t key, int id) {
    // 64 slots take 32 keys. At a count of 32 the next call doubles them, even if it only replaces
    // an id.
    if ((table.count + 1) * 2 > table.slots.size())
        rehash_id_table(table, table.slots.empty() ? FIRST_ID_SLOTS : table.slots.size() * 2);
    IdSlot& entry = table.slots[find_id_slot(table, key)];
    if (entry.id < 0) ++table.count;
    entry = {key, id};
}

void clear_ids(IdTable& table) {
    std::fill(table.slots.begin(), table.slots.end(), IdSlot{});
    table.count = 0;
}

void reserve_ids(IdTable& table, size_t count) {
    size_t slots = FIRST_ID_SLOTS;
    while ((count + 1) * 2 > slots) slots *= 2;
    if (slots > table.slots.size()) rehash_id_table(table, slots);
}

}  // namespace simlang
