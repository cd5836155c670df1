/*
 * Turns the raw image bytes of a hub list entry into a file path that can be loaded by name.
 * find_hub_picture_path checks the bytes first, makes the run's folder only when a picture needs
 * it, then replaces that entry's file. HubState carries the folder's path between calls, and an
 * empty path means there is no folder yet.
 */
#include "presenter/screens/main_menu/hub/hub_pictures.hpp"

#include <fcntl.h>
#include <stb_image.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "model/core/globals.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella {

namespace {

bool is_showable_picture(const ByteString& bytes) {
    // The decoder takes its length as an int, so a larger size must be turned away before the cast
    // below.
    if (bytes.empty() || bytes.size() > INT_MAX) return false;
    int width = 0;
    int height = 0;
    int channels = 0;
    // Reads only the image's header, so the dimensions are known without decoding any pixels.
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) == 0) {
        return false;
    }
    return width <= HUB_PICTURE_SIDE && height <= HUB_PICTURE_SIDE;
}

std::string default_hub_picture(HubCategory category) {
    return get_asset_path(category == hc_arch ? "file_explorer/architecture_preview.png"
                                              : "file_explorer/component.png");
}

// Made on first use with mkdtemp: only this account can enter it.
bool ensure_hub_picture_folder(HubState& hub) {
    if (!hub.hub_picture_folder.empty()) return true;
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern =
        std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") + "/korvella-hub-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkdtemp writes the final name over the X's in place, so it needs a writable, null-terminated
    // buffer.
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
        log("Failed to make a folder for the hub pictures");
        return false;
    }
    hub.hub_picture_folder = name.data();
    return true;
}

bool write_all(int fd, const ByteString& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // A signal that interrupts the write before any byte went out is no failure; the same
        // range is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

// A new file each time: a link or a file planted under the name is never written through.
bool write_hub_picture(const std::string& path, const ByteString& bytes) {
    // A missing file is the normal first case. An older file must go, or O_EXCL would make the
    // open fail when the same id is listed again.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = write_all(fd, bytes);
    // close stands first so that the descriptor is released even after a failed write.
    return ::close(fd) == 0 && written;
}

}  // namespace

std::string find_hub_picture_path(HubState& hub, const ListItem& item) {
    if (!is_showable_picture(item.image_data)) return default_hub_picture(item.category);
    if (!ensure_hub_picture_folder(hub)) return "";
    const std::string path = hub.hub_picture_folder + "/" + std::to_string(item.id) + ".png";
    return write_hub_picture(path, item.image_data) ? path : "";
}

void remove_hub_picture_folder(HubState& hub) {
    if (hub.hub_picture_folder.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(hub.hub_picture_folder, error);
    // With the path emptied, a second call does nothing and a later picture would get a new
    // folder.
    hub.hub_picture_folder.clear();
}

ByteString component_preview_png(int64_t custom_id) {
    const std::optional<Texture> texture =
        create_texture_unsafe(get_captured_path(custom_id), IMAGE_FILTER_MODE, WRAP_CLAMP_TO_BORDER);
    if (!texture) return {};
    const std::string png = encode_texture_as_png(texture->id);
    return ByteString(png.begin(), png.end());
}

}  // namespace korvella
