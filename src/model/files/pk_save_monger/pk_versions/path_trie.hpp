// path_trie: the folders a package writer has listed so far. A leaf marks a
// recorded folder and covers everything below it; the root is never a leaf.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvella {

struct PathTrieChild;

struct PathTrie {
    bool is_leaf = false;
    // Inner nodes only. No "{}": a default member initializer needs the element type complete under clang
    // with libstdc++ 12, and PathTrieChild is not yet.
    std::vector<PathTrieChild> children;
};

struct PathTrieChild {
    std::string name{};
    PathTrie node{};
};

// Paths split at "/" and backslash; empty pieces count as parts.
PathTrie initPathTrie();
void insert(PathTrie& trie, std::string_view path);
bool contains(const PathTrie& trie, std::string_view path);

}  // namespace korvella
