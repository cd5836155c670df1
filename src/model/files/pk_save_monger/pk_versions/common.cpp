/*
 * Gives result kinds their names and holds the rules for names and paths that the package reader
 * builds on. A name from a package goes through is_confined_name first and join_path second: the
 * join refuses nothing itself, so the check has to come before it. The functions share no state.
 */
#include "model/files/pk_save_monger/pk_versions/common.hpp"

#include <array>
#include <cctype>

#include "model/core/enum_text.hpp"

namespace korvella {

namespace {

// A name's position equals its enum value, so a new kind needs its name at the same place here.
constexpr std::array<const char*, 5> SER_RESULT_NAMES = {"PkSer_Success", "PkSer_Error_MainNotFound",
                                                         "PkSer_Error_ReadFailed", "PkSer_Error_TooLarge",
                                                         "PkSer_Error_BadPath"};
constexpr std::array<const char*, 5> DESER_RESULT_NAMES = {"PkDeser_Success", "PkDeser_Error_Corrupt",
                                                           "PkDeser_Error_TooShort", "PkDeser_Error_UnknownVersion",
                                                           "PkDeser_Error_IndexDefect"};

bool has_drive_prefix(std::string_view name) {
    // isalpha is undefined for negative values, which a plain char can hold, hence the cast.
    return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

bool is_confined_part(std::string_view part) { return !part.empty() && part != "." && part != ".."; }

std::string_view last_part(std::string_view name) {
    size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

}  // namespace

std::string to_text(PkSerResultKind kind) { return enum_text(SER_RESULT_NAMES, kind); }

std::string to_text(PkDeserResultKind kind) { return enum_text(DESER_RESULT_NAMES, kind); }

bool is_confined_name(std::string_view name) {
    if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
    if (has_drive_prefix(name)) return false;
    size_t start = 0;
    for (;;) {
        size_t slash = name.find('/', start);
        // Refusing empty parts also refuses absolute paths and stray slashes: "/a", "a//b", "a/"
        // and the empty name all fail here.
        if (!is_confined_part(name.substr(start, slash - start))) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::string join_path(std::string_view base, std::string_view name) {
    if (name.empty()) return std::string(base);
    if (base.empty()) return std::string(name);
    std::string joined(base);
    if (joined.back() != '/') joined += '/';
    joined += name;
    return joined;
}

bool is_schematic_file_name(std::string_view name) {
    // Only the last part counts: "sub/circuit_2.data" matches, "circuit/x.data" does not.
    std::string_view file_name = last_part(name);
    return file_name.starts_with("circuit") && file_name.ends_with(".data");
}

}  // namespace korvella
