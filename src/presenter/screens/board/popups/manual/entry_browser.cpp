/*
 * Draws the manual's tree and turns clicks into the entry, title and text kept in `ManualPage`.
 * `build` first sees to a valid selection, then `build_row` walks the tree: a node without
 * children goes to `build_page_row`, one with children to `build_folder_row`, which calls
 * `build_row` again for what an open folder holds. An empty `page.title` marks an entry that is
 * selected but not read: while it is empty, the folders above that entry open and its row loads it
 * without a click. Each row reports whether the text changed, and the result is gathered up to
 * `BrowserFrame`.
 */
#include "presenter/screens/board/popups/manual/entry_browser.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/store/unicode_text.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/manual/manual_pages.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/panel_parts/board_pictures.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/screens/board/popups/common.hpp"

namespace korvella::entry_browser {

namespace {

constexpr float BROWSER_TOP = 34.0f;  // below the title bar
constexpr float BROWSER_INDENT = 35.0f;
constexpr float FOLDER_ICON_SIDE = 25.0f;
constexpr uint32_t BROWSER_BG = 0x1B1B1BFF;
constexpr uint32_t ROW_NORMAL = 0x606060A0;
constexpr uint32_t ROW_HOVERED = 0xA0A0A0A0;
constexpr uint32_t ROW_ACTIVE = 0x808080A0;
constexpr uint32_t ICON_NORMAL = 0xF0F0F0FF;
constexpr uint32_t ICON_HOVERED = 0xDEAA22FF;
constexpr uint32_t ICON_PRESSED = 0xFECA42FF;
constexpr const char* FOLDER_OPEN_ICON = "file_explorer/folder_expanded.png";
constexpr const char* FOLDER_CLOSED_ICON = "file_explorer/folder_unexpanded.png";

std::vector<std::string> lower_case_names(const std::string& path) {
    std::vector<std::string> names = split_names(path);
    for (std::string& name : names) name = to_lower_case(name);
    return names;
}

// Expects `lower_name` in lower case already, as only the child's name is converted here. Of two
// names that differ only in case the first wins. The pointer leads into `node.children` and lasts
// only as long as that vector is unchanged.
const ManualNode* child_named(const ManualNode& node, const std::string& lower_name) {
    for (const ManualNode& child : node.children) {
        if (to_lower_case(child.name) == lower_name) return &child;
    }
    return nullptr;
}

std::string joined(const std::string& folder, const std::string& name) {
    return to_string(as_sanitized_folder_name_unsafe(folder) / as_sanitized_folder_name_unsafe(name));
}

bool is_selected_row(const ManualPage& page, const std::string& path) {
    return to_lower_case(path) == to_lower_case(page.entry.value);
}

// A row reads its entry when clicked, or unclicked while the selected entry is not read yet.
bool load_entry(ManualPage& page, const ManualNode& node, const std::string& path) {
    page.entry = as_sanitized_folder_name_unsafe(path);
    // Entry and title are set even when the text turns out equal, so false means only that the
    // text is the same, as after a second click on the selected row. A title that is not empty
    // also ends wants_loading.
    page.title = node.title;
    std::string content = get_manual_entry_content(path);
    if (content == page.content) return false;
    page.content = std::move(content);
    return true;
}

bool wants_loading(const ManualPage& page, const std::string& path) {
    return page.title.empty() && is_selected_row(page, path);
}

// Declared ahead because build_folder_row and build_row call each other.
bool build_row(ManualNode& node, const std::string& path, ManualPage& page, double scale);

// A page row; a page that has sub-entries opens and closes on the same click.
bool build_page_row(ManualNode& node, const std::string& path, ManualPage& page, double scale, float x) {
    push_font_at(font_regular, scale);
    const bool clicked = igSelectable_Bool(node.title.c_str(), is_selected_row(page, path),
                                           ImGuiSelectableFlags_SpanAllColumns, {0.0f, 0.0f});
    pop_font_at();
    // The row left the cursor at the start of the next line; this takes it back to the depth of
    // this row.
    igSetCursorPosX(x);
    if (clicked && !node.children.empty()) node.expanded = !node.expanded;
    if (clicked || wants_loading(page, path)) return load_entry(page, node, path);
    return false;
}

// A topic without a page of its own: a bold label behind a folder icon, both of which open and close it.
void build_topic_row(ManualNode& node, double scale, float x) {
    const float s = static_cast<float>(scale);
    // The label is drawn first, 35 design pixels in, and the icon is then put into the gap to its
    // left on the same line.
    igSetCursorPosX(x + BROWSER_INDENT * s);
    push_font_at(font_bold, scale);
    // The row spans the full width and so lies under the icon as well; AllowOverlap lets the
    // icon's button, which comes later, take the pointer there.
    const bool clicked = igSelectable_Bool(node.title.c_str(), false,
                                           ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowOverlap,
                                           {0.0f, 0.0f});
    pop_font_at();
    igSameLine(0.0f, -1.0f);
    const ImVec2 icon_size{FOLDER_ICON_SIDE * s, FOLDER_ICON_SIDE * s};
    const std::optional<Texture> icon = board_picture(node.expanded ? FOLDER_OPEN_ICON : FOLDER_CLOSED_ICON);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 5.0f * s);
    // Centres the icon in the indent: (35 - 25) / 2 leaves 5 design pixels on each side.
    const float icon_x = x + (BROWSER_INDENT - FOLDER_ICON_SIDE) / 2.0f * s;
    igSetCursorPosX(icon_x);
    const bool icon_clicked = igInvisibleButton("##Image", icon_size);
    // Must follow the invisible button directly, since both questions are about the last item.
    const uint32_t tint = !igIsItemHovered() ? ICON_NORMAL : igIsItemActive() ? ICON_PRESSED : ICON_HOVERED;
    igSameLine(0.0f, -1.0f);
    igSetCursorPosX(icon_x);
    draw_board_picture(icon, icon_size, {0.0f, 0.0f}, {1.0f, 1.0f}, igColor(tint), 0x00000000);
    igPopStyleVar(2);
    // One test for both, so a frame toggles the folder once at most.
    if (clicked || icon_clicked) node.expanded = !node.expanded;
}

bool build_folder_row(ManualNode& node, const std::string& path, ManualPage& page, double scale, float x) {
    // Opens the way to an entry asked for by name.
    if (page.title.empty() && is_parent_or_above_text(to_lower_case(path), to_lower_case(page.entry.value))) {
        // Rows in a closed folder are not built, so without this the entry's row could not load
        // it. Once the title is filled the folder is no longer forced open and can be closed by
        // hand.
        node.expanded = true;
    }
    bool changed = false;
    // A folder that is itself an unlocked page can be read; any other serves only to open and
    // close.
    if (node.unlocked) {
        changed = build_page_row(node, path, page, scale, x);
    } else {
        build_topic_row(node, scale, x);
    }
    igSetCursorPosX(x + BROWSER_INDENT * static_cast<float>(scale));
    if (node.expanded) {
        // build_row stands left of the `||` on purpose: the other way round, a `changed` that is
        // already true would skip the call and the remaining rows would vanish for a frame.
        for (ManualNode& child : node.children) changed = build_row(child, joined(path, child.name), page, scale) || changed;
    }
    return changed;
}

// Every row is drawn in every frame; a row that read a changed text does not hide the rows after it.
bool build_row(ManualNode& node, const std::string& path, ManualPage& page, double scale) {
    // Ids nest along the tree, so rows with the same title in different folders do not clash.
    igPushID_Str(node.name.c_str());
    ScopeExit pop_id{[] { igPopID(); }};
    const float x = igGetCursorPosX();
    const bool changed = node.children.empty() ? build_page_row(node, path, page, scale, x)
                                               : build_folder_row(node, path, page, scale, x);
    igSetCursorPosX(x);
    return changed;
}

}  // namespace

void on_open(ManualPage& page) {
    // The old tree is still needed while the new one is made, and is let go only by the
    // assignment. The pointer passed is null when there is no tree yet.
    page.root = std::make_shared<ManualNode>(get_manual_entry_unlocked_pages(page.root.get()));
}

bool is_selected_page_present(const ManualPage& page) {
    if (!page.root) return false;
    const std::vector<std::string> names = lower_case_names(page.entry.value);
    // Relies on split_names giving at least one name, since front() and back() on an empty vector
    // are undefined.
    if (names.front().empty()) return false;
    const ManualNode* node = page.root.get();
    // Walks the folders only. For "a/b/c" the loop goes down to a and then b, and c is looked up
    // after it. Only c has to be unlocked; the folders on the way may be locked.
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        node = child_named(*node, names[i]);
        if (node == nullptr) return false;
    }
    const ManualNode* last = child_named(*node, names.back());
    return last != nullptr && last->unlocked;
}

void open_first_page(ManualPage& page) {
    if (!page.root) return;
    std::vector<std::pair<std::string, const ManualNode*>> stack{{"", page.root.get()}};
    while (!stack.empty()) {
        // Copied out before pop_back, which destroys the element on the stack.
        const auto [path, node] = stack.back();
        stack.pop_back();
        // All direct children are tried before going deeper: with a locked topic T holding page P,
        // followed by a page Q beside T, the choice is Q, though P stands higher in the tree.
        for (const ManualNode& child : node->children) {
            if (!child.unlocked) continue;
            page.entry = as_sanitized_folder_name_unsafe(joined(path, child.name));
            return;
        }
        // Reached only when no child is unlocked. Pushed in reverse, so that the first child is
        // taken off the stack first.
        for (auto child = node->children.rbegin(); child != node->children.rend(); ++child) {
            stack.emplace_back(joined(path, child->name), &*child);
        }
    }
}

BrowserFrame build(ManualPage& page, double scale) {
    const float s = static_cast<float>(scale);
    // Done before the rows are drawn, so they already mark the new selection in this frame.
    if (!is_selected_page_present(page)) open_first_page(page);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {10.0f * s, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 10.0f * s);
    auto pop_vars = popping_style_vars(2);
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, igColor(BROWSER_BG));
    igPushStyleColor_Vec4(ImGuiCol_Header, igColor(ROW_NORMAL));
    igPushStyleColor_Vec4(ImGuiCol_HeaderHovered, igColor(ROW_HOVERED));
    igPushStyleColor_Vec4(ImGuiCol_HeaderActive, igColor(ROW_ACTIVE));
    auto pop_colors = popping_style_colors(4);
    igSetCursorPosX(1.0f * s);
    igSetCursorPosY(igGetCursorPosY() + BROWSER_TOP * s);
    igBeginChild_Str("##Browser", {static_cast<float>(page.browser_width) * s, igGetWindowHeight() - BROWSER_TOP * s},
                     ImGuiChildFlags_AlwaysUseWindowPadding, ImGuiWindowFlags_None);
    // Declared after the two style guards, so the child ends before its styles are popped.
    ScopeExit end_child{[] { igEndChild(); }};
    const ImVec2 top = igGetCursorScreenPos();
    ImDrawList_AddRectFilled(igGetWindowDrawList(), top, top + ImVec2{igGetWindowWidth(), igGetWindowHeight()},
                             igPackedColor32(BROWSER_BG));
    igSetCursorPosY(igGetCursorPosY() + 10.0f * s);
    // The root has no title: the line only keeps its height.
    const std::string root_title = page.root ? page.root->title : "";
    push_font_at(font_bold, 1.5 * scale);
    igSetCursorPosX((igGetWindowWidth() - igCalcTextSize(root_title.c_str()).x) * 0.5f);
    igTextUnformatted(root_title.c_str());
    pop_font_at();
    igSetCursorPosY(igGetCursorPosY() + 5.0f * s);
    bool changed = false;
    // The copy keeps the tree alive through the loop even if `page.root` is replaced meanwhile.
    if (std::shared_ptr<ManualNode> root = page.root) {
        for (ManualNode& child : root->children) changed = build_row(child, child.name, page, scale) || changed;
    }
    // Never below the width asked for: the GUI puts child windows at whole pixels.
    const double width = std::max(page.browser_width, (igGetWindowWidth() + igGetScrollMaxX()) / scale);
    return {changed, width};
}

}  // namespace korvella::entry_browser
