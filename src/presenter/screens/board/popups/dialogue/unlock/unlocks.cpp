/*
 * Lays out the tiles in one pass: build_unlocks fills a Tiles record and hands it to one builder
 * per kind of item, and each builder gives build_tile two callbacks, one for the tooltip and one
 * for the picture. build_tile owns the position, the background and the button and advances the
 * shared index, so the order of the calls is the order on screen. Hovering passes through
 * idx_hovered: tiles write the index found under the mouse, and build_unlocks turns it into the
 * highlighted one for the next frame.
 */
#include "presenter/screens/board/popups/dialogue/unlock/unlocks.hpp"

#include <algorithm>
#include <memory>
#include <optional>

#include "model/store/sanitized_path.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/levels/level_design.hpp"
#include "presenter/flows/manual/manual_pages.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"
#include "presenter/screens/board/panel_parts/board_pictures.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/screens/board/panel_parts/component_tooltip.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella::unlocks {

namespace {

// Design pixels, multiplied by the scale where they are used; tile and gap together give a pitch
// of 60.
constexpr float TILE_SIDE = 50.0f;
constexpr float TILE_GAP = 10.0f;
constexpr float PREVIEW_ENLARGEMENT = 1.1f;  // the preview overflows its tile a little; the tile clips it
constexpr uint32_t TILE_HIGHLIGHT = 0xCE9449FF;
constexpr uint32_t TILE_BACKGROUND = 0xEAEAEAFF;
constexpr uint32_t TILE_GLYPH_COLOR = 0x000000FF;
constexpr const char* MANUAL_GLYPH = "\xEE\xB4\x8F";  // U+ED0F
// The enlarged preview reaches past the tile's edge, so scrolling is off: otherwise the tile could
// show a scrollbar or move its content under the wheel.
constexpr int32_t TILE_WINDOW_FLAGS = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                      ImGuiWindowFlags_NoCollapse;

const TranslatableText TEXT_UNLOCKS{3133745250062735373, "Unlocks"};
const TranslatableText TEXT_MANUAL_TILE{3133710090938799865,
                                        "[large]Manual Entry[/large]\nEntry: [color=#68d277]{page}[/color]"};

MarkupStyle tooltip_markup_style(ImVec2 margin) {
    MarkupStyle style{};
    style.margin = margin;
    return style;
}

// Measures the text with a margin on both axes and makes the window exactly that size, which is
// why the window padding is zero. The text is then drawn centred over the full window width, so
// the horizontal margin is left out of the second style. The tooltip ends before the style
// variables are popped, because scope guards run in reverse order.
void build_text_tooltip(const std::string& text, double scale) {
    const float s = static_cast<float>(scale);
    igPushStyleVar_Float(ImGuiStyleVar_WindowRounding, 10.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    auto pop_vars = popping_style_vars(2);
    const ImVec2 size =
        get_markup_size(1000000.0, to_markup_text(text), 0.6 * scale, tooltip_markup_style({5.0f * s, 5.0f * s})).size;
    igSetNextWindowSize(size, ImGuiCond_None);
    igBeginTooltip();
    ScopeExit end_tooltip{[] { igEndTooltip(); }};
    build_markup(to_markup_text("[center]" + text + "[/center]"), 0.6 * scale, tooltip_markup_style({0.0f, 5.0f * s}),
                 igGetWindowWidth());
}

// The font goes on before the measuring, since igCalcTextSize uses the current font; the size then
// centres the glyph in the current window, which is the tile's child.
void build_glyph(const char* icon, FontFile font, double scale) {
    igPushStyleColor_Vec4(ImGuiCol_Text, igColor(TILE_GLYPH_COLOR));
    push_font_at(font, scale);
    const ImVec2 size = igCalcTextSize(icon);
    igSetCursorPos((ImVec2{igGetWindowWidth(), igGetWindowHeight()} - size) * 0.5f);
    igTextUnformatted(icon);
    pop_font_at();
    igPopStyleColor(1);
}

// The rows being drawn: the next tile's index, and what places it. Items that do not fit the column's width in
// one row wrap into further rows below, each centred.
struct Tiles {
    double width = 0.0;  // the column's
    float top = 0.0f;    // the first row's
    size_t count = 0;    // items, unknown special keys included
    // Must stay below count while a tile is placed: tile_position subtracts unsigned numbers,
    // which would wrap.
    int64_t index = 0;
    double scale = 1.0;
};

// The last tile of a row needs no gap after it, so one gap is added to the width before dividing.
// At scale 1 a width of 350 gives 360 / 60 = 6 tiles, which fill it exactly.
size_t tiles_per_row(const Tiles& tiles) {
    const double pitch = (TILE_SIDE + TILE_GAP) * tiles.scale;
    const auto fitting = static_cast<size_t>((tiles.width + TILE_GAP * tiles.scale) / pitch);
    // A column narrower than one tile would give 0, and tile_position divides by this number.
    return std::max<size_t>(1, fitting);
}

// Only the last row can be shorter, and it is centred by its own width. With 8 tiles in a width of
// 400 at scale 1, a row takes 6; tile 7 falls in row 1, column 1, of a row of 2 that is 110 wide,
// so x is 145 + 60 = 205 and y is 60 below the top.
ImVec2 tile_position(const Tiles& tiles) {
    const double pitch = (TILE_SIDE + TILE_GAP) * tiles.scale;
    const size_t per_row = tiles_per_row(tiles);
    const size_t row = static_cast<size_t>(tiles.index) / per_row;
    const size_t column = static_cast<size_t>(tiles.index) % per_row;
    const size_t in_row = std::min(per_row, tiles.count - row * per_row);
    const double row_width = pitch * static_cast<double>(in_row) - TILE_GAP * tiles.scale;
    const double x = (tiles.width - row_width) / 2.0 + pitch * static_cast<double>(column);
    return {static_cast<float>(x), tiles.top + static_cast<float>(pitch * static_cast<double>(row))};
}

// One tile's frame around what the kind draws; true when its button was clicked.
template <typename Tooltip, typename Content>
bool build_tile(Tiles& tiles, Tooltip&& tooltip, Content&& content) {
    const float s = static_cast<float>(tiles.scale);
    const ImVec2 tile{TILE_SIDE * s, TILE_SIDE * s};
    // Pushed before the child begins, because a child window draws its background when it begins.
    igPushStyleColor_Vec4(ImGuiCol_ChildBg,
                          igColor(tiles.index == idx_hovered.shown ? TILE_HIGHLIGHT : TILE_BACKGROUND));
    auto pop_colors = popping_style_colors(1);
    igSetCursorPos(tile_position(tiles));
    bool clicked = false;
    {
        // The index keeps the children's IDs apart; the button inside can have one fixed name,
        // since a child window is an ID scope of its own.
        igBeginChild_Str(("##Unlock" + std::to_string(tiles.index)).c_str(), tile, ImGuiChildFlags_None,
                         TILE_WINDOW_FLAGS);
        ScopeExit end_child{[] { igEndChild(); }};
        clicked = igInvisibleButton("##Button", tile);
        // Asks about the last item submitted, so nothing may come between the button and this
        // test.
        if (igIsItemHovered()) {
            idx_hovered.found = tiles.index;
            tooltip();
        }
        // The button has moved the cursor below itself; the content starts again from the tile's
        // corner, on top of it.
        igSetCursorPos({0.0f, 0.0f});
        content();
    }
    ++tiles.index;
    return clicked;
}

void build_component_tile(Tiles& tiles, ComponentKind kind) {
    const double scale = tiles.scale;
    build_tile(
        tiles, [&] { build_component_menu_tooltip(kind, scale); },
        [&] {
            const std::optional<Texture> preview = preview_picture(get_captured_path(kind, false));
            // Without a usable picture the tile stays blank but keeps its tooltip. The zero test
            // also guards the divisions below.
            if (!preview || preview->raw_size[0] == 0 || preview->raw_size[1] == 0) return;
            const ImVec2 texture_size{static_cast<float>(preview->raw_size[0]),
                                      static_cast<float>(preview->raw_size[1])};
            const float tile = TILE_SIDE * static_cast<float>(scale);
            // The smaller ratio keeps the whole picture's proportions: at scale 1 a 200 by 100
            // picture gets min(0.25, 0.5) = 0.25, so 50 by 25, then 55 by 27.5 once enlarged.
            // Centring puts its left edge at -2.5.
            const float fit = std::min(tile / texture_size.x, tile / texture_size.y);
            const ImVec2 image = texture_size * fit * PREVIEW_ENLARGEMENT;
            igSetCursorPos((ImVec2{igGetWindowWidth(), igGetWindowHeight()} - image) * 0.5f);
            igImage(preview->id, image, {0.0f, 0.0f}, {1.0f, 1.0f}, igColor(0xFFFFFFFF), igColor(0x00000000));
        });
}

void build_page_tile(Tiles& tiles, const std::string& page, const ManualNode& root,
                     PresenterContext& presenter_ctx) {
    const double scale = tiles.scale;
    const std::string name = find_manual_node_name(root, split_names(page), 0);
    const std::string text = translate(TEXT_MANUAL_TILE, {{"page", name}});
    const bool clicked = build_tile(
        tiles, [&] { build_text_tooltip(text, scale); }, [&] { build_glyph(MANUAL_GLYPH, font_icon, scale); });
    // Runs after build_tile has ended the tile's child window, so the manual is not opened from
    // inside it.
    if (clicked) open(presenter_ctx.board.popups.manual, init_popup_manual(page));
}

void build_special_tile(Tiles& tiles, const SpecialUnlock& special) {
    const double scale = tiles.scale;
    build_tile(
        tiles, [&] { build_text_tooltip(translate(special.tooltip), scale); },
        [&] { build_glyph(special.icon, special.font, scale); });
}

}  // namespace

// Icon and font belong together: the first four entries are drawn with the icon font, the last two
// are plain characters in the regular one. The header fixes the array's size, so a new entry needs
// a change there too.
const std::array<SpecialUnlock, 6> SPECIAL_UNLOCKS{{
    {"level_map", "\xEF\x83\xA8", font_icon,
     {3133720801641140962,
      "[b]Level map mode[/b]\n[color=#cccccc]Click \"[color=#e49f44]Onwards[/color]\" and you will see[/color]\n"}},
    {"profile", "\xEE\xA1\xB2", font_icon,
     {3133778783902500954, "[b]Online profile[/b]\n[color=#cccccc]Find it in the main menu.[/color]\n"}},
    {"wire_color", "\xEE\xB7\x97", font_icon,
     {3133733922330743421, "[b]Wire color[/b]\n[color=#cccccc]Keep your wires organized with colors.[/color]\n"}},
    {"wire_comments", "\xEE\xA1\x83", font_icon,
     {3133792673421413755, "[b]Wire comments[/b]\n[color=#cccccc]Add comments to your wires.[/color]\n"}},
    {"signed_numbers", "-1", font_regular,
     {3133741649402437253,
      "[b]Negative numbers[/b]\n[color=#cccccc]Toggle between signed\nand unsigned numbers[/color]\n"}},
    {"hex_numbers", "FF", font_regular,
     {3133794261690850981,
      "[b]Hexadecimal[/b]\n[color=#cccccc]Toggle between signed, unsigned and hex numbers[/color]\n"}},
}};

// The pointer leads into the constant table, so it stays valid for the whole run; nullptr means an
// unknown key.
const SpecialUnlock* find_special_unlock(const std::string& key) {
    for (const SpecialUnlock& special : SPECIAL_UNLOCKS) {
        if (key == special.key) return &special;
    }
    return nullptr;
}

// Walks down one path part per call, and the first child with a matching name decides. Only the
// last part's unlocked flag is read; locked folders on the way are passed through. For "a", "b"
// with "b" locked, the answer is the title of "a". An empty path gives the starting node's own
// title.
std::string find_manual_node_name(const ManualNode& node, const std::vector<std::string>& parts, size_t index) {
    if (index >= parts.size()) return node.title;
    for (const ManualNode& child : node.children) {
        if (child.name != parts[index]) continue;
        if (index + 1 < parts.size()) return find_manual_node_name(child, parts, index + 1);
        return child.unlocked ? child.title : node.title;
    }
    return node.title;
}

void build_unlocks(const std::vector<ComponentKind>& components, const std::vector<std::string>& pages,
                   const std::vector<std::string>& specials, float width, PresenterContext& presenter_ctx,
                   double scale) {
    const size_t count = components.size() + pages.size() + specials.size();
    if (count == 0) return;
    const std::string heading = translate(TEXT_UNLOCKS);
    push_font_at(font_regular, 1.5 * scale);
    igSetCursorPosX((width - igCalcTextSize(heading.c_str()).x) * 0.5f);
    igTextUnformatted(heading.c_str());
    pop_font_at();
    // An unknown special key still counts here, so the last row sits half a tile left of centre per key.
    Tiles tiles{.width = width, .top = igGetCursorPosY(), .count = count, .index = 0, .scale = scale};
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 10.0f * static_cast<float>(scale));
    auto pop_vars = popping_style_vars(1);
    for (ComponentKind kind : components) build_component_tile(tiles, kind);
    std::shared_ptr<ManualNode>& root = presenter_ctx.board.popups.manual.data.root;
    // Stored in the manual's own data, so the tree is read once and later frames reuse it.
    if (!root) root = std::make_shared<ManualNode>(get_manual_entry_unlocked_pages(nullptr));
    // Held here: a click replaces the manual's data, but open keeps the tree.
    const std::shared_ptr<ManualNode> tree = root;
    for (const std::string& page : pages) build_page_tile(tiles, page, *tree, presenter_ctx);
    for (const std::string& key : specials) {
        // An unknown key draws nothing and does not advance the index, so the next tile takes its
        // place.
        if (const SpecialUnlock* special = find_special_unlock(key)) build_special_tile(tiles, *special);
    }
    // Must follow the last tile. If the mouse is over tile 3 in this frame, found is 3 here, and
    // the next frame draws tile 3 highlighted; clearing found lets the highlight go out when the
    // mouse leaves.
    idx_hovered = {.shown = idx_hovered.found, .found = -1};
}

}  // namespace korvella::unlocks
