// common: the results of writing and reading a hub package, the package's
// constants, and the rule that keeps a name from a package below its folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/serialize.hpp"

namespace korvella {

inline constexpr uint8_t PACKAGE_VERSION = 0;
inline constexpr const char* SCHEMATIC_FILE_NAME = "circuit.data";

enum PkSerResultKind : uint8_t {
    PkSer_Success = 0,
    PkSer_Error_MainNotFound = 1,
    PkSer_Error_ReadFailed = 2,  // a file to pack could not be opened or read
    PkSer_Error_TooLarge = 3,    // a count, size or the whole body does not fit the format
    PkSer_Error_BadPath = 4,     // a folder outside the root, or a name a reader would refuse
};

struct PkSerResult {
    PkSerResultKind kind = PkSer_Success;
    ByteString data{};      // PkSer_Success: the package bytes
    std::string message{};  // the errors: what failed, for the log
    bool operator==(const PkSerResult&) const = default;
};

enum PkDeserResultKind : uint8_t {
    PkDeser_Success = 0,
    PkDeser_Error_Corrupt = 1,
    PkDeser_Error_TooShort = 2,
    PkDeser_Error_UnknownVersion = 3,
    PkDeser_Error_IndexDefect = 4,
};

struct PackageFile {
    std::string path{};  // where the file is (or would be) stored
    ByteString bytes{};
    bool operator==(const PackageFile&) const = default;
};

struct PkDeserData {
    std::string main_category{};
    std::vector<PackageFile> files{};         // when not stored
    std::vector<std::string> stored_paths{};  // when stored, in writing order
    bool operator==(const PkDeserData&) const = default;
};

struct PkDeserResult {
    PkDeserResultKind kind = PkDeser_Success;
    PkDeserData data{};  // PkDeser_Success
    bool operator==(const PkDeserResult&) const = default;
};

std::string to_text(PkSerResultKind kind);
std::string to_text(PkDeserResultKind kind);

// Names from a package: relative, "/" between non-empty parts, no "." or ".."
// part, no backslash, no drive prefix, no NUL.
bool is_confined_name(std::string_view name);

// Joins path parts with "/", skipping empty ones.
std::string join_path(std::string_view base, std::string_view name);
// Whether a schematic file's name (its last part): "circuit" ... ".data".
bool is_schematic_file_name(std::string_view name);

}  // namespace korvella
