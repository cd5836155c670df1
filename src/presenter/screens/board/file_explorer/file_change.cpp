/*
 * Checks each field read against the change's kind before handing the field out. The six getters
 * pass their field, its name and the outcome of the kind test to one helper, which returns a
 * reference into the caller's record or reports the misuse with the kind's name from `to_text`.
 * The instantiations at the end supply the getters for both leaf kinds.
 */
#include "presenter/screens/board/file_explorer/file_change.hpp"

#include <array>
#include <string_view>

#include "model/core/errors.hpp"
#include "presenter/state/field_check.hpp"

namespace korvella {

namespace {

// Indexed by the enumerator's number, so the order must follow the enumeration: MoveFolder is 5
// and finds the sixth name.
constexpr std::array<std::string_view, 7> KIND_NAMES = {
    "SelectLeafNode", "CreateLeafNode", "MoveLeafNode", "CloneLeafNode", "DeleteLeafNode", "MoveFolder", "DeleteFolder",
};

// Four kinds share `path`, hence a switch where the other getters compare with one kind. Without a
// default case, a number outside the enumeration reaches the fault instead of counting as a no.
bool holds_path(ExistedFileChangeKind kind) {
    switch (kind) {
    case ExistedFileChangeKind::SelectLeafNode:
    case ExistedFileChangeKind::CreateLeafNode:
    case ExistedFileChangeKind::CloneLeafNode:
    case ExistedFileChangeKind::DeleteLeafNode: return true;
    case ExistedFileChangeKind::MoveLeafNode:
    case ExistedFileChangeKind::MoveFolder:
    case ExistedFileChangeKind::DeleteFolder: return false;
    }
    internal_fault("unknown file change kind");
}

// The result refers into `change`, so it must not outlive that record.
template <SanitizedPath LeafPath, typename Field>
const Field& checked(const ExistedFileChange<LeafPath>& change, bool holds, const Field& field, std::string_view name) {
    if (!holds) fail_field_access(name, "ExistedFileChange", "kind", to_text(change.kind));
    return field;
}

}  // namespace

std::string to_text(ExistedFileChangeKind kind) {
    const auto index = static_cast<size_t>(kind);
    return index < KIND_NAMES.size() ? std::string(KIND_NAMES[index]) : "";
}

template <SanitizedPath LeafPath>
const LeafPath& get_path(const ExistedFileChange<LeafPath>& change) {
    return checked(change, holds_path(change.kind), change.path, "path");
}

template <SanitizedPath LeafPath>
const LeafPath& get_old_path(const ExistedFileChange<LeafPath>& change) {
    return checked(change, change.kind == ExistedFileChangeKind::MoveLeafNode, change.old_path, "old_path");
}

template <SanitizedPath LeafPath>
const LeafPath& get_new_path(const ExistedFileChange<LeafPath>& change) {
    return checked(change, change.kind == ExistedFileChangeKind::MoveLeafNode, change.new_path, "new_path");
}

template <SanitizedPath LeafPath>
const SanitizedFolder& get_folder(const ExistedFileChange<LeafPath>& change) {
    return checked(change, change.kind == ExistedFileChangeKind::DeleteFolder, change.folder, "folder");
}

template <SanitizedPath LeafPath>
const SanitizedFolder& get_old_folder(const ExistedFileChange<LeafPath>& change) {
    return checked(change, change.kind == ExistedFileChangeKind::MoveFolder, change.old_folder, "old_folder");
}

template <SanitizedPath LeafPath>
const SanitizedFolder& get_new_folder(const ExistedFileChange<LeafPath>& change) {
    return checked(change, change.kind == ExistedFileChangeKind::MoveFolder, change.new_folder, "new_folder");
}

// The getters are defined here and not in the header, so a further leaf kind links only once it
// has its own line below.
#define KORVELLA_FILE_CHANGE(LeafPath)                                                  \
    template const LeafPath& get_path(const ExistedFileChange<LeafPath>&);              \
    template const LeafPath& get_old_path(const ExistedFileChange<LeafPath>&);          \
    template const LeafPath& get_new_path(const ExistedFileChange<LeafPath>&);          \
    template const SanitizedFolder& get_folder(const ExistedFileChange<LeafPath>&);     \
    template const SanitizedFolder& get_old_folder(const ExistedFileChange<LeafPath>&); \
    template const SanitizedFolder& get_new_folder(const ExistedFileChange<LeafPath>&);
KORVELLA_FILE_CHANGE(AsmRelativePath)
KORVELLA_FILE_CHANGE(SanitizedFolder)
#undef KORVELLA_FILE_CHANGE

}  // namespace korvella
