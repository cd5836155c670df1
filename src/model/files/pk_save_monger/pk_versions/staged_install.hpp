// staged_install: puts a package's unpacked files in place only once all of
// them are known: each is written into a fresh staging folder first, then
// renamed over its destination, so a failure never leaves a file half-written.
#pragma once

#include <string>
#include <vector>

#include "model/files/pk_save_monger/pk_versions/common.hpp"

namespace korvella {

// Stages below staging_parent (same file system as the destinations) and
// returns the stored paths in file order. Input-output failures throw
// FileError or std::filesystem::filesystem_error; the staging folder is always removed.
std::vector<std::string> install_files(const std::vector<PackageFile>& files, const std::string& staging_parent);

}  // namespace korvella
