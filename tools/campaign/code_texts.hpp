// code_texts: the game's own translatable texts as its sources write them: a text id from 31337 on, a comma and
// one or more string literals (ordinary or raw, joined as the compiler joins them). With the campaign's and the
// manual's texts they make "_english.txt", the list every language file is counted against.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace campaign_builder {

// Adds the texts of one source text; an id already known keeps its first text.
void collect_code_texts(std::string_view source, std::map<int64_t, std::string>& texts);
// The texts of every .hpp and .cpp file below a folder, in file-name order.
void collect_folder_code_texts(const std::filesystem::path& folder, std::map<int64_t, std::string>& texts);

}  // namespace campaign_builder
