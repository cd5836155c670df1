/*
 * Takes answers from network_answer_source and routes each one by its kind to the state it
 * changes: hub fields, the board, the console or the model. Progress updates are drained first,
 * and the answer that ends the draining is applied in the same call. Handlers run under one guard,
 * so a model or filesystem error costs that answer and not the frame.
 */
#include "presenter/screens/main_menu/hub/network_answers.hpp"

#include <filesystem>
#include <vector>

#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/game/utilities/server_answers.hpp"
#include "presenter/flows/levels/hub_preview.hpp"
#include "presenter/screens/main_menu/hub/hub_pictures.hpp"

namespace korvella {

namespace {

// A failed answer leaves the list empty, but the page must not read as a hub with nothing in it.
void apply_hub_list(PresenterContext& presenter_ctx, const ServerResponse& answer) {
    HubState& hub = presenter_ctx.hub;
    hub.hub_list_failed = !answer.success;
    if (!answer.success) log("Failed to get the hub list from the score server");
    std::vector<ListItem> items = answer.items;
    // The answer is const, so the pictures are handled in a copy. From here on image_data holds a
    // null-terminated file path instead of image bytes; an empty path becomes a single zero byte.
    for (ListItem& item : items) {
        const std::string path = find_hub_picture_path(hub, item);
        item.image_data.assign(path.begin(), path.end());
        item.image_data.push_back('\0');
    }
    store_hub_items(hub, std::move(items));
}

// A failed download frees the cards again; the player may try once more.
void end_hub_download(HubState& hub) {
    // In both fields -1 stands for no download: no progress to show and no active card.
    hub.hub_download_progress = -1;
    hub.hub_active_index = -1;
}

void apply_download(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ServerResponse& answer) {
    std::optional<HubDownload> download;
    try {
        // Unpacking may throw. The error is logged and the optional stays empty, so this case ends
        // in the same branch as an answer that yields no download.
        download = unpack_download(answer);
    } catch (const std::exception& error) {
        log(std::string("Failed to store the hub download: ") + error.what());
    }
    if (!download) {
        if (!answer.success) log("Failed to download the hub schematic");
        end_hub_download(presenter_ctx.hub);
        return;
    }
    // The cards are freed before the schematic is loaded, so an exception from loading can't leave
    // them blocked.
    end_hub_download(presenter_ctx.hub);
    load_hub_schematic(model_ctx, presenter_ctx, download->main_folder, download->component_names,
                       download->is_architecture);
    // Read through the menu bar's objectives button: opened at once, the description would stand over the
    // circuit the player asked to see.
    presenter_ctx.board.hub_description = answer.download_description;
}

void apply_progress(PresenterContext& presenter_ctx, const ServerResponse& answer) {
    // progress_request names the request that the percentage belongs to. Only uploads are taken
    // here, since download progress comes as a kind of its own.
    if (answer.progress_request == req_upload_schematic)
        presenter_ctx.hub.hub_upload_progress = answer.progress_percent;
}

void apply_upload(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ServerResponse& answer) {
    // Reset whether the upload succeeded or not, and before the answer is applied, so that an
    // error there can't leave the progress standing.
    presenter_ctx.hub.hub_upload_progress = -1;
    apply_upload_answer(model_ctx, answer);
}

void apply_answer_by_kind(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ServerResponse& answer) {
    switch (answer.kind) {
    case req_list_schematics: apply_hub_list(presenter_ctx, answer); return;
    case req_download_schematic: apply_download(model_ctx, presenter_ctx, answer); return;
    case req_upload_schematic: apply_upload(model_ctx, presenter_ctx, answer); return;
    case req_get_level_sync_states: apply_level_sync(answer); return;
    case req_validate_schematic: apply_validation(answer); return;
    case req_progress: apply_progress(presenter_ctx, answer); return;
    case req_check_translation:
    case req_fetch_translation:
    case req_upload_translation: presenter_ctx.console.response = answer; return;
    // process_network_responses uses up this kind in its loop, so this case serves direct callers
    // of apply_network_answer.
    case req_download_progress_update: presenter_ctx.hub.hub_download_progress = answer.download_progress; return;
    case req_none:
    case req_update_level_design:
    case req_cast_vote:
    case req_delete_schematic:
    case req_register_stat: return;
    }
    // Kinds the server may send that name nothing: ignored.
}

}  // namespace

void process_network_responses(ModelContext& model_ctx, PresenterContext& presenter_ctx) {
    ServerResponse answer = network_answer_source();
    // Only the newest percentage survives: with 10, 40, 70 and then a list waiting, the progress
    // ends at 70 and the list is applied in the same frame.
    while (answer.kind == req_download_progress_update) {
        presenter_ctx.hub.hub_download_progress = answer.download_progress;
        answer = network_answer_source();
    }
    apply_network_answer(model_ctx, presenter_ctx, answer);
}

void apply_network_answer(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ServerResponse& answer) {
    // Other exception types pass through to the caller. Whatever a handler changed before it threw
    // stays changed.
    try {
        apply_answer_by_kind(model_ctx, presenter_ctx, answer);
    } catch (const ModelError& error) {
        log(std::string("Failed to apply the server's answer: ") + error.what());
    } catch (const std::filesystem::filesystem_error& error) {
        log(std::string("Failed to apply the server's answer: ") + error.what());
    }
}

}  // namespace korvella
