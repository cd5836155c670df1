// Shader programs and uniform blocks.
#include <epoxy/gl.h>

#include <string>

#include "platform/engine/engine_internal.hpp"
#include "platform/engine/engine_log.hpp"
#include "platform/engine/game_engine.hpp"
#include "platform/engine/shader_source.hpp"

namespace korvella::engine {

namespace {

// The compiler's or the linker's log of a shader or a program.
template <typename GetParameter, typename GetLog>
std::string info_log(GLuint object, GetParameter get_parameter, GetLog get_log) {
    // GL counts the terminating null in this length, so a log of 10 characters reports 11, and 0
    // means there is no log. The extra null, and any newlines the driver ends with, are trimmed
    // below before the text goes into a log line.
    GLint length = 0;
    get_parameter(object, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) get_log(object, length, nullptr, text.data());
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
    return text;
}

// Errors name the file, so a broken shader is found from the log alone.
GLuint compile(GLenum kind, const char* path) {
    // A null path becomes an error text of its own, so it takes the same exit as an unreadable
    // file, and `path` is known to be non-null in the compile message further down.
    ShaderSource source = path != nullptr ? read_shader_source(path) : ShaderSource{{}, "no file"};
    if (!source.error.empty()) {
        engine_log(std::string("Failed to read shader ") + (path != nullptr ? path : "(none)") + ": " + source.error);
        return 0;
    }
    GLuint shader = glCreateShader(kind);
    const char* text = source.text.c_str();
    // A null length array tells GL to read up to the terminating null. GL copies the text, so
    // `source` may go away when this function returns.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    engine_log(std::string("Failed to compile shader ") + path + ": " +
               info_log(shader, glGetShaderiv, glGetShaderInfoLog));
    glDeleteShader(shader);
    return 0;
}

}  // namespace

// Returns 0 when either stage or the link fails, with the reason already logged and everything
// created so far deleted. The caller owns a non-zero program and releases it with shader_destroy.
uint32_t shader_create(const char* vertex_path, const char* fragment_path) {
    GLuint vertex = compile(GL_VERTEX_SHADER, vertex_path);
    if (vertex == 0) return 0;
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragment_path);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Deleting an attached shader just marks it: GL frees it once the program goes, so nothing
    // else has to remember the two names, whether or not the link worked.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    // The log belongs to the program, so it has to be read before the program is deleted.
    engine_log(std::string("Failed to link shaders ") + vertex_path + " and " + fragment_path + ": " +
               info_log(program, glGetProgramiv, glGetProgramInfoLog));
    glDeleteProgram(program);
    return 0;
}

int32_t shader_bind_uniform_block(uint32_t program, const char* block_name, uint32_t binding) {
    if (program == 0 || block_name == nullptr) return FAIL;
    GLuint index = glGetUniformBlockIndex(program, block_name);
    // GL also gives this index for a block that is declared but not active in the linked program,
    // so FAIL can mean that the shaders do not use the block.
    if (index == GL_INVALID_INDEX) return FAIL;
    glUniformBlockBinding(program, index, binding);
    return glGetError() == GL_NO_ERROR ? SUCCESS : FAIL;
}

int32_t shader_destroy(uint32_t program) {
    if (program == 0) return FAIL;
    glDeleteProgram(program);
    return SUCCESS;
}

// `usage` is passed on as the GL enum itself. The storage starts with undefined contents, to be
// filled through shader_define_ubo.
uint32_t shader_allocate_ubo(uint32_t binding, uint32_t size, int32_t usage) {
    GLuint block = 0;
    glGenBuffers(1, &block);
    glBindBuffer(GL_UNIFORM_BUFFER, block);
    glBufferData(GL_UNIFORM_BUFFER, size, nullptr, static_cast<GLenum>(usage));
    glBindBufferBase(GL_UNIFORM_BUFFER, binding, block);
    // This clears the general binding; the indexed one made by glBindBufferBase stays, and that is
    // where programs find the block.
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    if (glGetError() == GL_NO_ERROR) return block;
    glDeleteBuffers(1, &block);
    return 0;
}

int32_t shader_define_ubo(uint32_t block, uint32_t offset, uint32_t count, const void* bytes) {
    if (block == 0 || bytes == nullptr) return FAIL;
    glBindBuffer(GL_UNIFORM_BUFFER, block);
    GLint size = 0;
    glGetBufferParameteriv(GL_UNIFORM_BUFFER, GL_BUFFER_SIZE, &size);
    // Summed in 64 bits because 32 would wrap: offset 4294967295 with count 1 would give 0 and
    // seem to fit. A write ending exactly at the buffer's size is accepted.
    bool fits = static_cast<uint64_t>(offset) + count <= static_cast<uint64_t>(size);
    if (fits) glBufferSubData(GL_UNIFORM_BUFFER, offset, count, bytes);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    return fits && glGetError() == GL_NO_ERROR ? SUCCESS : FAIL;
}

}  // namespace korvella::engine
