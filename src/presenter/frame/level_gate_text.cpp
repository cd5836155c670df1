/*
 * Writes a level gate's score table and title as letters into a shared label mesh, starting at a
 * slot the caller gives. The score pass returns the next free slot and its row count; the title
 * pass takes a row count to decide how far to move up. Titles are wrapped first, then measured by
 * drawing them, and finally drawn at one common scale. A raised error makes the drawing functions
 * return before they touch the mesh.
 */
#include "presenter/frame/level_gate_text.hpp"

#include <algorithm>

#include "model/core/translations.hpp"
#include "model/store/display_format.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"

namespace korvella {

namespace {

const Vector2 LABEL_ALIGNMENT{0.0f, 1.0f};
const Vector2 VALUE_ALIGNMENT{1.0f, 1.0f};
const Vector2 TITLE_ALIGNMENT{0.5f, 0.5f};

int64_t score_value(const DisplayedLevelScores& scores, GateScoreValue value) {
    switch (value) {
    case gsv_gate: return scores.gate;
    case gsv_delay: return scores.delay;
    case gsv_cycles: return scores.cycle;
    case gsv_score: return scores.score;
    }
    // Reached only by a value outside the enumeration, since the four named ones return above.
    return -1;
}

// Lines as the line breaker wrote them: a line feed ends each line, so a final one starts no new line.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // Text without a closing line feed still yields its last line. Stepping past the end then
        // stops the loop, so "a\n\nb" gives "a", an empty line and "b".
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

double text_width(const TextExtent& extent) { return static_cast<double>(extent.end.x - extent.start.x); }

}  // namespace

GateScoresDrawn redraw_level_gate_scores(UpdateError& error, LabelMesh& mesh, Vector2 gate_position,
                                         const DisplayedLevelScores& scores, int32_t first_slot) {
    const bool with_cycles = scores.cycle >= 0;
    const uint8_t rows = static_cast<uint8_t>(2 + (scores.delay >= 0 ? 1 : 0) + (with_cycles ? 1 : 0));
    // On an earlier error the caller still gets a usable answer: the unchanged first slot and the
    // row count.
    GateScoresDrawn drawn{first_slot, rows};
    if (error.raised) return drawn;
    const Transform2D base = initTransform2D(0, gate_position, vec2(GATE_SCORE_SCALE));
    const double last_row = with_cycles ? 3.75 : 3.5;
    int r = 0;
    for (const GateScoreRow& row : GATE_SCORE_ROWS) {
        if (row.only_with_cycles && !with_cycles) continue;
        // Rows are counted back from the bottom, so the last one stays put as the table grows.
        // With delay and cycles both present there are four rows, running from 0.9 * (0 - 4) +
        // 3.75 = 0.15 to 2.85.
        const double y = GATE_SCORE_ROW_PITCH * (r - rows) + last_row;
        const std::string label = translate(row.text_id, row.label);
        const std::string value = localize_number(score_value(scores, row.value)) + row.suffix;
        const TextExtent label_extent =
            set_text(mesh, label, translated(base, vec2(-GATE_SCORE_COLUMN, y)), LABEL_ALIGNMENT, LIGHT_LETTERS,
                     static_cast<uint32_t>(drawn.next_slot));
        // The value starts right after the label's letters, so the slots must advance between the
        // two calls or the value would overwrite its label.
        drawn.next_slot += label_extent.glyph_count;
        const TextExtent value_extent =
            set_text(mesh, value, translated(base, vec2(GATE_SCORE_COLUMN, y)), VALUE_ALIGNMENT, LIGHT_LETTERS,
                     static_cast<uint32_t>(drawn.next_slot));
        drawn.next_slot += value_extent.glyph_count;
        ++r;
    }
    return drawn;
}

std::vector<std::string> level_gate_title_lines(std::string_view title) {
    std::vector<std::string> lines;
    if (title.empty()) return lines;  // nothing to measure
    for (double width : GATE_TITLE_WRAP_WIDTHS) {
        // Each try replaces the previous lines. If even the widest still gives more than three,
        // its lines are kept and the title scale shrinks instead.
        lines = split_lines(get_line_broken_text(title, width, 1.0, MarkupStyle{}));
        if (lines.size() <= static_cast<size_t>(GATE_TITLE_MAX_LINES)) break;
    }
    // Empty lines go after the width is chosen, so they still count towards the limit of three.
    std::erase_if(lines, [](const std::string& line) { return line.empty(); });
    return lines;
}

double level_gate_title_scale(size_t lines) {
    // One line gives 1.30 and three give 1.00; from nine lines on the floor of 0.1 holds.
    return std::max(GATE_TITLE_MIN_SCALE, 1.45 - 0.15 * static_cast<double>(lines));
}

void redraw_level_gate_name(UpdateError& error, LabelMesh& mesh, std::string_view title, Vector2 gate_position,
                            uint8_t rows, int32_t first_slot) {
    if (error.raised) return;
    const Vector2 anchor = gate_position + vec2(0.0, -GATE_TITLE_SHIFT_PER_ROW * rows);
    const std::vector<std::string> lines = level_gate_title_lines(title);
    const double n = static_cast<double>(lines.size());
    Transform2D transform = initTransform2D(0, anchor, vec2(level_gate_title_scale(lines.size())));
    double fit = 1.0;
    for (const std::string& line : lines) {
        // Trial drawings share the first slot, as just their widths matter; the final pass writes
        // from that slot again. Taking the smallest factor gives the lines one size, set by the
        // widest.
        fit = std::min(fit, redraw_text_fit_in_width(error, mesh, line, GATE_TITLE_FIT_WIDTH, transform,
                                                     TITLE_ALIGNMENT, LIGHT_LETTERS, first_slot));
    }
    if (error.raised) return;
    transform = scaled(transform, vec2(fit));
    uint32_t slot = static_cast<uint32_t>(first_slot);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Centres the lines around the anchor: three lines sit at -1, 0 and 1, two at -0.5 and
        // 0.5.
        const Transform2D line_place = translated(transform, vec2(0.0, static_cast<double>(i) - n / 2 + 0.5));
        slot += static_cast<uint32_t>(
            set_text(mesh, lines[i], line_place, TITLE_ALIGNMENT, LIGHT_LETTERS, slot).glyph_count);
    }
}

double redraw_text_fit_in_width(UpdateError& error, LabelMesh& mesh, std::string_view text, double max_width,
                                const Transform2D& transform, Vector2 alignment, uint8_t style, int32_t first_slot) {
    // A factor of 1.0 leaves a caller's running minimum unchanged.
    if (error.raised) return 1.0;
    const uint32_t slot = static_cast<uint32_t>(first_slot);
    double width = text_width(set_text(mesh, text, transform, alignment, style, slot));
    double f = 1.0;
    // Each step scales the given transform afresh, so the factors do not compound.
    for (int step = 1; width > max_width && step <= FIT_MAX_STEPS; ++step) {
        f = 1.0 - FIT_STEP * step;
        width = text_width(set_text(mesh, text, scaled(transform, vec2(f)), alignment, style, slot));
    }
    return f;
}

}  // namespace korvella
