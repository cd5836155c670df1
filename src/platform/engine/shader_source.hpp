// shader_source: the text of a shader file as the GL compiler gets it. A line `#include "name"` is replaced by
// the text of the file `name` in the including file's folder, so that shaders share their helpers (GLSL has no
// includes of its own). Included text is framed by #line directives: a compile error names the source (0 for
// the shader file, 1, 2, … for its includes in the order they are met) and the line within it.
#pragma once

#include <string>

namespace korvella::engine {

inline constexpr int MAX_SHADER_INCLUDE_DEPTH = 8;

struct ShaderSource {
    std::string text{};
    std::string error{};  // empty when the text was read whole: "cannot read <path>", "include cycle at <path>"
};

ShaderSource read_shader_source(const std::string& path);

}  // namespace korvella::engine
