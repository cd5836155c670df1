// manual_pages: the in-game manual's tree of unlocked pages below the asset folder "manual", and the path and
// text of one page. Every folder is a topic with a "title.txt"; one with a "doc.txt" is a page, unlocked when
// its path below "manual" (lower-cased) begins with a page name that a level unlocks ("unlocks_pages"). Locked
// pages and empty topics are left out. Reads the files on every call, in the current language; keeps
// nothing between calls. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "presenter/state/manual_node.hpp"

namespace korvella {

// The whole tree from "manual" (a missing folder gives a root without children). The pages of every level
// are unlocked in the sandbox and the foundry; elsewhere those of the levels with progress and of the loaded
// level. Each folder keeps `expanded` from the previous tree's folder of the same path.
ManualNode get_manual_entry_unlocked_pages(const ManualNode* previous);
// Appends a level's page names, lower-cased; a level the campaign does not know adds none.
void add_level_pages(const std::string& level_id, std::vector<std::string>& page_names);

// A page's folder, kept below "manual" (".." and leading "/" name nothing).
std::string get_manual_entry_path(const std::string& page);
// The page's "doc.txt" in the current language; "" when it has none.
std::string get_manual_entry_content(const std::string& page);

}  // namespace korvella
