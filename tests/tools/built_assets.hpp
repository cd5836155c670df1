// built_assets: the files the build generated into its asset folder, read whole.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace korvella {

inline std::string built_asset(const std::string& relative) { return std::string(KORVELLA_ASSET_DIR) + "/" + relative; }

inline std::string file_bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

}  // namespace korvella
