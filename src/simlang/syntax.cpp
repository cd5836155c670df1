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

int find_name(const SyntaxTree& tree, std::string_view name) { return find_name_in(tree.name_index, tree.names, name); }

}  // namespace simlang
