// v0: the reader of version-0 hub packages. Names from the package stay below
// the folder they are joined to; every schematic file gets fresh custom ids,
// consistently within the package; nothing is stored unless the whole package
// was read and its paths can all exist together.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/core/errors.hpp"
#include "model/files/pk_save_monger/pk_versions/common.hpp"

namespace korvella {

// One read of one package.
struct PackageReadState {
    ByteString body{};
    int64_t pos = 0;
    std::unordered_map<int64_t, int64_t> id_map{};  // custom id in the package -> fresh one
    std::vector<PackageFile> files{};               // in reading order
};

// Bytes 1 on of the package; see deserialize_package for the arguments.
PkDeserResult deserialize(const ByteString& package, const std::string& main_folder, const std::string& save_root,
                          const std::string& main_category, const std::string& components_folder, bool store);

// Entries of the body. Throw IndexError past the end, PackageCorruptError for a
// name that would leave its folder.
void get_file_and_store(PackageReadState& state, const std::string& folder);
ByteString get_file(PackageReadState& state);

struct PackageCorruptError : ModelError {
    using ModelError::ModelError;
};

}  // namespace korvella
