// staged_install: puts a package's unpacked files in place only once all of
// them are known: each is written into a fresh staging folder first, then
// renamed over its destination, so a failure never leaves a file half-written.
// Paths that cannot all exist (one package path both a file and a folder, or a
// file where a folder already is, or the other way round) are found before the
// first move; a move that fails later undoes the ones before it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/files/pk_save_monger/pk_versions/common.hpp"

namespace korvella {

// The first path of the files (or of `folders`, which must become folders) that another file needs as its
// folder, as "<path> is both a file and a folder"; nothing when they can all exist together.
std::optional<std::string> find_path_collision(const std::vector<PackageFile>& files,
                                               const std::vector<std::string>& folders);

// Stages below staging_parent (same file system as the destinations) and
// returns the stored paths in file order. Input-output failures, and
// destinations that collide with what is on disk, throw FileError or
// std::filesystem::filesystem_error, leaving the disk as it was; the staging
// folder is always removed.
std::vector<std::string> install_files(const std::vector<PackageFile>& files, const std::string& staging_parent);

}  // namespace korvella
