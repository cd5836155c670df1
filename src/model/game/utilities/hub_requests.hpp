// hub_requests: the game's five requests to the schematic hub: the list, a
// vote, a download, a deletion and an upload of one of the player's
// schematics with the custom components it uses and a picture. Each carries
// the account token as the setting holds it at the call and is queued for the
// network thread at once; answers are applied a frame or more later. A
// request that cannot be built is not sent. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/core/serialize.hpp"
#include "model/networking/client.hpp"
#include "model/networking/networking.hpp"

namespace korvella {

// Where requests go, and the picture of a custom component: the presenter's rendered preview, which it
// hands in here (empty: none).
struct HubRequestHooks {
    void (*send)(const ServerRequest& request) = &send_network_request;
    ByteString (*component_picture_png)(int64_t custom_id) = nullptr;
};
inline HubRequestHooks hub_request_hooks{};

void hub_get_list();
void hub_vote(uint32_t hub_id, int8_t vote);  // +1 up, -1 down, 0 withdraws
void hub_load(uint32_t hub_id);
void hub_delete(uint32_t hub_id);
// Where the player's schematics of an uploadable category live, absolute and without a closing "/": for
// hc_arch the sandbox's folder, wherever the campaign's sandbox keeps its schematics (the schematic browser
// shares from there), for hc_comp the foundry's "schematics/foundry". None for hc_level, and for hc_arch in a
// campaign without a sandbox. Uploads, their answers and saved hub previews all take their folder here.
std::optional<std::string> hub_category_folder(HubCategory category);

// The path is the schematic's folder below hub_category_folder(category); an empty name sends the path as
// the name. Hub id 0 makes a new entry.
void hub_upload(uint32_t hub_id, const std::string& path, const std::string& name, const std::string& description,
                HubCategory category);

}  // namespace korvella
