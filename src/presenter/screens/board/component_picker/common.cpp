/*
 * Draws the component menu in immediate mode: each entry is built at a given position and returns
 * the position for the next one. build_menu_entry sends a node to build_component or
 * build_category, and an open folder calls build_menu_entry again for its children, with path
 * growing by one index per level. Entries colour themselves from menu_hovered_path and write what
 * the mouse is over to menu_hovered_path_next, while the open path is only read. A drag lasts
 * several frames and is carried by placing_component and menu_drag: pick_up sets both and drop
 * clears both.
 */
#include "presenter/screens/board/component_picker/common.hpp"

#include <algorithm>
#include <limits>

#include "model/store/progress_store.hpp"
#include "model/store/unicode_text.hpp"
#include "platform/gui/gui.hpp"
#include "platform/gui/gui_flags.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/board/widgets/interactables.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/component_picker/menu_fonts.hpp"
#include "presenter/screens/board/panel_parts/component_tooltip.hpp"
#include "presenter/state/animations.hpp"
#include "presenter/state/clipboard.hpp"
#include "presenter/state/coordinates.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella {

namespace {

constexpr int32_t TILE_WINDOW_FLAGS = ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
// Without mouse input the badge's child window does not take the hover away from the tile's button
// under it.
constexpr int32_t BADGE_WINDOW_FLAGS = ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoMouseInputs;

constexpr uint32_t TILE_DISABLED = 0x707070FF;
constexpr uint32_t TILE_HOVERED = 0xCE9449FF;
constexpr uint32_t TILE_NORMAL = 0xEAEAEAFF;
constexpr uint32_t TINT_DISABLED = 0x707070FF;
constexpr uint32_t TINT_NORMAL = 0xFFFFFFFF;
constexpr uint32_t COUNT_TEXT = 0x000000FF;
constexpr uint32_t BADGE_GREY = 0x6E6E6EFF;
constexpr uint32_t BADGE_RED = 0xCE4949FF;
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t FOLDER_OPEN = 0xCE4949FF;
constexpr uint32_t FOLDER_HOVERED = 0xCE9449FF;
constexpr uint32_t FOLDER_NORMAL = 0x353244FF;

PreviewTextureLookup preview_lookup = nullptr;

// An installed lookup gets the same filter and wrap as the texture cache would, so the two are
// interchangeable for the caller.
std::optional<Texture> find_preview(const std::string& path) {
    const FilterMode filter{0x2601, 0x2703};
    const WrapMode wrap{0x812D, 0x812D};
    return preview_lookup != nullptr ? preview_lookup(path, filter, wrap) : create_texture_unsafe(path, filter, wrap);
}

// The text goes through "%s" because folder names may hold a percent sign, which must not be read
// as a format.
void draw_text(const std::string& text) { igText("%s", text.c_str()); }

// Measures one unwrapped line in the font pushed at the moment, so the font the text is drawn with
// must be pushed first.
ImVec2 text_size(const std::string& text) { return igCalcTextSize(text.c_str(), nullptr, false, -1.0f); }

// Same depth and same last index: all the views compare, so an entry under another folder counts too.
bool is_hovered_entry(const std::vector<size_t>& last, const std::vector<size_t>& path) {
    return !path.empty() && last.size() == path.size() && last.back() == path.back();
}

ComponentMenuKey tile_key(const MenuTile& tile) {
    return tile.kind == com_custom ? ComponentMenuKey{com_custom, tile.custom_id} : ComponentMenuKey{tile.kind, 0};
}

// A custom tile also needs its id to match, since custom components share one kind. interact uses
// this to pick a component up once and not on every frame the button stays down.
bool is_held(const Component& placing, const MenuTile& tile) {
    if (tile.kind == com_custom) return placing.kind == com_custom && placing.custom_id == tile.custom_id;
    return placing.kind == tile.kind;
}

bool is_dragged_from(const ComponentMenuKey& drag, const MenuTile& tile) {
    if (tile.kind == com_custom) return drag == ComponentMenuKey{com_custom, tile.custom_id};
    return drag.component_kind == tile.kind;
}

// The badge shows while a sequence is typed at the entry's depth or just below the open folders.
bool is_badge_depth(const ComponentMenuState& menu, size_t depth) {
    if (!menu.menu_hotkey_path.has_value()) return false;
    // Depth is the length of an entry's path. With nothing typed and one folder open, entries at
    // depth 1 and at depth 2 both qualify.
    return menu.menu_hotkey_path->size() + 1 == depth || menu.menu_open_path.size() + 1 == depth;
}

// Draws at the bottom centre of the current window, so it must be called while the tile's child is
// open. In a 60 by 60 tile at scale 1, a 15 by 15 badge sits at (23.5, 45). The bold flag chooses
// between two ways of pushing the font, and the pop below has to take the same branch.
void draw_badge(const std::string& text, ImVec2 size, uint32_t background, double rounding, int32_t window_flags,
                double scale, bool bold) {
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, static_cast<float>(rounding * scale));
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, igColor(background));
    igPushStyleColor_Vec4(ImGuiCol_Text, igColor(WHITE));
    const float s = static_cast<float>(scale);
    igSetCursorPos({0.5f * (igGetWindowWidth() - size.x) + s, igGetWindowHeight() - size.y});
    igBeginChild_Str("##Hotkey", size, ImGuiChildFlags_AlwaysUseWindowPadding, window_flags);
    if (bold) push_menu_font(mf_bold, 0.6, scale);
    else push_menu_font_scale(mf_bold, 0.6, scale);
    igSetCursorPos((size - text_size(text)) * 0.5f);
    draw_text(text);
    if (bold) pop_menu_font();
    else pop_menu_font_scale();
    igEndChild();
    igPopStyleVar(2);
    igPopStyleColor(2);
}

void pick_up(ModelContext& model_ctx, PresenterContext& presenter_ctx, const MenuTile& tile) {
    deselect_everything();
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestUpdateSelectionContent);
    // Starts from a default component, so nothing of what was held before carries over to the new
    // one.
    Component held{};
    held.kind = tile.kind;
    if (tile.kind == com_custom) held.custom_id = tile.custom_id;
    presenter_ctx.board.placing_component = held;
    // Remembers where the drag came from. The tile with this key calls drop once its button is no
    // longer active.
    presenter_ctx.board.component_menu.menu_drag = tile_key(tile);
    update_clipboard_cache(presenter_ctx.clipboard, model_ctx.schematic);
    hide_clipboard(presenter_ctx.clipboard);
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestMoveClipboard);
}

// The drag ended away from the tile: place at the board cell under the mouse if it fits, then hold nothing.
void drop(ModelContext& model_ctx, PresenterContext& presenter_ctx, const MenuFrame& frame) {
    // A reference to the board's own held component, so the position set here and the reset below
    // act on the shared state.
    Component& placing = presenter_ctx.board.placing_component;
    if (frame.camera != nullptr) {
        if (set_position_from_mouse(placing, point(get_mouse_position(*frame.camera)))) {
            upgrade(presenter_ctx.update_state, UpdateRequest::RequestMoveClipboard);
        }
        if (add_component(model_ctx, placing)) upgrade(presenter_ctx.update_state, UpdateRequest::RequestPreorder);
    }
    // Reached whether or not the component was added, and also without a camera, so a drop that
    // does not fit still ends the drag.
    placing = Component{};
    presenter_ctx.board.component_menu.menu_drag = {};
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestMoveClipboard);
}

void show_component_tooltip(const MenuTile& tile, double scale) {
    if (tile.kind == com_custom) {
        build_component_menu_tooltip(uint64_t(tile.custom_id), scale);
    } else {
        build_component_menu_tooltip(tile.kind, scale);
    }
}

// Runs one step of the press, drag and release sequence per frame. Pressing makes the button
// active and picks the component up. Moving away with the button down does nothing, as the item is
// then active but not hovered. Releasing elsewhere leaves it inactive while menu_drag still names
// the tile, which triggers drop. Releasing on the tile is a click and keeps the component held.
void interact(const std::vector<size_t>& path, const MenuTile& tile, bool disabled, ImVec2 item,
              ModelContext& model_ctx, PresenterContext& presenter_ctx, bool show_tooltip, const MenuFrame& frame) {
    ComponentMenuState& menu = presenter_ctx.board.component_menu;
    const bool released_on_tile = igInvisibleButton("##Button", item, 0);
    if (disabled) return;
    if (released_on_tile) {
        menu.menu_hovered_path_next = path;
        // Clearing the kind makes is_dragged_from fail on the following frames; otherwise moving
        // off the tile after a click would count as a drop.
        menu.menu_drag.component_kind = com_none;  // a click: the board's input places what is held
        return;
    }
    if (igIsItemHovered(0)) {
        menu.menu_hovered_path_next = path;
        if (show_tooltip) show_component_tooltip(tile, frame.scale);
        // The is_held test keeps pick_up from deselecting and resetting the held component again
        // on each frame of the press.
        if (igIsItemActive() && !is_held(presenter_ctx.board.placing_component, tile)) {
            pick_up(model_ctx, presenter_ctx, tile);
        }
        return;
    }
    if (!igIsItemActive() && is_dragged_from(menu.menu_drag, tile)) drop(model_ctx, presenter_ctx, frame);
}

// Code points, never cut inside one; bytes that are no UTF-8 lead count one each.
std::string first_code_points(const std::string& text, size_t count) {
    size_t end = 0;
    for (size_t taken = 0; end < text.size() && taken < count; ++taken) {
        // The first byte is taken whatever it is, so the loop always advances; the bytes of the
        // form 10xxxxxx after it belong to the same code point. A two-byte letter moves end by 2
        // and counts once.
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return text.substr(0, end);
}

// Counts the bytes that are not UTF-8 continuation bytes, so a three-letter name with one two-byte
// letter is 4 bytes long and gives 3.
size_t code_point_count(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(),
                                             [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool is_open_folder(const std::vector<size_t>& open, const std::vector<size_t>& path) {
    // Compares just the index at the path's own depth: with [1, 3, 0] open, the path [1, 3] is
    // open because open[1] is 3. Rows reached through draw_folder_contents have an open parent
    // already. The empty test comes first because size() - 1 would wrap around.
    return !path.empty() && open.size() >= path.size() && open[path.size() - 1] == path.back();
}

void draw_folder_tooltip(const std::string& name, double scale) {
    const float s = static_cast<float>(scale);
    igPushStyleVar_Float(ImGuiStyleVar_WindowRounding, 10.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, ImVec2{10.0f, 5.0f} * s);
    igBeginTooltip();
    push_menu_font(mf_bold, 1.0, scale);
    draw_text(name);
    pop_menu_font();
    igEndTooltip();
    igPopStyleVar(2);
}

// Builds the children in order, each at the position the previous one returned. path is extended
// by the child's index for the call and shortened again after it, so the caller finds it
// unchanged.
void draw_folder_contents(FolderRowKind row, std::vector<size_t>& path, const std::string& folder_key,
                          const ComponentMenuNode& node, ModelContext& model_ctx, PresenterContext& presenter_ctx,
                          Vector2 first, const MenuFrame& frame) {
    // Only an outermost row is frk_deep_top; its contents are nested rows at every depth, while a
    // mini row keeps its contents mini.
    const FolderRowKind nested = row == frk_mini ? frk_mini : frk_deep_nested;
    // The folder's name goes into the id stack, so tiles with equal window names in two
    // differently named folders do not share an id.
    igPushID_Str(get_name(node).c_str());
    Vector2 pos = first;
    // A copy, so that the walk never runs over a list that changes under it.
    const std::vector<ComponentMenuNodeRef> children = get_nodes(node);
    for (size_t i = 0; i < children.size(); ++i) {
        path.push_back(i);
        // The slash builds the key step by step: under the folder "A", a child folder "B" gets the
        // key "A/B".
        pos = build_menu_entry(nested, path, folder_key + "/", *children[i], model_ctx, presenter_ctx, pos, frame);
        path.pop_back();
    }
    igPopID();
}

}  // namespace

int64_t remaining_count(const ComponentMenuNode& node) {
    switch (node.kind) {
    // A custom entry's budget is returned as it stands, with no uses subtracted and no clamping.
    case ComponentMenuNodeKind::custom: return get_custom_budget(node);
    case ComponentMenuNodeKind::not_custom: {
        const int64_t budget = get_not_custom_budget(node);
        if (budget < 0) return -1;
        const int64_t uses = get_not_custom_uses(node);
        int64_t left = 0;
        // As the budget is not negative here, the subtraction can overflow only when uses is
        // negative, and the result is then held at the largest value.
        if (__builtin_sub_overflow(budget, uses, &left)) return uses < 0 ? std::numeric_limits<int64_t>::max() : 0;
        // Budget 5 with 7 uses gives -2, which callers would read as no limit; clamping turns it
        // into 0, used up.
        return std::max<int64_t>(left, 0);
    }
    case ComponentMenuNodeKind::folder: return 0;
    }
    return 0;
}

// The place of the code depends on the entry: built-in components and folders name their own
// setting, custom components are looked up by id, and custom folders by prefix plus name. Two
// custom folders of the same name under different parents therefore have separate hotkeys, and
// folder_prefix matters for custom folders alone.
int64_t stored_hotkey(const ComponentMenuNode& node, const std::string& folder_prefix) {
    switch (node.kind) {
    case ComponentMenuNodeKind::not_custom: return get_progress_int(node.hotkey_setting);
    case ComponentMenuNodeKind::custom:
        return get_progress_int_to_int(setting_hk_menu_custom_leaf, get_custom_id(node), 0);
    case ComponentMenuNodeKind::folder:
        if (!get_is_custom(node)) return get_progress_int(node.hotkey_setting);
        return get_progress_string_to_int(setting_hk_menu_custom_internal, folder_prefix + get_name(node), 0);
    }
    return 0;
}

std::string hotkey_text(int64_t code) {
    // The range is tested on the full 64-bit code before narrowing, so 321, whose low byte is 'A',
    // gives no text.
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return std::string(1, static_cast<char>(code));
    return "";
}

std::string folder_label(const std::string& name) {
    // Cut first and upper-cased afterwards, so the limit counts the code points of the name as
    // stored: "registers" becomes "REGIST".
    return to_upper_case(first_code_points(name, FOLDER_LABEL_CODE_POINTS));
}

Vector2 build_menu_entry(FolderRowKind row, std::vector<size_t>& path, const std::string& parent_key,
                         const ComponentMenuNode& node, ModelContext& model_ctx, PresenterContext& presenter_ctx,
                         Vector2 pos, const MenuFrame& frame) {
    // A mini row passes hotkey 0 and no badge for its components, which also spares the lookup in
    // the progress store.
    const bool badges = row != frk_mini;
    switch (node.kind) {
    case ComponentMenuNodeKind::folder:
        return build_category(row, path, parent_key + get_name(node), node, model_ctx, presenter_ctx, pos, frame);
    case ComponentMenuNodeKind::custom:
        return build_component(path, badges ? stored_hotkey(node, "") : 0, {com_custom, get_custom_id(node), badges},
                               remaining_count(node), model_ctx, presenter_ctx, true, pos, frame);
    case ComponentMenuNodeKind::not_custom:
        return build_component(path, badges ? stored_hotkey(node, "") : 0, {get_component_kind(node), 0, badges},
                               remaining_count(node), model_ctx, presenter_ctx, true, pos, frame);
    }
    return pos;
}

void set_preview_texture_lookup(PreviewTextureLookup lookup) { preview_lookup = lookup; }

// Places the tile with its right edge one spacing left of pos.x: at scale 1, pos (500, 100) gives
// the corner (435, 100), and returning it puts the next tile further left. The count decides the
// look: 0 greys the tile and stops interaction, a positive number is printed, and a negative one
// means no limit and is not shown.
Vector2 build_component(const std::vector<size_t>& path, int64_t hotkey, const MenuTile& tile, int64_t count,
                        ModelContext& model_ctx, PresenterContext& presenter_ctx, bool show_tooltip, Vector2 pos,
                        const MenuFrame& frame) {
    const std::string preview_path =
        tile.kind == com_custom ? get_captured_path(tile.custom_id) : get_captured_path(tile.kind, false);
    const std::optional<Texture> texture = find_preview(preview_path);
    // Without a picture no window or button is made, and the next entry takes this slot.
    if (!texture.has_value()) return pos;

    const double scale = frame.scale;
    const float s = static_cast<float>(scale);
    const ImVec2 spacing = SPACING * s;
    const ImVec2 item = ITEM_SIZE * s;
    const ImVec2 corner{pos.x - spacing.x - item.x, pos.y};
    igSetCursorPos(corner);

    const ComponentMenuState& menu = presenter_ctx.board.component_menu;
    const bool disabled = count == 0;
    const bool hovered = is_hovered_entry(menu.menu_hovered_path, path);

    // Rounding, padding and background must be pushed before the child begins, because it reads
    // them at that point; they are popped after it ends. What is pushed inside the child is popped
    // before igEndChild.
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 10.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, igColor(disabled ? TILE_DISABLED : hovered ? TILE_HOVERED : TILE_NORMAL));
    const std::string window_id = tile.kind == com_custom ? std::to_string(tile.custom_id) : to_text(tile.kind);
    igBeginChild_Str(window_id.c_str(), item, 0, TILE_WINDOW_FLAGS);
    igPushStyleVar_Float(ImGuiStyleVar_DisabledAlpha, 1.0f);
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 10.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    push_menu_font_scale(mf_regular, 1.0, scale);

    // Must run while the cursor is still at the child's corner, so that the button covers the
    // whole tile. The image is placed afterwards over the same area and takes no clicks.
    interact(path, tile, disabled, item, model_ctx, presenter_ctx, show_tooltip, frame);

    const ImVec2 raw{static_cast<float>(texture->raw_size[0]), static_cast<float>(texture->raw_size[1])};
    // The smaller ratio keeps the picture's proportions and fits both sides: 120 by 60 in a 60 by
    // 60 tile gives 0.5, drawn 60 by 30 and centred.
    const float fit = std::min(item.x / raw.x, item.y / raw.y);
    const ImVec2 image = raw * fit;
    igSetCursorPos((ImVec2{igGetWindowWidth(), igGetWindowHeight()} - image) * 0.5f);
    igImage(texture->id, image, {0, 0}, {1, 1}, igColor(disabled ? TINT_DISABLED : TINT_NORMAL), igColor(0x00000000));

    if (count > 0) {
        igPushStyleColor_Vec4(ImGuiCol_Text, igColor(COUNT_TEXT));
        push_menu_font(mf_bold, 0.8, scale);
        const std::string number = std::to_string(count);
        const ImVec2 size = text_size(number);
        // Nine tenths of the free width goes to the left of the number: in a 60 wide tile a 10
        // wide number starts at 45 and leaves 5 on the right.
        igSetCursorPos({0.9f * (igGetWindowWidth() - size.x), igGetWindowHeight() - size.y});
        draw_text(number);
        igPopStyleColor();
        pop_menu_font();
    }

    std::string badge = hotkey_text(hotkey);
    if (tile.with_badge && is_badge_depth(menu, path.size()) && (hovered || !badge.empty())) {
        // A blank stands in for the missing key, so a hovered tile shows an empty red badge.
        if (hovered && badge.empty()) badge = " ";
        draw_badge(badge, ImVec2{15.0f, 15.0f} * s, hovered ? BADGE_RED : BADGE_GREY, 7.0, BADGE_WINDOW_FLAGS, scale,
                   true);
    }

    igPopStyleVar(3);
    pop_menu_font_scale();
    igEndChild();
    igPopStyleVar(2);
    igPopStyleColor();
    return {corner.x, corner.y};
}

// Draws the folder's tile, then its contents if it is open. The contents do not affect the
// returned position, so the caller has to leave room for them. The stored hotkey is read only
// while a badge may show.
Vector2 build_category(FolderRowKind row, std::vector<size_t>& path, const std::string& folder_key,
                       const ComponentMenuNode& node, ModelContext& model_ctx, PresenterContext& presenter_ctx,
                       Vector2 pos, const MenuFrame& frame) {
    const double scale = frame.scale;
    const float s = static_cast<float>(scale);
    const ImVec2 spacing = SPACING * s;
    const ImVec2 item = ITEM_SIZE * s;
    const ImVec2 corner{pos.x - spacing.x - item.x, pos.y};
    // Top rows are stacked downwards and other folders sit in line with the tiles. At scale 1,
    // from pos (500, 100), a top row returns (500, 165) and any other row (435, 100).
    const Vector2 result = row == frk_deep_top ? Vector2{pos.x, pos.y + spacing.y + item.y} : Vector2{corner.x, corner.y};
    igSetCursorPos(corner);

    ComponentMenuState& menu = presenter_ctx.board.component_menu;
    const bool open = is_open_folder(menu.menu_open_path, path);
    const bool hovered = is_hovered_entry(menu.menu_hovered_path, path);
    const std::string& name = get_name(node);

    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 10.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, igColor(open ? FOLDER_OPEN : hovered ? FOLDER_HOVERED : FOLDER_NORMAL));
    igBeginChild_Str(name.c_str(), item, 0, TILE_WINDOW_FLAGS);
    igPushStyleVar_Float(ImGuiStyleVar_DisabledAlpha, 1.0f);
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 10.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    push_menu_font(mf_bold, 0.6, scale);

    // Clicking and hovering record the same path and nothing else; the folder is not opened or
    // closed here.
    if (igInvisibleButton("##Button", item, 0)) {
        menu.menu_hovered_path_next = path;
    } else if (igIsItemHovered(0)) {
        menu.menu_hovered_path_next = path;
        // The full name is shown only where the label had to cut it. This has to stay directly
        // after the button, since the hover query refers to the last item submitted.
        if (row != frk_deep_top && get_is_custom(node) && code_point_count(name) > FOLDER_LABEL_CODE_POINTS &&
            igIsItemHovered(ImGuiHoveredFlags_DelayNone)) {
            draw_folder_tooltip(name, scale);
        }
    }

    const std::string label = folder_label(name);
    push_menu_font_scale(mf_bold, 0.6, scale);
    ImVec2 label_size = text_size(label);
    // Our bold font runs wider than six capitals at this size can take: a label that would spill over the
    // tile's edges is drawn smaller, to fit inside them.
    const float room = item.x - 2.0f * FOLDER_LABEL_MARGIN * s;
    if (label_size.x > room) {
        // The first font is popped before the smaller one is pushed, so the single pop after
        // drawing still balances. At scale 1 the room is 52; a label 65 wide is drawn at 0.6 * 0.8
        // = 0.48 and measured again for centring.
        pop_menu_font_scale();
        push_menu_font_scale(mf_bold, 0.6 * static_cast<double>(room / label_size.x), scale);
        label_size = text_size(label);
    }
    igSetCursorPos((ImVec2{igGetWindowWidth(), igGetWindowHeight()} - label_size) * 0.5f);
    draw_text(label);
    pop_menu_font_scale();

    // While a sequence is typed, a top row may show its badge whatever the depth reached; nested
    // rows must also pass the depth test, and mini rows show none.
    const bool badge_shown =
        row != frk_mini && menu.menu_hotkey_path.has_value() && (row == frk_deep_top || is_badge_depth(menu, path.size()));
    if (badge_shown) {
        // The key of a custom folder is the folder key without its own name at the end: the names above it.
        const std::string prefix = folder_key.substr(0, folder_key.size() - std::min(folder_key.size(), name.size()));
        // For the key "A/B" and the name "B" the prefix is "A/", the form stored_hotkey expects.
        // Taking the smaller of the two lengths keeps the unsigned subtraction from wrapping if
        // the key is shorter than the name.
        std::string badge = hotkey_text(stored_hotkey(node, prefix));
        if (!badge.empty() || hovered) {
            // A folder's badge is normally text without a background; only a hovered row that is
            // not a top row gets the red box.
            int32_t flags = BADGE_WINDOW_FLAGS | ImGuiWindowFlags_NoBackground;
            if (hovered && badge.empty()) badge = " ";
            if (hovered && row != frk_deep_top) flags = BADGE_WINDOW_FLAGS;
            draw_badge(badge, ImVec2{20.0f, 20.0f} * s, BADGE_RED, 5.0, flags, scale, false);
        }
    }

    igPopStyleVar(3);
    pop_menu_font();
    igEndChild();

    // Runs after the tile's child has ended, so the contents are placed in the menu's window and
    // not clipped to the tile. Inside a top row they continue left from the tile's corner; inside
    // other rows they start one row lower, in the folder's own column. From pos (500, 100) at
    // scale 1 that is (435, 100) or (500, 165).
    if (open) {
        const Vector2 first = row == frk_deep_top ? Vector2{corner.x, corner.y}
                                                  : Vector2{pos.x, pos.y + spacing.y + item.y};
        draw_folder_contents(row, path, folder_key, node, model_ctx, presenter_ctx, first, frame);
    }
    igPopStyleVar(2);
    igPopStyleColor();
    return result;
}

}  // namespace korvella
