// opening_dialogue: what greets the player entering a level that is not complete: the level's opening
// dialogue (a hub preview's with the downloaded schematic's description; a level complete on load completes
// there and adds its closing pages), and the level-entry statistic for the score server. No dialogue opens on
// a jump or a return while the return stack holds entries. Main thread.
#pragma once

#include <string>

#include "model/board/game_state.hpp"
#include "model/networking/networking.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

void open_opening_dialogue(ModelContext& model_ctx, PresenterContext& presenter_ctx, const std::string& level_id);
// Fire and forget; the account token travels only inside the request.
void send_stat_to_server(StatId stat_id, const std::string& argument);

// The popup's pages, last shown first: reversed, with the initialize page at the end.
std::vector<DialogueEntry> dialogue_pages(std::vector<DialogueEntry> entries);

}  // namespace korvella
