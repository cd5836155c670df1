// file_change: what a file explorer reports to its owner, at most once a frame: a leaf chosen, created, moved
// (renamed), cloned or deleted, a folder moved (renamed) or deleted. The owner carries it out on disk; every
// path is relative to the explorer's root and includes the shown folder. A variant record: the kind, and the
// fields of that kind, read through checked getters.
#pragma once

#include <cstdint>
#include <string>

#include "model/store/sanitized_path.hpp"

namespace korvella {

enum class ExistedFileChangeKind : uint8_t {
    SelectLeafNode = 0,
    CreateLeafNode = 1,
    MoveLeafNode = 2,
    CloneLeafNode = 3,
    DeleteLeafNode = 4,
    MoveFolder = 5,
    DeleteFolder = 6,
};

// The value's name; "" outside the enumeration.
std::string to_text(ExistedFileChangeKind kind);

template <SanitizedPath LeafPath>
struct ExistedFileChange {
    ExistedFileChangeKind kind = ExistedFileChangeKind::SelectLeafNode;
    LeafPath path{};               // SelectLeafNode, CreateLeafNode, CloneLeafNode, DeleteLeafNode
    LeafPath old_path{};           // MoveLeafNode
    LeafPath new_path{};           // MoveLeafNode
    SanitizedFolder folder{};      // DeleteFolder
    SanitizedFolder old_folder{};  // MoveFolder
    SanitizedFolder new_folder{};  // MoveFolder
    bool operator==(const ExistedFileChange&) const = default;
};

// Making events.
template <SanitizedPath LeafPath>
ExistedFileChange<LeafPath> leaf_change(ExistedFileChangeKind kind, const LeafPath& path) {
    return {.kind = kind, .path = path};
}
template <SanitizedPath LeafPath>
ExistedFileChange<LeafPath> move_leaf_change(const LeafPath& old_path, const LeafPath& new_path) {
    return {.kind = ExistedFileChangeKind::MoveLeafNode, .old_path = old_path, .new_path = new_path};
}
template <SanitizedPath LeafPath>
ExistedFileChange<LeafPath> move_folder_change(const SanitizedFolder& old_folder, const SanitizedFolder& new_folder) {
    return {.kind = ExistedFileChangeKind::MoveFolder, .old_folder = old_folder, .new_folder = new_folder};
}
template <SanitizedPath LeafPath>
ExistedFileChange<LeafPath> delete_folder_change(const SanitizedFolder& folder) {
    return {.kind = ExistedFileChangeKind::DeleteFolder, .folder = folder};
}

// Reading a field of another kind is our mistake: InternalError.
template <SanitizedPath LeafPath>
const LeafPath& get_path(const ExistedFileChange<LeafPath>& change);
template <SanitizedPath LeafPath>
const LeafPath& get_old_path(const ExistedFileChange<LeafPath>& change);
template <SanitizedPath LeafPath>
const LeafPath& get_new_path(const ExistedFileChange<LeafPath>& change);
template <SanitizedPath LeafPath>
const SanitizedFolder& get_folder(const ExistedFileChange<LeafPath>& change);
template <SanitizedPath LeafPath>
const SanitizedFolder& get_old_folder(const ExistedFileChange<LeafPath>& change);
template <SanitizedPath LeafPath>
const SanitizedFolder& get_new_folder(const ExistedFileChange<LeafPath>& change);

}  // namespace korvella
