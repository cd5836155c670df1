// Textures from image files, their copies and PNG form, the GUI font atlas and offscreen framebuffers.
// Every texture keeps its top row first, rendered ones too: what draws into a framebuffer flips y.
#include <epoxy/gl.h>
#include <imgui.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <vector>

#include "platform/engine/engine_internal.hpp"
#include "platform/engine/engine_log.hpp"
#include "platform/engine/game_engine.hpp"
#include "platform/gui/glyph_layout.hpp"
#include "platform/gui/gui_fonts.hpp"
#include "platform/gui/imgui_bridge.hpp"

namespace korvella::engine {

namespace {

// Tells whether a minifying filter samples smaller levels. A texture with such a filter but just
// level 0 is incomplete in GL and does not sample properly, so its levels have to be generated.
bool uses_mipmaps(GLenum min_filter) {
    return min_filter == GL_NEAREST_MIPMAP_NEAREST || min_filter == GL_LINEAR_MIPMAP_NEAREST ||
           min_filter == GL_NEAREST_MIPMAP_LINEAR || min_filter == GL_LINEAR_MIPMAP_LINEAR;
}

// `pixels` is tightly packed RGBA, 4 bytes per texel, or null to reserve storage with undefined
// contents, as the framebuffer's colour texture does. The caller owns the returned name; the 2D
// binding of the active unit is left at 0.
GLuint new_rgba_texture(int width, int height, const void* pixels, GLenum mag_filter, GLenum min_filter, GLenum wrap_s,
                        GLenum wrap_t) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(mag_filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(min_filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap_s));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap_t));
    // Has to follow the upload, since the smaller levels are computed from level 0.
    if (uses_mipmaps(min_filter)) glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

struct TextureSize {
    GLint width = 0;
    GLint height = 0;
};

// Asks GL for the size of level 0, as no size is stored beside the texture names. A texture
// without storage reports 0 by 0.
TextureSize size_of(GLuint texture) {
    TextureSize size;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &size.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &size.height);
    glBindTexture(GL_TEXTURE_2D, 0);
    return size;
}

// Reads level 0 of a texture through a framebuffer (core GL has no texture read-back of its own).
std::vector<unsigned char> read_pixels(GLuint texture, TextureSize size) {
    // Widened before multiplying, since the byte count can pass the range of int: 32768 x 16384 x
    // 4 is 2147483648, one more than a 32-bit int holds.
    std::vector<unsigned char> pixels(static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 4);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Rows arrive from y = 0 upwards, the order in which glTexImage2D took them, so the first row
    // uploaded is the first one read and no flip is needed.
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return pixels;
}

// Callback for stb's PNG writer; `context` is the vector that collects the output. It appends, so
// the result is right whether the data comes in one piece or several.
void append_bytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    const auto* begin = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

}  // namespace

// `filter` holds the magnifying then the minifying filter, `wrap` the S then the T mode, all as GL
// enums. `size` is optional and receives width and height; it is left untouched when the load
// fails.
uint32_t texture_2d_create(const char* path, const uint32_t* filter, const uint32_t* wrap, uint32_t* size) {
    if (path == nullptr || filter == nullptr || wrap == nullptr) return 0;
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 makes stb expand any image to RGBA, which is the layout new_rgba_texture
    // expects; `channels` still reports what the file had.
    unsigned char* pixels = stbi_load(path, &width, &height, &channels, 4);
    if (pixels == nullptr) return 0;
    GLuint texture = new_rgba_texture(width, height, pixels, filter[0], filter[1], wrap[0], wrap[1]);
    stbi_image_free(pixels);
    if (size != nullptr) {
        size[0] = static_cast<uint32_t>(width);
        size[1] = static_cast<uint32_t>(height);
    }
    return texture;
}

// Copies level 0 through client memory and carries over the filters and wrap modes. Smaller levels
// are not read: new_rgba_texture generates them again when the copied minifying filter needs them.
// The result is an independent texture that the caller owns.
uint32_t texture_2d_clone(uint32_t source) {
    if (source == 0 || glIsTexture(source) != GL_TRUE) return 0;
    TextureSize size = size_of(source);
    std::vector<unsigned char> pixels = read_pixels(source, size);
    GLint mag = GL_LINEAR;
    GLint min = GL_LINEAR;
    GLint wrap_s = GL_CLAMP_TO_EDGE;
    GLint wrap_t = GL_CLAMP_TO_EDGE;
    glBindTexture(GL_TEXTURE_2D, source);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap_s);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap_t);
    glBindTexture(GL_TEXTURE_2D, 0);
    return new_rgba_texture(size.width, size.height, pixels.data(), static_cast<GLenum>(mag), static_cast<GLenum>(min),
                            static_cast<GLenum>(wrap_s), static_cast<GLenum>(wrap_t));
}

int32_t texture_2d_destroy(uint32_t texture) {
    if (texture == 0) return FAIL;
    glDeleteTextures(1, &texture);
    return SUCCESS;
}

// A PNG that does not fit the caller's buffer is refused: nothing is written, FAIL.
int32_t texture_2d_write_png(uint32_t texture, uint8_t* buffer, uint32_t* size) {
    // `size` is both input and output: the buffer's capacity going in, the PNG's length coming
    // out. With a capacity of 1000 and a PNG of 1200 bytes the call fails and `size` still says
    // 1000.
    if (texture == 0 || buffer == nullptr || size == nullptr || glIsTexture(texture) != GL_TRUE) return FAIL;
    TextureSize extent = size_of(texture);
    if (extent.width <= 0 || extent.height <= 0) return FAIL;
    std::vector<unsigned char> pixels = read_pixels(texture, extent);
    std::vector<unsigned char> png;
    // The last argument is the row stride in bytes, 4 per texel without padding, matching what
    // read_pixels packs.
    if (stbi_write_png_to_func(append_bytes, &png, extent.width, extent.height, 4, pixels.data(), extent.width * 4) ==
        0) {
        return FAIL;
    }
    if (png.size() > *size) return FAIL;
    std::memcpy(buffer, png.data(), png.size());
    *size = static_cast<uint32_t>(png.size());
    return SUCCESS;
}

// One byte per texel, read as white with that alpha by everything that samples it.
void refresh_font_atlas() {
    EngineState& state = engine_state();
    // On false the current texture, if there is one, stays as it is, which lets callers refresh
    // before each use.
    if (!gui_build_font_atlas(state.max_texture_size)) return;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    ImGui::GetIO().Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    // The name is created once and then reused, so a handle given out earlier shows the new atlas
    // after a rebuild.
    if (state.font_texture == 0) glGenTextures(1, &state.font_texture);
    glBindTexture(GL_TEXTURE_2D, state.font_texture);
    // Rows are one byte per texel here, so the width need not be a multiple of 4. With GL's
    // default alignment of 4, a row of 5 texels would be read as 8 bytes and the glyphs would
    // shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Red, green and blue read as 1 and alpha takes the stored byte: a texel of 128 samples as (1,
    // 1, 1, about 0.5).
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glBindTexture(GL_TEXTURE_2D, 0);
    ImGui::GetIO().Fonts->SetTexID(to_texture_id(state.font_texture));
    // Frees the pixels that `pixels` points to, so it must come after the upload.
    ImGui::GetIO().Fonts->ClearTexData();
}

void destroy_font_atlas() {
    EngineState& state = engine_state();
    if (state.font_texture != 0) glDeleteTextures(1, &state.font_texture);
    // With the name back at 0, a later rebuild generates a new texture instead of binding a
    // deleted one.
    state.font_texture = 0;
}

uint32_t texture_2d_get_font_atlas_texture() {
    if (!engine_state().gui_started) return 0;
    refresh_font_atlas();
    return engine_state().font_texture;
}

int32_t texture_2d_get_glyph_coordinates_call(const char* text, float* out, const void* options) {
    if (!engine_state().gui_started || out == nullptr) return 0;
    // Brought up to date before the layout runs, so that a pending atlas rebuild happens first and
    // not after coordinates were handed out.
    refresh_font_atlas();
    return texture_2d_get_glyph_coordinates(text, out, static_cast<const GlyphLayoutOptions*>(options));
}

// Creates an RGBA8 colour texture and a framebuffer that draws into it. `*texture` is zeroed
// before the size check, so after a failure both handles read 0. On success the caller owns both
// and releases them separately.
uint32_t texture_2d_framebuffer_create(uint32_t* texture, int32_t width, int32_t height) {
    if (texture == nullptr) return 0;
    *texture = 0;
    if (width <= 0 || height <= 0) return 0;
    GLuint color = new_rgba_texture(width, height, nullptr, GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &color);
        return 0;
    }
    *texture = color;
    // The newest framebuffer becomes the target of texture_2d_framebuffer_render; an older one
    // still exists until it is destroyed by its handle.
    engine_state().framebuffer = framebuffer;
    return framebuffer;
}

// The snapshot meshes over transparency. The preview camera does not flip y, so the picture's top row comes
// first in the texture.
int32_t texture_2d_framebuffer_render(int32_t width, int32_t height) {
    EngineState& state = engine_state();
    if (state.framebuffer == 0 || width <= 0 || height <= 0) return FAIL;
    glBindFramebuffer(GL_FRAMEBUFFER, state.framebuffer);
    // The viewport and the clear colour keep these values after the call, so a later pass has to
    // set its own.
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // Colour is the sole attachment the framebuffer gets, so there is no depth to clear.
    glClear(GL_COLOR_BUFFER_BIT);
    draw_meshes(true);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return glGetError() == GL_NO_ERROR ? SUCCESS : FAIL;
}

int32_t texture_2d_framebuffer_destroy(uint32_t framebuffer) {
    if (framebuffer == 0) return FAIL;
    glDeleteFramebuffers(1, &framebuffer);
    // Forgets the target just when it is the one deleted, after which rendering returns FAIL until
    // another is created. The colour texture survives and still needs texture_2d_destroy.
    if (engine_state().framebuffer == framebuffer) engine_state().framebuffer = 0;
    return SUCCESS;
}

}  // namespace korvella::engine
