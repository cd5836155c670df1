/*
 * Shows a tooltip for the menu item submitted just before the call, so the entry points must
 * directly follow that item. They gather a built-in or custom prototype into one content struct,
 * which `build_tooltip` lays out: the body first, as a truth table or a wrapped description, then
 * the cost line, then the name on the line kept free at the top. The body returns the width it
 * took, and that number centres the other two. The body code relies on the bold font and the zero
 * window padding that `build_tooltip` has pushed.
 */
#include "presenter/screens/board/panel_parts/component_tooltip.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "model/board/custom_prototype_list.hpp"
#include "model/core/prototype_list.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella {

namespace {

constexpr double NAME_SCALE = 1.05;
constexpr double TEXT_SCALE = 0.9;
constexpr double TABLE_LABEL_SCALE = 0.75;
constexpr double WRAP_WIDTH = 500.0;
// Wide enough that the measured description stays on one line.
constexpr double NO_WRAP = 1'000'000.0;
constexpr float CELL_PADDING = 5.0f;
constexpr float ICON_SIZE = 15.0f;
constexpr int32_t DEMO_TABLE_FLAGS = ImGuiTableFlags_NoClip | ImGuiTableFlags_SizingStretchProp |
                                     ImGuiTableFlags_NoBordersInBody | ImGuiTableFlags_NoSavedSettings;
constexpr ImVec4 TRANSPARENT{0.0f, 0.0f, 0.0f, 0.0f};

// What the tooltip shows of a component.
struct TooltipContent {
    std::string name{};
    std::string description{};           // markup
    std::string stats{};                 // may be empty
    std::vector<GateDemoColumn> demo{};  // the basic gates only
    // Chooses the description's styling; false adds bold markup and a set of styles of its own.
    bool custom = false;
};

// The number of input combinations of a gate's demonstration: 2 for NOT, 4 for the two-input gates.
size_t demo_combinations(const std::vector<GateDemoColumn>& demo) { return demo.size() == 2 ? 2 : 4; }

// `bit` must be 0 or 1, as it indexes the two rectangles of the icon row. Without the texture a
// digit takes the icon's place, so the table stays readable.
void draw_demo_bit(const std::optional<Texture>& icons, uint64_t bit, float s) {
    if (!icons.has_value()) {
        igTextUnformatted(bit != 0 ? "1" : "0");
        return;
    }
    const UvRect& uv = UV_IO_OUT_NORMAL[bit];
    igImage(icons->id, ImVec2{ICON_SIZE, ICON_SIZE} * s, {uv[0], uv[1]}, {uv[2], uv[3]}, igColor(0xFFFFFFFF),
            TRANSPARENT);
}

// The truth table turned on its side: one row per demo column, one icon per input combination.
void build_demo_rows(const std::vector<GateDemoColumn>& demo, const std::vector<std::string>& labels, size_t n,
                     float table_x, double s) {
    // Fetched once for the whole table and passed to every cell.
    const std::optional<Texture> icons = create_texture(IO_STATE_TEXTURE, FILTER_LINEAR, WRAP_CLAMP_TO_BORDER);
    // Sets the scale alone; the bold font it is computed for was pushed by `build_tooltip`.
    igPushFontScale(TABLE_LABEL_SCALE * s / igGetFontPremultipliedScale(font_bold));
    for (size_t row = 0; row < demo.size(); ++row) {
        igTableNextRow(0, 0.0f);
        igTableNextColumn();
        const float available = igGetColumnWidth(0);
        // Right-aligns the label in its column: table_x = 40, an available width of 60 and a label
        // of 35 put it at 65.
        igSetCursorPosX(table_x + available - igCalcTextSize(labels[row].c_str()).x);
        igTextUnformatted(labels[row].c_str());
        for (size_t c = 0; c < n; ++c) {
            igTableNextColumn();
            // The column number c is the row index of the demo functions. For AND, c = 0 to 3
            // gives 0, 0, 0, 1.
            draw_demo_bit(icons, demo[row].value(c) & 1, float(s));
        }
    }
    igPopFontScale();
}

// The gate's description on one line and its truth table centred under it; the width they take.
float build_tooltip_demo_table(const TooltipContent& content, double s) {
    const MarkupText description = to_markup_text(content.description);
    // Measured first because the child below needs its size before its content exists.
    const ImVec2 size = get_markup_size_inline(NO_WRAP, description, TEXT_SCALE * s, MarkupStyle{}).size;
    igBeginChild_Str("##Description", size, ImGuiChildFlags_AlwaysUseWindowPadding, ImGuiWindowFlags_None);
    build_markup_inline(description, TEXT_SCALE * s, MarkupStyle{}, igGetWindowWidth());
    igEndChild();

    const float fs = float(s);
    const size_t n = demo_combinations(content.demo);
    std::vector<std::string> labels{};
    float widest = 0.0f;
    for (const GateDemoColumn& column : content.demo) {
        // Translated once here; the same strings are measured and then drawn.
        labels.push_back(translate(column.label));
        widest = std::max(widest, igCalcTextSize(labels.back().c_str()).x);
    }
    // Padding on both sides of n + 1 columns, n icons and the widest label. For NOT at s = 1 with
    // a label of 50: 3 * 10 + 2 * 15 + 50 = 110.
    const float table_width = float(n + 1) * 2.0f * CELL_PADDING * fs + float(n) * ICON_SIZE * fs + widest;
    // Centres the table under the description: 200 wide over a table of 110 gives 45. A table
    // wider than the description starts at 0 instead of left of the window.
    const float table_x = std::max(0.0f, size.x / 2.0f - table_width / 2.0f);
    igSetCursorPosX(table_x);
    igPushStyleVar_Vec2(ImGuiStyleVar_CellPadding, ImVec2{CELL_PADDING, CELL_PADDING} * fs);
    // igEndTable may be called only when igBeginTable returned true, while the style pop below is
    // needed either way.
    if (igBeginTable("##Table", int32_t(n + 1), DEMO_TABLE_FLAGS, {table_width, 0.0f}, 0.0f)) {
        igTableSetupColumn("Label", ImGuiTableColumnFlags_WidthStretch, 0.0f, 0);
        for (size_t c = 0; c < n; ++c) {
            // Icon columns are fixed to their content, which leaves the remaining width to the
            // stretched label column.
            igTableSetupColumn(("##" + std::to_string(c)).c_str(), ImGuiTableColumnFlags_WidthFixed, 0.0f, 0);
        }
        build_demo_rows(content.demo, labels, n, table_x, s);
        igEndTable();
    }
    igPopStyleVar();
    return std::max(table_width, size.x);
}

// The description, bold for a built-in kind, wrapped at 500 s and centred when narrower than the name or the
// statistics; the width they take.
float build_tooltip_description(const TooltipContent& content, float width, double s) {
    const float fs = float(s);
    // The pushes here and the pops after the child hang on the same condition: one font, one
    // colour and three variables.
    if (!content.custom) {
        igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {5.0f * fs, 0.0f});
        igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {0.0f, 5.0f * fs});
        igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 10.0f * fs);
        igPushStyleColor_Vec4(ImGuiCol_ChildBg, TRANSPARENT);
        push_font_at(font_bold, TEXT_SCALE * s);
    }
    std::string text = content.custom ? content.description : "[b]" + content.description + "[/b]";
    // Measured with the bold tags included, as they change how wide the text runs.
    ImVec2 size = get_markup_size(WRAP_WIDTH * s, to_markup_text(text), TEXT_SCALE * s, MarkupStyle{}).size;
    if (size.x > width) {
        width = size.x;
    } else {
        // `width` comes in as the larger of the name and the statistics. At 300, a description of
        // 420 widens the result to 420 and stays left-aligned; one of 180 gets a child 300 wide
        // and is centred in it.
        size.x = width;
        text = "[center]" + text + "[/center]";
    }
    // Sized to the measured text: the GUI has no child that follows its content in the same frame.
    igBeginChild_Str("##Description", size, ImGuiChildFlags_None, ImGuiWindowFlags_None);
    // Inside the child igGetWindowWidth is the child's width, so the text wraps at the size just
    // computed.
    build_markup(to_markup_text(text), TEXT_SCALE * s, MarkupStyle{}, igGetWindowWidth());
    igEndChild();
    if (!content.custom) {
        pop_font_at();
        igPopStyleColor();
        igPopStyleVar(3);
    }
    return width;
}

void build_tooltip(const TooltipContent& content, double s) {
    const float fs = float(s);
    igPushStyleVar_Float(ImGuiStyleVar_WindowRounding, 10.0f * fs);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, ImVec2{10.0f, 5.0f} * fs);
    // When no tooltip opens, igEndTooltip must not be called, yet the two variables pushed above
    // still have to go.
    if (!igBeginTooltip()) {
        igPopStyleVar(2);
        return;
    }
    // The name's line is kept free and drawn last, once the body has settled the width to centre it in.
    const float top_y = igGetCursorPosY();
    igNewLine();
    // The starting width for the description branch; empty statistics add nothing to it.
    float width = std::max(text_size_at(font_bold, NAME_SCALE * s, content.name).x, get_stat_width(content.stats, s));
    push_font_at(font_bold, TEXT_SCALE * s);
    // The children are sized to their text exactly, so padding would cut it off. Pushed after
    // igBeginTooltip, this leaves the tooltip's own padding as it was.
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, TRANSPARENT);
    width = content.demo.empty() ? build_tooltip_description(content, width, s) : build_tooltip_demo_table(content, s);
    pop_font_at();
    igPopStyleVar();
    igPopStyleColor();
    build_stats(content.stats, width, s);
    // Back to the line kept free by igNewLine, now that the final width is known.
    igSetCursorPosY(top_y);
    push_font_at(font_bold, NAME_SCALE * s);
    // 20 s is the tooltip's horizontal padding on both sides. With s = 1, width = 300 and a name
    // of 100 it starts at 110, so its middle is at 160, that of the body.
    igSetCursorPosX(0.5f * (20.0f * fs + width - igCalcTextSize(content.name.c_str()).x));
    igTextUnformatted(content.name.c_str());
    pop_font_at();
    igEndTooltip();
    igPopStyleVar(2);
}

}  // namespace

// Keeps what follows the last slash: "a/b/c" gives "c", a name without a slash stays whole, and
// one ending in a slash gives an empty string.
std::string display_name(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

void build_component_menu_tooltip(ComponentKind kind, double s) {
    // Returns before the prototype and its costs are looked up, so items that are not hovered cost
    // little.
    if (!igIsItemHovered(ImGuiHoveredFlags_DelayNone)) return;
    const Prototype& prototype = get_builtin_prototype(kind);
    build_tooltip({.name = display_name(translate(prototype.name)),
                   .description = translate(prototype.description),
                   .stats = get_stat_text(kind),
                   .demo = gate_demo_columns(kind)},
                  s);
}

void build_component_menu_tooltip(uint64_t custom_id, double s) {
    if (!igIsItemHovered(ImGuiHoveredFlags_DelayNone)) return;
    const Prototype prototype = get_custom_prototype(int64_t(custom_id));
    build_tooltip({.name = display_name(translate(prototype.name)),
                   .description = prototype.description.default_text,
                   .stats = get_stat_text(custom_id),
                   .custom = true},
                  s);
}

}  // namespace korvella
