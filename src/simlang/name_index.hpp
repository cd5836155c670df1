// name_index: numbers for names, in the order the names first come, found by open addressing over the list
// that holds each name once (the syntax tree's names, the lexer's spellings).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace simlang {

struct NameSlot {
    uint32_t hash = 0;  // the name's hash, cut short: most probes that miss compare no text
    int id = -1;        // -1: free
};

namespace name_index_detail {

constexpr size_t FIRST_NAME_SLOTS = 1024;

inline uint64_t name_hash(std::string_view name) { return std::hash<std::string_view>{}(name); }

// The slot holding the name, or the free slot where it would go.
template <typename Names>
size_t find_name_slot(const std::vector<NameSlot>& index, const Names& names, std::string_view name, uint64_t hash) {
    const size_t mask = index.size() - 1;
    const auto short_hash = uint32_t(hash);
    for (size_t slot = size_t(hash) & mask;; slot = (slot + 1) & mask) {
        const NameSlot& entry = index[slot];
        if (entry.id < 0) return slot;
        if (entry.hash == short_hash && names[size_t(entry.id)] == name) return slot;
    }
}

template <typename Names>
void rehash_name_index(std::vector<NameSlot>& index, const Names& names, size_t slots) {
    index.assign(slots, NameSlot{});
    for (size_t id = 0; id < names.size(); ++id) {
        const uint64_t hash = name_hash(names[id]);
        index[find_name_slot(index, names, names[id], hash)] = {uint32_t(hash), int(id)};
    }
}

}  // namespace name_index_detail

// The hash the index files a name by.
inline uint64_t hash_name(std::string_view name) { return name_index_detail::name_hash(name); }

// Makes the index anew for `names`, all different, given their hash_name: the index interning them in order
// makes. The slots are asked for a few names ahead, as the names' own texts need not be read.
template <typename Names>
void index_hashed_names(std::vector<NameSlot>& index, const Names& names, const std::vector<uint64_t>& hashes) {
    using namespace name_index_detail;
    constexpr size_t AHEAD = 8;
    size_t slots = FIRST_NAME_SLOTS;
    while ((names.size() + 1) * 2 > slots) slots *= 2;
    index.assign(slots, NameSlot{});
    const size_t mask = slots - 1;
    for (size_t id = 0; id < names.size(); ++id) {
        if (id + AHEAD < names.size()) __builtin_prefetch(&index[size_t(hashes[id + AHEAD]) & mask], 1);
        index[find_name_slot(index, names, names[id], hashes[id])] = {uint32_t(hashes[id]), int(id)};
    }
}

// The name's number; a new name is added to `names` and numbered next. `index` is a power of two long, at
// most half full. `hash` is the name's hash_name.
template <typename Names>
int intern_hashed_name_in(std::vector<NameSlot>& index, Names& names, std::string_view name, uint64_t hash) {
    using namespace name_index_detail;
    if ((names.size() + 1) * 2 > index.size())
        rehash_name_index(index, names, index.empty() ? FIRST_NAME_SLOTS : index.size() * 2);
    NameSlot& entry = index[find_name_slot(index, names, name, hash)];
    if (entry.id >= 0) return entry.id;
    entry = {uint32_t(hash), int(names.size())};
    names.emplace_back(name);
    return entry.id;
}

template <typename Names>
int intern_name_in(std::vector<NameSlot>& index, Names& names, std::string_view name) {
    return intern_hashed_name_in(index, names, name, hash_name(name));
}

// Sizes the index so that it takes `count` names without growing.
template <typename Names>
void reserve_name_index(std::vector<NameSlot>& index, const Names& names, size_t count) {
    using namespace name_index_detail;
    size_t slots = FIRST_NAME_SLOTS;
    while ((count + 1) * 2 > slots) slots *= 2;
    if (slots > index.size()) rehash_name_index(index, names, slots);
}

// -1 when the name was never given a number.
template <typename Names>
int find_name_in(const std::vector<NameSlot>& index, const Names& names, std::string_view name) {
    using namespace name_index_detail;
    if (index.empty()) return -1;
    return index[find_name_slot(index, names, name, name_hash(name))].id;
}

}  // namespace simlang
