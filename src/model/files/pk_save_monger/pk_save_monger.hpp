// pk_save_monger: hub packages, which carry a shared schematic's folder with the
// folders of every custom component it uses. The writer reads the folders and
// returns the bytes; the reader unpacks them below the save folder.
// Custom prototypes and guarded schematic loads come from the board layer
// through PackageSources.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/core/errors.hpp"
#include "model/files/pk_save_monger/pk_versions/common.hpp"
#include "model/files/pk_save_monger/pk_versions/path_trie.hpp"
#include "model/files/save_monger/schematic_state.hpp"

namespace korvella {

// What the writer needs of one custom component.
struct PackagePrototype {
    std::string folder_path{};  // empty: no custom component with that id here
    std::vector<Component> components{};
};

// Filled by the board layer.
struct PackageSources {
    std::function<PackagePrototype(int64_t custom_id)> get_custom_prototype{};
    // path, header_only -> (failed, state)
    std::function<std::pair<bool, SchematicState>(const std::string& path, bool header_only)> get_schematic_safe{};
};

// The folders listed so far in one package, and the one subfolder packed too.
struct PackingState {
    PathTrie trie{};
    std::string included_subfolder{};
};

// A packing step that cannot go on; serialize_hub_package turns it into its result.
struct PackError : ModelError {
    PackError(PkSerResultKind kind, const std::string& message);
    PkSerResultKind kind = PkSer_Error_ReadFailed;
};

// Writing.
PkSerResult serialize_hub_package(const std::string& schematic_folder, const std::string& included_subfolder,
                                  const std::string& schematics_root, const PackageSources& sources);
std::vector<std::string> find_files(PackingState& state, const std::string& folder);
void add_file(ByteString& buffer, const std::string& path);

// Reading: the main folder goes to save_root/schematics/<main category>/<main_folder>,
// component folders below save_root/schematics/<components_folder>. With store
// false the files come back in `files` and only the main folder is created.
// Input-output failures while storing throw FileError or filesystem_error.
PkDeserResult deserialize_package(const ByteString& package, const std::string& main_folder,
                                  const std::string& save_root, const std::string& main_category,
                                  const std::string& components_folder, bool store);

}  // namespace korvella
