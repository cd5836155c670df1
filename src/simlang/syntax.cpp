/*
 * Keeps a syntax tree's names, whose ids are their positions in names; lookups go through
 * name_index, so it must be built after the last name is added.
 */
#include "syntax.hpp"

namespace simlang {

int add_name(SyntaxTree& tree, std::string_view name) {
    tree.names.emplace_back(name);
    return int(tree.names.size()) - 1;
}

void index_names(SyntaxTree& tree) {
    tree.name_index.clear();
    reserve_name_index(tree.name_index, tree.names, tree.names.size());
}

void index_hashed_names(SyntaxTree& tree, const std::vector<uint64_t>& hashes) {
    index_hashed_names(tree.name_index, tree.names, hashes);
}

int find_name(const SyntaxTree& tree, std::string_view name) { return find_name_in(tree.name_index, tree.names, name); }

}  // namespace simlang
