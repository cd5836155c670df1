/*
 * Shader programs are made once per pair of vertex and fragment files and then shared through a
 * cache. A request looks in the cache first; on a miss it compiles the files, binds the uniform
 * blocks and stores the program only when every step succeeded.
 */
#include "shader.hpp"

#include <functional>

#include "model/core/globals.hpp"
#include "platform/engine/game_engine.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella {

size_t ShaderFilesHash::operator()(const ShaderFiles& files) const {
    size_t vertex = std::hash<std::string>{}(files.vertex);
    size_t fragment = std::hash<std::string>{}(files.fragment);
    // The shifts and the sum make the result depend on the order of the two names; a plain XOR
    // would give 0 for any pair of equal names.
    return vertex ^ (fragment + 0x9E3779B97F4A7C15ull + (vertex << 6) + (vertex >> 2));
}

ShaderCache& shader_cache() {
    // Built on the first call, so it is ready even when another file's static initialiser asks for
    // it.
    static ShaderCache cache;
    return cache;
}

int32_t bind_uniform_block(uint32_t program, const std::string& block_name, uint32_t binding) {
    return game_engine().shader_bind_uniform_block(program, block_name.c_str(), binding);
}

std::optional<Shader> create_shader(std::string_view vertex_file, std::string_view fragment_file) {
    ShaderFiles key{std::string(vertex_file), std::string(fragment_file)};
    // The key holds the names as passed, before path lookup, so two spellings of one file count as
    // different shaders.
    if (auto found = shader_cache().find(key); found != shader_cache().end()) return found->second;
    std::string vertex_path = get_asset_path(vertex_file);
    std::string fragment_path = get_asset_path(fragment_file);
    uint32_t program = game_engine().shader_create(vertex_path.c_str(), fragment_path.c_str());
    if (program == 0) return std::nullopt;
    // A block's binding number is its position in UNIFORM_BLOCKS, the same for each program made
    // here.
    for (uint32_t binding = 0; binding < UNIFORM_BLOCKS.size(); ++binding) {
        if (bind_uniform_block(program, UNIFORM_BLOCKS[binding], binding) == SUCCESS) continue;
        log("Failed to bind uniform block:", UNIFORM_BLOCKS[binding]);
        // Nothing keeps the program: the next request makes a new one.
        game_engine().shader_destroy(program);
        return std::nullopt;
    }
    Shader shader{program};
    shader_cache().emplace(std::move(key), shader);
    return shader;
}

}  // namespace korvella
