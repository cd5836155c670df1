// level_design_dir: packs a folder tree (the campaign's level designs) for a
// request: per folder its files with their contents, then its sub-folders,
// each in listing order. Translations, hints and pictures stay out.
#pragma once

#include <string>
#include <string_view>

#include "model/core/serialize.hpp"

namespace korvella {

// Names left out at any depth: a language code and "_", "hint_" at the start, ".png" at the end.
bool is_left_out_of_level_design(std::string_view name);

// Appends the tree of `folder`; symbolic links and special files are left out. FileError, with the
// operating system's reason, when a folder cannot be listed or a file cannot be read.
void serialize_level_design_dir(const std::string& folder, ByteString& out);

}  // namespace korvella
