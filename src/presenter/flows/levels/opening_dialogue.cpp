/*
 * Builds the list of dialogue entries for entering a level and opens the popup with it. Lists are
 * assembled in reading order, and dialogue_pages turns them round just before opening. Hub
 * previews take their own path, and a level that is complete on load is completed along the way.
 */
#include "presenter/flows/levels/opening_dialogue.hpp"

#include <algorithm>

#include "model/game/utilities/level_completion.hpp"
#include "model/store/progress_store.hpp"
#include "presenter/flows/levels/level_flow_outputs.hpp"
#include "presenter/flows/levels/level_return_stack.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"

namespace korvella {

namespace {

void open_dialogue(PresenterContext& presenter_ctx, std::vector<DialogueEntry> entries, bool completed) {
    open(presenter_ctx.board.popups.dialogue, DialogueData{dialogue_pages(std::move(entries)), completed});
}

// Shown: the initialize page, the description, then the level's own entries in order.
void open_hub_preview_dialogue(PresenterContext& presenter_ctx, const Level& level) {
    const std::string& description = presenter_ctx.board.hub_description;
    // Without a description no popup opens, even if the level has entries of its own.
    if (description.empty()) return;
    std::vector<DialogueEntry> entries{{dia_info_left, description, true}};
    entries.insert(entries.end(), level.dialogue.begin(), level.dialogue.end());
    open_dialogue(presenter_ctx, std::move(entries), false);
}

}  // namespace

// The popup reads from the back: entries A, B become B, A, initialize, and are shown as
// initialize, A, B.
std::vector<DialogueEntry> dialogue_pages(std::vector<DialogueEntry> entries) {
    std::reverse(entries.begin(), entries.end());
    entries.push_back({dia_initialize, ""});
    return entries;
}

void open_opening_dialogue(ModelContext& model_ctx, PresenterContext& presenter_ctx, const std::string& level_id) {
    // This return also skips the completion below for a level that is complete on load.
    if (is_level_return_stack_available()) return;
    const Level& level = get_campaign_level(level_id);
    if (is_hub_preview(level.kind)) return open_hub_preview_dialogue(presenter_ctx, level);
    // A copy, since closing pages may be appended and the campaign's own list must stay as it is.
    std::vector<DialogueEntry> entries = level.dialogue;
    const bool complete_on_load = is_level_complete_on_load(level_id);
    if (complete_on_load) {
        // Completion comes first because the post-mortem query asks whether the level is complete.
        complete_level(model_ctx);
        for (const DialogueEntry& entry : get_level_post_mortem_dialogues(presenter_ctx, loaded_level)) {
            entries.push_back(entry);
        }
        entries.push_back({dia_unlocks, ""});
        entries.push_back({dia_finalize, ""});
    }
    // A level complete on load never stops here, as it has at least the unlocks and finalize
    // pages.
    if (entries.empty()) return;
    open_dialogue(presenter_ctx, std::move(entries), complete_on_load);
}

void send_stat_to_server(StatId stat_id, const std::string& argument) {
    ServerRequest request{};
    request.account_token = get_progress_string(setting_server_token);
    request.kind = req_register_stat;
    request.stat_id = stat_id;
    request.stat_arg_s = argument;
    level_flow_outputs.send_request(request);
}

}  // namespace korvella
