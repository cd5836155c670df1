// level_ui: the reader of a level UI file ("ui.txt", "hint_solution.txt",
// "hint_*.txt"): elements "[kind attributes]" (tables with a body and a
// closing tag) whose values own slots in the UI buffer that the running
// simulation writes. The first problem ends the parse with one line-numbered
// error and no elements; a file never places a value outside the buffer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/core/level_types.hpp"

namespace korvella {

// The UI buffer: 8-byte word slots from offset 0, text slots of 10,000 bytes
// (a 64-bit length, then the text) from offset 10,000.
inline constexpr int64_t UI_BUFFER_SIZE = 2'048'000;
inline constexpr int64_t UI_WORD_SLOT_SIZE = 8;
inline constexpr int64_t UI_TEXT_AREA_START = 10'000;
inline constexpr int64_t UI_TEXT_SLOT_SIZE = 10'000;
inline constexpr int64_t UI_MAX_TEXT_LENGTH = UI_TEXT_SLOT_SIZE - 8;

LevelUi parse_level_ui(std::string_view text);

// The picture an image element names, confined below the level's own folder
// (campaign folder / level id); a name cannot climb out or hide behind a device name.
std::string ui_image_path(const std::string& campaign_folder, const std::string& level_id, std::string_view file);

}  // namespace korvella
