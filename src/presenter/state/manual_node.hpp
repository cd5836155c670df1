// manual_node: one folder of the in-game manual's page tree, shared by the tree's loader and the manual
// popup that keeps the tree between frames.
#pragma once

#include <string>
#include <vector>

namespace korvella {

// One kept folder.
struct ManualNode {
    std::string title{};  // of "title.txt", without surrounding blanks; "" for the root
    std::string name{};   // the folder's own name
    bool unlocked = false;
    std::vector<ManualNode> children{};  // topics without an unlocked page first, then pages; each by title
    bool expanded = false;               // shown open in the manual's browser
    bool operator==(const ManualNode&) const = default;
};

}  // namespace korvella
