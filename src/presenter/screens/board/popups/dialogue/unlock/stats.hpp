// stats: the level-complete page's statistics: the "Stats" heading and a two-column table of the completed
// level's title and type and the scores of the circuit that won it, with the products made of them (each
// saturating at the largest 64-bit integer), then a red warning when the circuit's memory is too large to
// be scored on the server. Reads everything anew each frame; keeps nothing. Main thread, inside the dialogue
// window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/core/level_types.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::stats {

struct StatInputs {
    std::string title{};
    LevelKind kind = LevelKind::misc;
    LevelScoreType score_type = lst_none;
    int64_t gate = 0;
    int64_t delay = 0;
    int64_t worst_cycle = 0;  // counted from 0
    int64_t worst_test = 0;   // counted from 0
    std::vector<int64_t> test_instruction_count{};
};

struct StatRow {
    std::string label{};
    std::string value{};
    double label_share = 0.0;  // of the row's width
    bool operator==(const StatRow&) const = default;
};

// The rows the score type shows, in order, translated.
std::vector<StatRow> stat_rows(const StatInputs& inputs);
// The loaded level's and the current circuit's.
StatInputs current_stat_inputs(const ModelContext& model_ctx);

// The block at the cursor, `width` wide (the page's left column).
void build_stats(const ModelContext& model_ctx, const PresenterContext& presenter_ctx, float width, double scale);
// One row at the cursor: the label cell and the right-aligned value cell; the cursor ends below the row.
void build_stat(const StatRow& row, float width, double margin, double scale, uint32_t color);

}  // namespace korvella::stats
