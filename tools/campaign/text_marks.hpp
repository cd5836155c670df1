// text_marks: the translatable texts of content files, written as "(" id ", `" English text "`)", and the
// "_debug.txt" language file that lists them, one entry per id.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace campaign_builder {

// Adds the marks of a text; fails when an id it names already stands for another text.
void collect_marks(std::string_view text, std::map<int64_t, std::string>& texts);
// The marks of every text file below a folder, in file-name order.
void collect_folder_marks(const std::filesystem::path& folder, std::map<int64_t, std::string>& texts);
// The language file of the texts: "$" and the id's entry number, then the text on the same line, or on the
// lines below when it has several.
std::string debug_language_file(const std::map<int64_t, std::string>& texts);

}  // namespace campaign_builder
