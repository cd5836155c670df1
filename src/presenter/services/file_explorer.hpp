// file_explorer: the system's file and folder pickers and the long-path switch. A picker writes the chosen
// path into the caller's buffer and answers 0 (compared with 0, not SUCCESS); any other answer means
// cancelled or failed, and the buffer is then not to be read. The pickers block until the player answers.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace korvella {

// Filters are (name, pattern) pairs, flat: {"Image", "png"}; the list may be empty.
int32_t file_explorer_pick_file(std::span<char> buffer, std::span<const char* const> filters, const std::string& extra);
int32_t file_explorer_pick_folder(std::span<char> buffer, const std::string& extra);
bool file_explorer_enable_long_path();
bool file_explorer_is_long_path_enabled();

// The status of a failed long-path call as it is logged: its low 20 bits in five upper-case hex digits.
std::string long_path_status_text(int32_t status);

}  // namespace korvella
