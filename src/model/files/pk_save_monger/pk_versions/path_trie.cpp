/*
 * Tells whether a path is a recorded folder or lies below one, by walking its parts down a tree of
 * names. insert and contains split paths the same way, so "a/b" and "a\b" are equal. Both stop at
 * the first leaf, which stands for its whole subtree.
 */
#include "model/files/pk_save_monger/pk_versions/path_trie.hpp"

#include <algorithm>

namespace korvella {

namespace {

std::vector<std::string_view> path_parts(std::string_view path) {
    std::vector<std::string_view> parts{};
    size_t start = 0;
    for (;;) {
        size_t separator = path.find_first_of("/\\", start);
        // At the last part separator is npos and substr clamps the length, so the empty path gives
        // one empty part.
        parts.push_back(path.substr(start, separator - start));
        if (separator == std::string_view::npos) return parts;
        start = separator + 1;
    }
}

template <typename Trie>
auto find_child(Trie& trie, std::string_view name) {
    return std::find_if(trie.children.begin(), trie.children.end(),
                        [name](const PathTrieChild& child) { return child.name == name; });
}

PathTrie& child_or_new(PathTrie& trie, std::string_view name) {
    auto found = find_child(trie, name);
    if (found != trie.children.end()) return found->node;
    trie.children.push_back({std::string(name), {}});
    return trie.children.back().node;
}

}  // namespace

PathTrie initPathTrie() { return {}; }

void insert(PathTrie& trie, std::string_view path) {
    std::vector<std::string_view> parts = path_parts(path);
    PathTrie* node = &trie;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (node->is_leaf) return;
        // New children go into the current node's own vector, which holds none of its ancestors,
        // so the pointer stays valid.
        node = &child_or_new(*node, parts[i]);
    }
    if (node->is_leaf) return;
    // A recorded folder covers what was recorded below it.
    PathTrie& leaf = child_or_new(*node, parts.back());
    leaf = PathTrie{true, {}};
}

bool contains(const PathTrie& trie, std::string_view path) {
    const PathTrie* node = &trie;
    for (std::string_view part : path_parts(path)) {
        auto found = find_child(*node, part);
        if (found == node->children.end()) return false;
        if (found->node.is_leaf) return true;
        node = &found->node;
    }
    // The path ended on an inner node: with only "a/b" recorded, "a" is not contained, while
    // "a/b/c" is.
    return false;
}

}  // namespace korvella
