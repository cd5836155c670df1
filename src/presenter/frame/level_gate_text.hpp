// level_gate_text: the texts of a level gate on the campaign map, in its plane's comment mesh from the gate's
// draw_index_comment on: the player's best scores as a small table below the gate, and the level's title in
// up to three centred lines above it, shrunk to fit. Also the shrink-to-fit step other board texts use.
// Line breaking measures with the GUI, so a GUI frame must be in progress.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "presenter/drawing/meshes/label_mesh.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"
#include "presenter/frame/update_error.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

// Layout, in board units.
inline constexpr double GATE_SCORE_SCALE = 0.8;
inline constexpr double GATE_SCORE_COLUMN = 3.0;     // label column at -3, value column at +3
inline constexpr double GATE_SCORE_ROW_PITCH = 0.9;
inline constexpr double GATE_TITLE_SHIFT_PER_ROW = 0.48;
inline constexpr double GATE_TITLE_FIT_WIDTH = 6.5;
inline constexpr int GATE_TITLE_MAX_LINES = 3;
inline constexpr double GATE_TITLE_WRAP_WIDTHS[] = {170.0, 180.0, 190.0};  // GUI pixels, tried in turn
inline constexpr double FIT_STEP = 0.05;
inline constexpr int FIT_MAX_STEPS = 19;  // 1.0 down to 0.05, whatever the maximum
// A title of many lines still shows: the scale 1.45 - 0.15 n is held at this floor.
inline constexpr double GATE_TITLE_MIN_SCALE = 0.1;

// One row of the score table.
enum GateScoreValue : uint8_t { gsv_gate, gsv_delay, gsv_cycles, gsv_score };
struct GateScoreRow {
    int64_t text_id = 0;
    const char* label = "";
    GateScoreValue value = gsv_gate;
    const char* suffix = "";
    bool only_with_cycles = false;
};
// The icons stand a space after the number: the map's text is small, and an icon set straight after the last
// digit runs into it.
inline constexpr GateScoreRow GATE_SCORE_ROWS[] = {
    {0x2b7d7a1fcfadd2c9, "Gate", gsv_gate, " \xEF\x80\x82", false},    // U+F002
    {0x2b7d4ac36b72ce3e, "Delay", gsv_delay, " \xEF\x89\x93", false},  // U+F253
    {0x2b7d47d76cfdae4e, "Cycle", gsv_cycles, " ", true},
    {0x2b7d635dce27b8ae, "Energy", gsv_score, " \xEE\xA9\xAB", false},  // U+EA6B
};

struct GateScoresDrawn {
    int32_t next_slot = 0;
    uint8_t rows = 0;
    bool operator==(const GateScoresDrawn&) const = default;
};

GateScoresDrawn redraw_level_gate_scores(UpdateError& error, LabelMesh& mesh, Vector2 gate_position,
                                         const DisplayedLevelScores& scores, int32_t first_slot);
void redraw_level_gate_name(UpdateError& error, LabelMesh& mesh, std::string_view title, Vector2 gate_position,
                            uint8_t rows, int32_t first_slot);
// Draws the text, then again 0.05 smaller each step until its width is at most `max_width` (at most 20 steps,
// down to 0.05); the factor of the last drawing.
double redraw_text_fit_in_width(UpdateError& error, LabelMesh& mesh, std::string_view text, double max_width,
                                const Transform2D& transform, Vector2 alignment, uint8_t style, int32_t first_slot);

// The title's lines: broken at the first wrap width that gives at most three, empty lines dropped.
std::vector<std::string> level_gate_title_lines(std::string_view title);
double level_gate_title_scale(size_t lines);

}  // namespace korvella
