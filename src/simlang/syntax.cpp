#include "syntax.hpp"

namespace simlang {

int intern_name(SyntaxTree& tree, std::string_view name) {
    auto it = tree.name_ids.find(name);
    if (it != tree.name_ids.end()) return it->second;
    int id = int(tree.names.size());
    tree.names.emplace_back(name);
    tree.name_ids.emplace(std::string(name), id);
    return id;
}

int find_name(const SyntaxTree& tree, std::string_view name) {
    auto it = tree.name_ids.find(name);
    return it == tree.name_ids.end() ? -1 : it->second;
}

}  // namespace simlang
