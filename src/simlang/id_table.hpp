// id_table: a map from 64-bit keys to ids, open addressing in one flat list, for lookups that a
// compile makes hundreds of thousands of times (the checker's names by scope).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace simlang {

struct IdSlot {
    uint64_t key = 0;
    int id = -1;  // -1: free
};

struct IdTable {
    std::vector<IdSlot> slots{};  // a power of two long, at most half full
    size_t count = 0;
};

// -1 when the key has no id.
int find_id(const IdTable& table, uint64_t key);
// Gives the key its id, replacing the one it had.
void set_id(IdTable& table, uint64_t key, int id);
// Sizes the table so that it takes `count` keys without growing.
void reserve_ids(IdTable& table, size_t count);
// Forgets every key, keeping the room.
void clear_ids(IdTable& table);

}  // namespace simlang
