// board_files: the file operations of the board layer on schematic files,
// memory contents, level-local settings and custom-component folders. Their
// paths can come from the player (folder and schematic names), so every such
// operation lives here, in one place, ready to be confined below its root.
// Saves go through a temporary file in the same folder and a rename; a file is
// never moved or copied over one that exists. Failures are FileError. Built on the whole-file operations of
// text_files and file_ops; like them, each first waits for the saver's saves at its path (model/store/saver.hpp).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/core/serialize.hpp"
#include "model/files/save_monger/file_access.hpp"

namespace korvella {

// How many numbered names are tried before a move or copy aside gives up.
inline constexpr int FREE_NAME_ATTEMPTS = 1000;

// Receives a file's bytes piece by piece.
using ChunkSink = std::function<void(const uint8_t* data, size_t size)>;

// Questions.
bool is_file_at(const std::string& path);
bool is_folder_at(const std::string& path);  // a link to a folder is not one
// Names of the plain sub-folders (no links), in byte order; none for a missing folder.
std::vector<std::string> list_plain_folders(const std::string& folder);

// Reading: a missing file reads as no bytes; `read_file_chunks` stops after limit bytes.
ByteString read_whole_file(const std::string& path);
void read_file_chunks(const std::string& path, uint64_t limit, const ChunkSink& take);

// Writing a whole file through a temporary sibling, then a rename over the target; `replace_file` streams,
// for contents too large to hold twice. Folders are made with file_ops' make_folders.
void replace_file(const std::string& path, const std::function<void(const ChunkSink& put)>& produce);
void replace_file_bytes(const std::string& path, const ByteString& bytes);
// The same through a named temporary file, which is created or emptied first.
void replace_file_bytes_through(const std::string& path, const std::string& temporary_path, const ByteString& bytes);

// Setting files aside: path + "_broken", else "_broken_1", "_broken_2" ...; nothing when every name is taken.
std::optional<std::string> move_aside_as_broken(const std::string& path);
// A new file folder/stem + extension, else stem_1, stem_2 ... ; never replaces; nothing when every name is taken.
std::optional<std::string> create_free_copy(const std::string& folder, const std::string& stem,
                                            const std::string& extension, const ByteString& bytes);

}  // namespace korvella
