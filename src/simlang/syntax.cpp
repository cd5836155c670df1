#include "syntax.hpp"

#include <functional>

namespace simlang {

namespace {

constexpr size_t FIRST_NAME_SLOTS = 1024;

uint64_t name_hash(std::string_view name) { return std::hash<std::string_view>{}(name); }

// The slot holding the name, or the free slot where it would go.
size_t find_slot(const SyntaxTree& tree, std::string_view name, uint64_t hash) {
    const size_t mask = tree.name_index.size() - 1;
    const auto short_hash = uint32_t(hash);
    for (size_t slot = size_t(hash) & mask;; slot = (slot + 1) & mask) {
        const NameSlot& entry = tree.name_index[slot];
        if (entry.id < 0) return slot;
        if (entry.hash == short_hash && tree.names[size_t(entry.id)] == name) return slot;
    }
}

void grow_index(SyntaxTree& tree) {
    const size_t slots = tree.name_index.empty() ? FIRST_NAME_SLOTS : tree.name_index.size() * 2;
    tree.name_index.assign(slots, NameSlot{});
    for (size_t id = 0; id < tree.names.size(); ++id) {
        const uint64_t hash = name_hash(tree.names[id]);
        tree.name_index[find_slot(tree, tree.names[id], hash)] = {uint32_t(hash), int(id)};
    }
}

}  // namespace

int intern_name(SyntaxTree& tree, std::string_view name) {
    if ((tree.names.size() + 1) * 2 > tree.name_index.size()) grow_index(tree);
    const uint64_t hash = name_hash(name);
    NameSlot& entry = tree.name_index[find_slot(tree, name, hash)];
    if (entry.id >= 0) return entry.id;
    entry = {uint32_t(hash), int(tree.names.size())};
    tree.names.emplace_back(name);
    return entry.id;
}

int find_name(const SyntaxTree& tree, std::string_view name) {
    if (tree.name_index.empty()) return -1;
    return tree.name_index[find_slot(tree, name, name_hash(name))].id;
}

}  // namespace simlang
