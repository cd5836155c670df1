/*
 * Serves textures from a cache keyed by path and asks the platform library to load one only on a
 * miss. The cache, the variant lookups, the cursors and the handles awaiting destruction share one
 * TextureStore. Leaving the cache does not free a texture: destroy_texture and a replaced preview
 * only queue the handle, and deallocate_textures later destroys what is queued.
 */
#include "texture.hpp"

#include <filesystem>
#include <system_error>

#include "model/core/globals.hpp"
#include "model/store/progress_store.hpp"
#include "platform/engine/game_engine.hpp"
#include "platform/gui/glyph_layout.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella {

namespace {

Texture texture_of(uint32_t handle, uint32_t width, uint32_t height) {
    // The division is done in double and narrowed afterwards, so 50 pixels give 2.5 board units
    // and not 2.
    Vector2 size{static_cast<float>(width / PIXELS_PER_BOARD_UNIT), static_cast<float>(height / PIXELS_PER_BOARD_UNIT)};
    return {handle, size, {width, height}};
}

// Files of the install do not come and go during a run: each variant is looked up once.
bool variant_exists(const std::string& variant) {
    auto& known = texture_store().variant_exists;
    if (auto found = known.find(variant); found != known.end()) return found->second;
    // With an error_code the test does not throw on a file system error; such a file counts as
    // missing, and that answer is kept too.
    std::error_code error;
    bool exists = std::filesystem::is_regular_file(variant, error);
    known.emplace(variant, exists);
    return exists;
}

std::string chosen_path(const std::string& path) {
    // The path chosen here becomes the cache key, so an image and its variant are separate entries
    // and a changed setting takes effect at the next request.
    if (!get_progress_bool(setting_color_blind)) return path;
    std::string variant = color_blind_variant_path(path);
    return variant_exists(variant) ? variant : path;
}

void queue_destruction(uint32_t handle) { texture_store().buffer_deallocate_texture.push_back(handle); }

}  // namespace

TextureStore& texture_store() {
    static TextureStore store;
    return store;
}

std::string color_blind_variant_path(std::string_view path) {
    size_t name_start = path.find_last_of('/');
    name_start = name_start == std::string_view::npos ? 0 : name_start + 1;
    size_t dot = path.find_last_of('.');
    // A dot counts as an extension only inside the file name: "a/b.png" gives "a/b.cvd.png", while
    // "a.b/c" gives "a.b/c.cvd".
    if (dot == std::string_view::npos || dot < name_start) return std::string(path) + ".cvd";
    return std::string(path.substr(0, dot)) + ".cvd" + std::string(path.substr(dot));
}

std::optional<Texture> create_texture(std::string_view asset_path, FilterMode filter, WrapMode wrap) {
    return create_texture_unsafe(get_asset_path(asset_path), filter, wrap);
}

std::optional<Texture> create_texture_unsafe(const std::string& requested, FilterMode filter, WrapMode wrap) {
    std::string path = chosen_path(requested);
    // The key is the path alone, so a hit keeps the filter and wrap of the first load, whatever
    // this call asks for.
    if (auto found = texture_store().cache.find(path); found != texture_store().cache.end()) return found->second;
    const uint32_t filter_pair[2] = {filter.magnification, filter.minification};
    const uint32_t wrap_pair[2] = {wrap.horizontal, wrap.vertical};
    uint32_t size[2] = {0, 0};
    uint32_t handle = game_engine().texture_2d_create(path.c_str(), filter_pair, wrap_pair, size);
    if (handle == 0) return std::nullopt;
    Texture texture = texture_of(handle, size[0], size[1]);
    texture_store().cache[path] = texture;
    return texture;
}

bool set_window_cursor(const std::optional<CursorPicture>& cursor) {
    if (!cursor) return game_engine().window_cursor_set(0) == SUCCESS;
    const std::string path = get_asset_path(cursor->asset_path);
    // The entry is made with 0 before loading, so a picture that fails stays in the map as 0 and
    // is neither loaded nor logged again.
    auto [entry, is_new] = texture_store().cursors.try_emplace(path, 0);
    if (is_new) {
        entry->second = game_engine().window_cursor_create(path.c_str(), cursor->hot_spot[0], cursor->hot_spot[1]);
        if (entry->second == 0) log("Failed to load cursor", cursor->asset_path);
    }
    // For a failed picture this passes 0, the same value an empty request sends.
    game_engine().window_cursor_set(entry->second);
    return entry->second != 0;
}

std::optional<Texture> clone_texture(const std::string& source_path, const std::string& new_path) {
    // The source is looked up by its exact cache key, with no asset folder or colour-blind step,
    // so it must already be cached under that path.
    auto found = texture_store().cache.find(source_path);
    if (found == texture_store().cache.end()) return std::nullopt;
    uint32_t handle = game_engine().texture_2d_clone(found->second.id);
    if (handle == 0) return std::nullopt;
    Texture copy = found->second;
    copy.id = handle;
    texture_store().cache[new_path] = copy;
    return copy;
}

void destroy_texture(const std::string& path) {
    auto found = texture_store().cache.find(path);
    if (found == texture_store().cache.end()) return;
    // The handle is queued before the erase, which invalidates the iterator.
    queue_destruction(found->second.id);
    texture_store().cache.erase(found);
}

void deallocate_textures() {
    for (uint32_t handle : texture_store().buffer_deallocate_texture) game_engine().texture_2d_destroy(handle);
    // Emptying the queue keeps a second call from destroying the same handles again.
    texture_store().buffer_deallocate_texture.clear();
}

std::string encode_texture_as_png(uint32_t texture) {
    std::string bytes(PNG_BUFFER_BYTES, '\0');
    // Goes in as the buffer's capacity and is read back as the length of the PNG.
    uint32_t size = PNG_BUFFER_BYTES;
    int32_t status = game_engine().texture_2d_write_png(texture, reinterpret_cast<uint8_t*>(bytes.data()), &size);
    // A length beyond the buffer also counts as failure, so the resize below can only shorten the
    // string.
    if (status != SUCCESS || size > PNG_BUFFER_BYTES) return "";
    bytes.resize(size);
    return bytes;
}

std::optional<Texture> get_font_atlas() {
    uint32_t handle = game_engine().texture_2d_get_font_atlas_texture();
    if (handle == 0) return std::nullopt;
    return Texture{handle, {}, {}};
}

int32_t get_glyph_coordinates(const std::string& text, float* out, const Vector2& alignment) {
    const GlyphLayoutOptions options{nullptr, alignment.x, alignment.y};
    return game_engine().texture_2d_get_glyph_coordinates(text.c_str(), out, &options);
}

uint32_t create_framebuffer(const std::string& preview_path, uint32_t& texture, int32_t width, int32_t height) {
    uint32_t framebuffer = game_engine().texture_2d_framebuffer_create(&texture, width, height);
    // Success is judged by the texture, and a failure returns before the cache is touched, so an
    // earlier preview stays.
    if (texture == 0) {
        log("Failed to create framebuffer");
        return 0;
    }
    // The earlier handle is queued first, because the assignment below overwrites the cache's
    // record of it.
    if (auto found = texture_store().cache.find(preview_path); found != texture_store().cache.end()) {
        queue_destruction(found->second.id);
    }
    texture_store().cache[preview_path] =
        texture_of(texture, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    return framebuffer;
}

int32_t render_framebuffer(int32_t width, int32_t height) {
    return game_engine().texture_2d_framebuffer_render(width, height);
}

int32_t destroy_framebuffer(uint32_t framebuffer) { return game_engine().texture_2d_framebuffer_destroy(framebuffer); }

}  // namespace korvella
