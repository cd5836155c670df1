// shader: shader programs made from a pair of shader files in the asset folder, each distinct pair once
// per run, every program bound to the three global uniform blocks at their fixed binding points. The cache
// key is the pair of names as the caller wrote them. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace korvella {

// The blocks every program reads; a block's position is its binding point.
inline constexpr std::array<const char*, 3> UNIFORM_BLOCKS = {"GlobalViewModel", "GlobalTime", "GlobalComputedCache"};

struct Shader {
    uint32_t id = 0;  // the library's program handle; never 0
    bool operator==(const Shader&) const = default;
};

struct ShaderFiles {
    std::string vertex{};
    std::string fragment{};
    bool operator==(const ShaderFiles&) const = default;
};

struct ShaderFilesHash {
    size_t operator()(const ShaderFiles& files) const;
};

using ShaderCache = std::unordered_map<ShaderFiles, Shader, ShaderFilesHash>;

ShaderCache& shader_cache();

// The pair's program; nothing when a file cannot be read, compiled or linked (nothing cached, the next call
// tries again) or when a block binding is refused (logged; that program is released).
std::optional<Shader> create_shader(std::string_view vertex_file, std::string_view fragment_file);
int32_t bind_uniform_block(uint32_t program, const std::string& block_name, uint32_t binding);

}  // namespace korvella
