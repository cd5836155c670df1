/*
 * Turns a level's scores into labelled rows and draws them as a two-column list under a heading.
 * build_stats collects the inputs with current_stat_inputs, stat_rows chooses and formats the
 * rows, and build_stat draws one row at a time at the cursor. stat_rows takes its numbers from
 * StatInputs alone, so the choice of rows can be exercised without a loaded level or a window. The
 * score type decides how many rows appear.
 */
#include "presenter/screens/board/popups/dialogue/unlock/stats.hpp"

#include <cstdio>
#include <limits>

#include "model/board/scores.hpp"
#include "model/core/model_state.hpp"
#include "model/core/translations.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/store/display_format.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/board/queries/cycle_controls.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella::stats {

namespace {

// The cap for sums and products that don't fit, so an extreme score is shown as a huge number and
// not as a wrapped, negative one.
constexpr int64_t STAT_MAX = std::numeric_limits<int64_t>::max();
constexpr const char* ENERGY_GLYPH = "\xEE\xA9\xAB";  // U+EA6B
constexpr uint32_t STAT_TEXT_COLOR = 0xFFFFFFFF;
constexpr uint32_t RAM_WARNING_COLOR = 0xEA5252FF;
// The cells size themselves to their text and never take the mouse.
constexpr int32_t STAT_CHILD_FLAGS =
    ImGuiChildFlags_AlwaysUseWindowPadding | ImGuiChildFlags_AutoResizeY | ImGuiChildFlags_AlwaysAutoResize;
constexpr int32_t STAT_WINDOW_FLAGS = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse |
                                      ImGuiWindowFlags_NoMouseInputs;

const TranslatableText TEXT_STATS{3133765428404547905, "Stats"};
const TranslatableText TEXT_LEVEL{3133792313038380926, "Level"};
const TranslatableText TEXT_TYPE{3133769511102367948, "Type"};
const TranslatableText TEXT_MISC{3133790134890578411, "Misc"};
const TranslatableText TEXT_PROGRAMMING{3133766101029228279, "Programming"};
const TranslatableText TEXT_ARCHITECTURE{3133769219742310717, "Architecture"};
const TranslatableText TEXT_COMPONENT{3133758769207148712, "Component"};
const TranslatableText TEXT_GATE{3133795192766583497, "Gate"};
const TranslatableText TEXT_DELAY{3133743118901497406, "Delay"};
const TranslatableText TEXT_ENERGY{3133743591599177045, "Energy (Gate x Delay)"};
const TranslatableText TEXT_WORST_CYCLE{3133730368115829346, "Worst cycle"};
const TranslatableText TEXT_IPC{3133743462148240207, "Instructions per cycle"};
const TranslatableText TEXT_WORST_TEST{3133784923734370936, "Worst test"};
const TranslatableText TEXT_TIME{3133772987046679863, "Time (Delay x cycle)"};
const TranslatableText TEXT_ENERGY_TIME{3133714047403461014, "Energy (gate x time)"};
const TranslatableText TEXT_RAM_WARNING{3133776805548224716,
                                        "Total RAM size is too high! This solution won't get scored on server."};

// The builtin returns true on overflow, which avoids the undefined behaviour of a plain signed
// addition. A worst_cycle already at the maximum stays there when 1 is added.
int64_t saturating_add(int64_t a, int64_t b) {
    int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? STAT_MAX : sum;
}

int64_t saturating_mul(int64_t a, int64_t b) {
    int64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? STAT_MAX : product;
}

// The words don't follow the enumerators' names: an architecture level reads "Programming" and an
// isa_test level "Architecture". Kinds not listed fall back to "Component".
std::string type_text(LevelKind kind) {
    switch (kind) {
    case LevelKind::misc: return translate(TEXT_MISC);
    case LevelKind::architecture: return translate(TEXT_PROGRAMMING);
    case LevelKind::isa_test: return translate(TEXT_ARCHITECTURE);
    default: return translate(TEXT_COMPONENT);
    }
}

// A worst test past the level's list has no count: "-".
std::string instructions_per_cycle(const StatInputs& inputs, int64_t cycles) {
    // The test is an index from 0 and is checked against both ends before it is used. With 30
    // instructions for that test and 20 cycles the result is "1.50 ", ending in a space like the
    // cycle and test rows.
    const int64_t test = inputs.worst_test;
    if (test < 0 || test >= static_cast<int64_t>(inputs.test_instruction_count.size())) return "- ";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f ",
                  static_cast<double>(inputs.test_instruction_count[static_cast<size_t>(test)]) /
                      static_cast<double>(cycles));
    return text;
}

MarkupStyle stat_markup_style(uint32_t color, ImVec2 margin) {
    MarkupStyle style{};
    style.color = color;
    style.margin = margin;
    return style;
}

void build_ram_warning(float width, float pad, double scale) {
    // The child's own padding is switched off because the markup style already brings a margin of
    // pad; with both, the text would be inset twice.
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igSetCursorPos(igGetCursorPos() + ImVec2{pad, pad});
    // A height of 0 together with AutoResizeY lets the child grow with the wrapped warning. The
    // width leaves one pad free on each side.
    igBeginChild_Str("##RamSizeWarning", {width - 2.0f * pad, 0.0f}, STAT_CHILD_FLAGS, STAT_WINDOW_FLAGS);
    build_markup(to_markup_text(translate(TEXT_RAM_WARNING)), 0.95 * scale,
                 stat_markup_style(RAM_WARNING_COLOR, {pad, pad}), igGetWindowWidth());
    igEndChild();
    igPopStyleVar(1);
}

}  // namespace

std::vector<StatRow> stat_rows(const StatInputs& inputs) {
    std::vector<StatRow> rows{{translate(TEXT_LEVEL), inputs.title, 0.25},
                              {translate(TEXT_TYPE), type_text(inputs.kind), 0.5}};
    const LevelScoreType type = inputs.score_type;
    // Without a score only the title and type rows are shown.
    if (type == lst_none) return rows;
    // The worst cycle is counted from 0, so a value of 4 means 5 cycles. The rows below use this
    // count and not the raw value.
    const int64_t cycles = saturating_add(inputs.worst_cycle, 1);
    rows.push_back({translate(TEXT_GATE), get_gate_string(inputs.gate), 0.72});
    rows.push_back({translate(TEXT_DELAY), get_delay_string(inputs.delay), 0.72});
    if (type == lst_component) {
        // Component levels have no cycle rows, so 0 is passed where the other score types pass
        // their cycle count.
        const int64_t energy = get_level_score(inputs.gate, inputs.delay, 0);
        rows.push_back({translate(TEXT_ENERGY), localize_number(energy) + ENERGY_GLYPH, 0.72});
        return rows;
    }
    // From here on the level is scored over cycles. Only a programming level also gets the
    // instructions row, which needs the counts per test.
    rows.push_back({translate(TEXT_WORST_CYCLE), localize_number(cycles) + " ", 0.72});
    if (type == lst_programming) rows.push_back({translate(TEXT_IPC), instructions_per_cycle(inputs, cycles), 0.72});
    rows.push_back({translate(TEXT_WORST_TEST), localize_number(saturating_add(inputs.worst_test, 1)) + " ", 0.72});
    // A delay of 12 over 5 cycles gives 60. The product can exceed 64 bits for long runs, hence
    // the saturating form.
    rows.push_back({translate(TEXT_TIME),
                    localize_number(saturating_mul(inputs.delay, cycles)) + std::string(DELAY_GLYPH), 0.72});
    const int64_t energy_time = get_level_score(inputs.gate, inputs.delay, cycles);
    rows.push_back({translate(TEXT_ENERGY_TIME), localize_number(energy_time) + ENERGY_GLYPH, 0.72});
    return rows;
}

StatInputs current_stat_inputs(const ModelContext& model_ctx) {
    const Level& level = get_loaded_level();
    // The scores come from the model context, while title, kind and instruction counts come from
    // the loaded level, so both must belong to the same level when this is called.
    return {.title = level.title,
            .kind = level.kind,
            .score_type = level_score_types(loaded_level),
            .gate = model_ctx.gate_score,
            .delay = model_ctx.delay_score,
            .worst_cycle = model_ctx.max_test_cycle,
            .worst_test = model_ctx.max_test_cycle_test,
            .test_instruction_count = level.test_instruction_count};
}

void build_stat(const StatRow& row, float width, double margin, double scale, uint32_t color) {
    const float m = static_cast<float>(margin);
    const float share = static_cast<float>(row.label_share);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    // The row's origin is saved because ending the label's child moves the cursor to the next
    // line. Both cells are placed from it, which puts them side by side.
    const ImVec2 p = igGetCursorPos();
    const MarkupStyle style = stat_markup_style(color, {m, 0.0f});
    igSetCursorPos(p + ImVec2{m, 0.0f});
    // With width 400, share 0.25 and margin 10, the label's cell runs from 10 to 100 and the
    // value's from 100 to 390, leaving the margin free at both ends. The label is part of the
    // child's name, so each cell has an id of its own.
    igBeginChild_Str(("##Label_" + row.label).c_str(), {width * share - m, 0.0f}, STAT_CHILD_FLAGS, STAT_WINDOW_FLAGS);
    build_markup(to_markup_text(row.label), 0.95 * scale, style, igGetWindowWidth());
    igEndChild();
    igSetCursorPos(p + ImVec2{width * share, 0.0f});
    igBeginChild_Str(("##Stat_" + row.label).c_str(), {(1.0f - share) * width - m, 0.0f}, STAT_CHILD_FLAGS,
                     STAT_WINDOW_FLAGS);
    build_markup(to_markup_text("[right]" + row.value + "[/right]"), 0.95 * scale, style, igGetWindowWidth());
    igEndChild();
    igPopStyleVar(1);
}

void build_stats(const ModelContext& model_ctx, const PresenterContext& presenter_ctx, float width, double scale) {
    const float pad = 10.0f * static_cast<float>(scale);
    const std::string heading = translate(TEXT_STATS);
    // Pushed before the heading is measured, so that the centring uses the size it is drawn at.
    push_font_at(font_regular, 1.5 * scale);
    igSetCursorPosX((width - igCalcTextSize(heading.c_str()).x) / 2.0f);
    igTextUnformatted(heading.c_str());
    pop_font_at();
    igSetCursorPosY(igGetCursorPosY() + pad);
    for (const StatRow& row : stat_rows(current_stat_inputs(model_ctx))) {
        // The label scopes the ids of a row, so labels have to differ within the list.
        igPushID_Str(row.label.c_str());
        build_stat(row, width, pad, scale, STAT_TEXT_COLOR);
        igPopID();
    }
    // Drawn last, at the cursor the final row leaves behind, so the warning moves down with the
    // number of rows.
    if (presenter_ctx.ram_size_warning) build_ram_warning(width, pad, scale);
}

}  // namespace korvella::stats
