#include "model/isa_spec/label_trie.hpp"

namespace korvella {

namespace {

std::vector<std::string_view> components(std::string_view name) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t dot = name.find('.'); dot != std::string_view::npos; dot = name.find('.', start)) {
        parts.push_back(name.substr(start, dot - start));
        start = dot + 1;
    }
    parts.push_back(name.substr(start));
    return parts;
}

LabelPrefixTrie* find_child(LabelPrefixTrie& node, std::string_view name) {
    for (LabelTrieEntry& entry : node.children) {
        if (entry.name == name) return &entry.child;
    }
    return nullptr;
}

const LabelPrefixTrie* find_child(const LabelPrefixTrie& node, std::string_view name) {
    for (const LabelTrieEntry& entry : node.children) {
        if (entry.name == name) return &entry.child;
    }
    return nullptr;
}

}  // namespace

void add_prefix(LabelPrefixTrie& trie, std::string_view name) {
    LabelPrefixTrie* node = &trie;
    for (std::string_view part : components(name)) {
        LabelPrefixTrie* child = find_child(*node, part);
        if (child == nullptr) {
            node->children.push_back({std::string(part), {}});
            child = &node->children.back().child;
        }
        node = child;
    }
    node->children.clear();
}

bool is_resolved(const LabelPrefixTrie& trie, std::string_view name) {
    const LabelPrefixTrie* node = &trie;
    for (std::string_view part : components(name)) {
        node = find_child(*node, part);
        if (node == nullptr) return false;
    }
    return node->children.empty();
}

}  // namespace korvella
