// level_local: small text values kept per schematic folder in "local.txt",
// one "key = value" line each, that must survive a restart. The folder is the
// calling thread's schematic save folder. Every call reads the file afresh.
#pragma once

#include <map>
#include <string>

namespace korvella {

inline constexpr const char* LEVEL_LOCAL_FILE = "local.txt";
inline constexpr const char* LEVEL_LOCAL_SEPARATOR = " = ";

// Lines split at "\n"; a line that does not split into exactly two parts at " = " is ignored; keys and
// values lose surrounding whitespace; a later line wins.
std::map<std::string, std::string> parse_local_settings(const std::string& content);

// "" when the file or the key is missing. FileError when the file is there but cannot be read.
std::string get_level_local(const std::string& key);
// Rewrites the file with the value stored under key. FileError when it cannot be read or written.
void store_level_local(const std::string& key, const std::string& value);

}  // namespace korvella
