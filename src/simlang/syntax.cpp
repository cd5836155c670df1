#include "syntax.hpp"

namespace simlang {

int intern_name(SyntaxTree& tree, std::string_view name) { return intern_name_in(tree.name_index, tree.names, name); }

int find_name(const SyntaxTree& tree, std::string_view name) { return find_name_in(tree.name_index, tree.names, name); }

}  // namespace simlang
