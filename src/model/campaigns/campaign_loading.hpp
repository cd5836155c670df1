// campaign_loading: reads the campaign folder once, at start-up: the campaign
// map circuit onto the model context's board, and every level folder into a
// Level (description, labels, default instruction set, level UI, solution and
// hint pages); then level_prerequisites derives prerequisites and unlock sets.
// Faults in content files are log lines and loading goes on. Folder listings
// are sorted byte-wise and links followed (dangling ones skipped), so the
// result and its log lines repeat run to run. Main thread, before any worker.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/core/level_types.hpp"

namespace korvella {

// The map circuit is a schematic of this size, loaded as a sequential level without a budget.
inline constexpr int16_t CAMPAIGN_MAP_SIZE = 32767;
// Hint files numbered beyond this are skipped: each number below it becomes a page.
inline constexpr int64_t MAX_HINT_NUMBER = 999;

// A level's solution page (present when it has "hint_solution.txt" or "hint_solution.data") and its hint
// pages, page n from "hint_n.txt"; a page without its own text repeats the nearest lower one.
struct HintPages {
    std::optional<LevelUi> solution_ui{};
    std::vector<LevelUi> hint_uis{};
    bool operator==(const HintPages&) const = default;
};

// The whole campaign below an absolute folder ("/" separators); the board holds the map circuit afterwards.
Campaign load_campaign(ModelContext& model_ctx, const std::string& campaign_folder);

// Steps of the loading.
// The names of the folders directly below the campaign folder (links to folders included), sorted.
std::vector<std::string> list_level_folders(const std::string& campaign_folder);
// One level folder's files except the pages: meta.txt, label.txt, default.isa (the level's, else the
// shared data folder's) and ui.txt.
Level read_level_folder(const std::string& level_folder);
HintPages read_hint_pages(const std::string& level_folder);

// A level folder's page file "hint_" n "." ("txt" | "data"), n a number of 0 or more; nothing for any other
// name, "hint_solution.txt" and "hint_solution.data" among them.
struct HintFileName {
    int64_t number = 0;
    bool is_text = false;  // "txt"; else "data"
    bool operator==(const HintFileName&) const = default;
};
std::optional<HintFileName> read_hint_file_name(std::string_view name);
// A level UI file of the folder, parsed; a missing, unreadable (logged) or faulty (logged) file gives an
// empty UI.
LevelUi read_level_ui_file(const std::string& level_folder, const std::string& name);

}  // namespace korvella
