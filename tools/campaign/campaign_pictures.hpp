// campaign_pictures: the pictures that level panels show, drawn with the picture tool's canvas and written
// beside the level's files: the segment display's areas for the digit level and the three pegs of the tower.
// Their layout constants are the ones the levels' panels place their labels by (campaign/README.md).
#pragma once

#include <filesystem>

namespace campaign_builder {

// Writes every level picture into its level folder below the campaign folder; fails when one cannot be written.
void write_campaign_pictures(const std::filesystem::path& campaign);

}  // namespace campaign_builder
