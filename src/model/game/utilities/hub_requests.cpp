/*
 * Builds a ServerRequest for each hub action on top of hub_request, which sets the kind and the
 * account token, and passes it to the send hook. An upload has more to do first: it checks the
 * path, finds the category's folder, waits for running saves, reads the circuit and packs it. A
 * step that fails there returns before anything is sent, and the caller gets no result either way.
 */
#include "model/game/utilities/hub_requests.hpp"

#include "model/board/board_files.hpp"
#include "model/board/schematics.hpp"
#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/files/pk_save_monger/pk_save_monger.hpp"
#include "model/game/utilities/schematic_folders.hpp"
#include "model/store/progress_store.hpp"
#include "model/store/sanitized_path.hpp"
#include "model/store/saver.hpp"

namespace korvella {

namespace {

ServerRequest hub_request(ServerRequestKind kind) {
    ServerRequest request;
    request.kind = kind;
    request.account_token = get_progress_string(setting_server_token);
    return request;
}

// An architecture's picture is a file in its own folder, while a component's comes from the
// presenter's hook. Without a hook the picture is empty and the upload still goes ahead.
ByteString hub_upload_picture(const std::string& folder, HubCategory category, int64_t custom_id) {
    if (category == hc_arch) return read_whole_file(folder + "/icon.png");
    if (hub_request_hooks.component_picture_png == nullptr) return {};
    return hub_request_hooks.component_picture_png(custom_id);
}

}  // namespace

// The foundry's folder is fixed below the save root, so hc_comp always has an answer. The
// sandbox's folder depends on the campaign's level entry, so hc_arch has one only while that level
// exists.
std::optional<std::string> hub_category_folder(HubCategory category) {
    const SanitizedFolder root = as_sanitized_folder_name(global_save_base_path, true);
    if (category == hc_comp) return to_absolute_path(root / SanitizedFolder{"schematics/foundry"});
    if (category != hc_arch) return std::nullopt;
    auto sandbox = campaign.levels.find(std::string(to_text(bl_sandbox)));
    if (sandbox == campaign.levels.end()) return std::nullopt;
    return to_absolute_path(architecture_get_dir(root.value, sandbox->second));
}

void hub_get_list() { hub_request_hooks.send(hub_request(req_list_schematics)); }

void hub_vote(uint32_t hub_id, int8_t vote) {
    ServerRequest request = hub_request(req_cast_vote);
    request.vote_schematic_id = hub_id;
    request.vote = vote;
    hub_request_hooks.send(request);
}

void hub_load(uint32_t hub_id) {
    ServerRequest request = hub_request(req_download_schematic);
    request.download_hub_id = hub_id;
    hub_request_hooks.send(request);
}

void hub_delete(uint32_t hub_id) {
    ServerRequest request = hub_request(req_delete_schematic);
    request.delete_schematic_id = hub_id;
    hub_request_hooks.send(request);
}

void hub_upload(uint32_t hub_id, const std::string& path, const std::string& name, const std::string& description,
                HubCategory category) {
    KV_CHECK(category == hc_arch || category == hc_comp, "only architectures and components are uploaded");
    const SanitizedFolder confined = as_sanitized_folder_name(path, false);
    // The path must come through sanitizing unchanged. An altered path is refused, not used in its
    // corrected form, because the same text both locates the folder and is sent as the schematic's
    // name. An empty path would stand for the category folder itself.
    if (confined.value.empty() || confined.value != path) {
        log("Failed to upload " + path + ": the path leaves the schematic folder");
        return;
    }
    const std::optional<std::string> category_folder = hub_category_folder(category);
    if (!category_folder) {
        log("Failed to upload " + path + ": the campaign has no sandbox");
        return;
    }
    const std::string folder = *category_folder + "/" + path;
    wait_for_saves();  // the package takes the folder and every component it uses
    // This read serves two ends: a broken circuit stops the upload, and the header's custom_id
    // selects the component's picture.
    auto [broken, header] = get_schematic_safe(folder + "/circuit.data", true);
    if (broken) return;
    // The foundry folder is passed for both categories, since an architecture may use custom
    // components as well. Its optional can be dereferenced unchecked because hc_comp always yields
    // a folder.
    const PkSerResult package = serialize_hub_package(folder, category == hc_arch ? "sandbox" : "foundry",
                                                      *hub_category_folder(hc_comp), board_package_sources());
    ByteString picture = hub_upload_picture(folder, category, header.custom_id);
    if (package.kind != PkSer_Success) return;
    ServerRequest request = hub_request(req_upload_schematic);
    request.upload_hub_id = hub_id;
    request.upload_schematic_type = category;
    request.upload_schematic_name = path;
    // With the path "adder" and no name, both name fields carry "adder"; with the name "Fast
    // adder" only this one changes.
    request.upload_name = name.empty() ? path : name;
    request.upload_description = description;
    request.upload_image = std::move(picture);
    request.upload_package = package.data;
    hub_request_hooks.send(request);
}

}  // namespace korvella
