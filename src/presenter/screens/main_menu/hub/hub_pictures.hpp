// hub_pictures: the pictures of the hub: each list entry's picture written
// to a private folder of this run (made with mkdtemp, removed at exit) for the
// texture cache to load, the category's default picture where an entry has
// none that can be shown, and the rendered preview of a custom component as
// the PNG an upload carries. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/serialize.hpp"
#include "model/networking/hub_list.hpp"

namespace korvella {

// Pictures larger than this, or unreadable, show the category's default picture.
inline constexpr int HUB_PICTURE_SIDE = 4096;

// The picture file of a list entry, as its path; "" when it could not be written.
std::string find_hub_picture_path(HubState& hub, const ListItem& item);
// The private folder and every picture in it; done at exit.
void remove_hub_picture_folder(HubState& hub);

// The component's rendered preview as PNG bytes; empty when it was never rendered.
ByteString component_preview_png(int64_t custom_id);

}  // namespace korvella
