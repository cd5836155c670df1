// text_marks: the translatable texts of content files, written as "(" id ", `" English text "`)", and the
// language files that list texts one entry per id ("_debug.txt" lists these).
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
// A language file of the texts under a comment line: "$" and the id's entry number, then the text on the same
// line, or on the lines below when it has several or starts with a space. Empty texts are left out.
std::string language_file(std::string_view heading, const std::map<int64_t, std::string>& texts);
// The one of the campaign's and the manual's texts.
std::string debug_language_file(const std::map<int64_t, std::string>& texts);

}  // namespace campaign_builder
