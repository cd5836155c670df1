// label_trie: the dotted alias paths of the included files that an assembly
// run has read to their end. Label resolution asks it whether a qualified name
// can no longer be defined. One trie per run; names are split at every "."
// and compared byte for byte, empty components included.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvella {

struct LabelTrieEntry;

// The root; a node without children ends a recorded prefix. The empty trie
// is a root without children.
struct LabelPrefixTrie {
    // In the order they were added. No "{}": a default member initializer needs the element type complete
    // under clang with libstdc++ 12, and LabelTrieEntry is not yet.
    std::vector<LabelTrieEntry> children;
    bool operator==(const LabelPrefixTrie&) const = default;
};

struct LabelTrieEntry {
    std::string name{};
    LabelPrefixTrie child{};
    bool operator==(const LabelTrieEntry&) const = default;
};

// Records the name; whatever was recorded below it is dropped.
void add_prefix(LabelPrefixTrie& trie, std::string_view name);
// Whether the name is a recorded prefix with nothing recorded below it.
bool is_resolved(const LabelPrefixTrie& trie, std::string_view name);

}  // namespace korvella
