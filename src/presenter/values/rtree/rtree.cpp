/*
 * Names a node's kind in words and uses that name in the internal fault raised when a slot array
 * is read that the kind does not use.
 */
#include "presenter/values/rtree/rtree.hpp"

#include "model/core/enum_text.hpp"

namespace korvella {

std::string to_text(NodeKind kind) { return enum_text(std::array{"Leaf", "Internal"}, static_cast<size_t>(kind)); }

namespace rtree_detail {

void fail_slot_access(const char* field, NodeKind kind) {
    internal_fault(std::string("field '") + field +
                   "' is not accessible for type 'Node' using 'kind = " + to_text(kind) + "'");
}

}  // namespace rtree_detail

}  // namespace korvella
