/*
 * Packs a schematic folder and the folders of the custom components it depends on into one byte
 * string, and hands a received package on to be unpacked. Packing first walks the dependencies
 * from the main schematic, then writes each folder's extra files and its schematic into a body,
 * with the main folder last, and compresses that body behind a version byte. A record of folders
 * already listed is shared over the whole body. Helpers report failure by throwing PackError,
 * which the entry point turns into a result kind and a message.
 */
#include "model/files/pk_save_monger/pk_save_monger.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "model/files/pk_save_monger/pk_versions/v0.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "model/files/save_monger/snappy_block.hpp"

namespace korvella {

namespace {

namespace fs = std::filesystem;

struct FolderListing {
    std::vector<std::string> file_names{};    // regular files
    std::vector<std::string> folder_names{};  // directories; links are neither
};

std::string without_trailing_slashes(std::string path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

bool is_in(const std::vector<int64_t>& ids, int64_t custom_id) {
    return std::find(ids.begin(), ids.end(), custom_id) != ids.end();
}

// Depth first from the main schematic's direct dependencies, each custom
// component once; ids without a local component are left out with what only
// they reach. Folders come in the order the walk first reached them.
std::vector<std::string> dependency_folders(int64_t main_id, const std::vector<Component>& components,
                                            const PackageSources& sources) {
    // The main schematic counts as visited from the start, so a component that leads back to it
    // does not pack it a second time as a dependency.
    std::vector<int64_t> visited{main_id};
    std::vector<std::string> folders{};
    std::vector<int64_t> queue = custom_dependencies(components);
    while (!queue.empty()) {
        int64_t custom_id = queue.back();
        queue.pop_back();
        // An id can be queued several times before its turn, as the test at the push sees only
        // finished ones. This second test keeps a folder from being added again and ends cycles.
        if (is_in(visited, custom_id)) continue;
        PackagePrototype prototype = sources.get_custom_prototype(custom_id);
        if (prototype.folder_path.empty()) continue;
        visited.push_back(custom_id);
        folders.push_back(prototype.folder_path);
        for (const Component& component : prototype.components) {
            if (component.kind == com_custom && !is_in(visited, component.custom_id)) {
                queue.push_back(component.custom_id);
            }
        }
    }
    return folders;
}

// A missing folder lists nothing; one that exists but cannot be listed is a read failure.
FolderListing list_folder(const std::string& folder) {
    FolderListing listing{};
    std::error_code error;
    if (!fs::is_directory(folder, error)) return listing;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // The type is read without following links, so a link to a file or folder matches neither
        // test and is left out.
        fs::file_type type = it->symlink_status(error).type();
        if (type == fs::file_type::regular) listing.file_names.push_back(it->path().filename().string());
        if (type == fs::file_type::directory) listing.folder_names.push_back(it->path().filename().string());
    }
    if (error) throw PackError(PkSer_Error_ReadFailed, "Failed to list " + folder + ": " + error.message());
    // Directory iteration has no fixed order; sorting makes the same folder give the same sequence
    // in every package. The folder names are only searched, so they stay as found.
    std::sort(listing.file_names.begin(), listing.file_names.end());
    return listing;
}

// Hidden files and the schematic file with its numbered backups stay home.
bool is_extra_file(const std::string& file_name) {
    return !file_name.starts_with(".") && !is_schematic_file_name(file_name);
}

void append_extra_files(std::vector<std::string>& names, const FolderListing& listing, const std::string& prefix) {
    for (const std::string& file_name : listing.file_names) {
        if (!is_extra_file(file_name)) continue;
        std::string name = prefix + file_name;
        // One refused name fails the whole package instead of being left out quietly.
        if (!is_confined_name(name))
            throw PackError(PkSer_Error_BadPath, "a reader would refuse the file name " + name);
        names.push_back(name);
    }
}

void add_count(ByteString& buffer, size_t count, const std::string& what) {
    // The check has to come before the cast, which would otherwise wrap a large count and make the
    // body unreadable.
    if (count > MAX_SHORT_COUNT) throw PackError(PkSer_Error_TooLarge, "too many " + what);
    add_u16(buffer, static_cast<uint16_t>(count));
}

// Checked before a file is read, and again with what was read.
void require_room(const ByteString& buffer, uintmax_t size, const std::string& path) {
    if (size > MAX_LONG_COUNT || buffer.size() + size > MAX_PACKAGE_BODY) {
        throw PackError(PkSer_Error_TooLarge, "no room in a package for " + path);
    }
}

// File errors become PackError here because serialize_hub_package catches that type and not
// FileError.
ByteString read_for_package(const std::string& path) {
    try {
        std::fstream file = open_when_ready(path, fm_read);
        return read_open_file(file, path);
    } catch (const FileError& error) {
        throw PackError(PkSer_Error_ReadFailed, error.what());
    }
}

void add_folder_contents(ByteString& buffer, PackingState& state, const std::string& folder) {
    std::vector<std::string> names = find_files(state, folder);
    // The count covers only the extra files, each written as name and content. The schematic
    // follows as one more pair outside the count, so a reader has to expect it after the last
    // counted file.
    add_count(buffer, names.size(), "extra files in " + folder);
    for (const std::string& name : names) {
        add_string(buffer, name);
        add_file(buffer, join_path(folder, name));
    }
    add_string(buffer, SCHEMATIC_FILE_NAME);
    add_file(buffer, join_path(folder, SCHEMATIC_FILE_NAME));
}

// The reader joins this below its own components folder, so it must be a confined name.
std::string relative_folder(const std::string& folder_path, const std::string& root) {
    std::string folder = without_trailing_slashes(folder_path);
    // The slash at the end makes the match stop at a folder boundary: with root "/s", the folder
    // "/s/a/b/" gives "a/b", while "/s2/a" does not match.
    std::string prefix = root + "/";
    std::string relative = folder.starts_with(prefix) ? folder.substr(prefix.size()) : "";
    if (!is_confined_name(relative)) throw PackError(PkSer_Error_BadPath, folder + " does not lie below " + root);
    return relative;
}

ByteString pack_body(const std::string& main_folder, const std::vector<std::string>& folders,
                     const std::string& included_subfolder, const std::string& schematics_root) {
    ByteString body{};
    add_string(body, "");
    // One state serves all folders, so files listed for one component are not listed again for a
    // later folder. The main folder comes last and sees everything the components have entered.
    PackingState state{initPathTrie(), included_subfolder};
    std::string root = without_trailing_slashes(schematics_root);
    add_count(body, folders.size(), "custom components");
    // Dependencies before the components that use them.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        std::string relative = relative_folder(*folder, root);
        add_string(body, relative);
        add_folder_contents(body, state, join_path(root, relative));
    }
    add_folder_contents(body, state, main_folder);
    return body;
}

}  // namespace

PackError::PackError(PkSerResultKind error_kind, const std::string& message) : ModelError(message), kind(error_kind) {}

PkSerResult serialize_hub_package(const std::string& schematic_folder, const std::string& included_subfolder,
                                  const std::string& schematics_root, const PackageSources& sources) {
    std::string main_folder = without_trailing_slashes(schematic_folder);
    std::string main_file = join_path(main_folder, SCHEMATIC_FILE_NAME);
    std::error_code error;
    if (!fs::exists(main_file, error)) return {PkSer_Error_MainNotFound, {}, "no " + main_file};
    auto [failed, main] = sources.get_schematic_safe(main_file, false);
    if (failed) return {PkSer_Error_MainNotFound, {}, "cannot read " + main_file};
    try {
        std::vector<std::string> folders = dependency_folders(main.custom_id, main.schematic.components, sources);
        // The version byte stays outside the compressed block, so deserialize_package can test it
        // before anything is decompressed.
        ByteString package{PACKAGE_VERSION};
        ByteString block = compress(pack_body(main_folder, folders, included_subfolder, schematics_root));
        package.insert(package.end(), block.begin(), block.end());
        return {PkSer_Success, std::move(package), ""};
    } catch (const PackError& pack_error) {
        return {pack_error.kind, {}, pack_error.what()};
    } catch (const RangeError& range_error) {
        return {PkSer_Error_TooLarge, {}, range_error.what()};
    }
}

std::vector<std::string> find_files(PackingState& state, const std::string& folder) {
    if (contains(state.trie, folder)) return {};
    FolderListing listing = list_folder(folder);
    std::vector<std::string> names{};
    append_extra_files(names, listing, "");
    const std::string& included = state.included_subfolder;
    bool has_included =
        std::find(listing.folder_names.begin(), listing.folder_names.end(), included) != listing.folder_names.end();
    // The included subfolder may itself have been packed as a component's folder; its files are
    // then not repeated here. Otherwise they are listed one level deep, with the subfolder's name
    // in front.
    if (has_included && !contains(state.trie, join_path(folder, included))) {
        append_extra_files(names, list_folder(join_path(folder, included)), included + "/");
    }
    // Entered only after listing succeeded. A later call for the same folder returns no names, so
    // its extra files are packed once.
    insert(state.trie, folder);
    return names;
}

void add_file(ByteString& buffer, const std::string& path) {
    std::error_code error;
    // Anything that is not a regular file is written as a 32-bit 0, without an error. Unlike
    // list_folder, this test follows links, so a schematic that is a link to a file is packed with
    // the content it leads to.
    if (!fs::is_regular_file(path, error)) {
        add_u32(buffer, 0);
        return;
    }
    uintmax_t size = fs::file_size(path, error);
    // The first check keeps a file that is too large from being read into memory. If the size
    // cannot be had, 0 stands in for it and the check after reading decides, which also covers a
    // file that grew in between.
    require_room(buffer, error ? 0 : size, path);
    ByteString bytes = read_for_package(path);
    require_room(buffer, bytes.size(), path);
    add_long_seq_u8(buffer, bytes);
}

PkDeserResult deserialize_package(const ByteString& package, const std::string& main_folder,
                                  const std::string& save_root, const std::string& main_category,
                                  const std::string& components_folder, bool store) {
    // The empty case has to be ruled out before the first byte is read as the version.
    if (package.empty()) return {PkDeser_Error_TooShort, {}};
    if (package[0] != PACKAGE_VERSION) return {PkDeser_Error_UnknownVersion, {}};
    return deserialize(package, main_folder, save_root, main_category, components_folder, store);
}

}  // namespace korvella
