/*
 * Draws the two tab bars and turns clicks, closes, deletions and renames into changes of open_tabs
 * and selected_tab in IdeState. A click is stored in spec_tab_selected or secondary_tab_selected,
 * while drawing goes by spec_tab_shown and secondary_tab_shown, which this code reads but does not
 * write. Tabs are removed through remove_tab_at, whose caller must pick a new selection when the
 * selected tab went. When another program becomes selected, relink_asm_file links it; rename_tab
 * instead leaves that to its caller.
 */
#include "presenter/screens/board/popups/ide/tab_list.hpp"

#include <algorithm>
#include <string>

#include "model/core/model_state.hpp"
#include "presenter/flows/levels/foundry_inputs.hpp"
#include "presenter/flows/programs/program_linking.hpp"
#include "presenter/screens/board/popups/common.hpp"

namespace korvella::tab_list {

namespace {

constexpr int32_t MAIN_BAR_FLAGS =
    ImGuiTabBarFlags_Reorderable | ImGuiTabBarFlags_AutoSelectNewTabs | ImGuiTabBarFlags_NoCloseWithMiddleMouseButton;
constexpr int32_t HEADER_CHILD_FLAGS =
    ImGuiChildFlags_AlwaysUseWindowPadding | ImGuiChildFlags_AutoResizeY | ImGuiChildFlags_AlwaysAutoResize;
constexpr int32_t HEADER_WINDOW_FLAGS = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                        ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse;
// Pins the combined ImGui bits, so a changed flag fails the build: the child flags are 2 + 32 + 64
// = 98, the window flags 1 + 2 + 8 + 32 = 43 and the bar flags 1 + 2 + 8 = 11.
static_assert(HEADER_CHILD_FLAGS == 98 && HEADER_WINDOW_FLAGS == 43 && MAIN_BAR_FLAGS == 11);

// Needs a non-empty list and a selected_tab within it, as the index is not checked. The reference
// points into open_tabs, so callers that go on to change the list or the selection copy the path
// first.
const AsmRelativePath& selected_tab_path(const IdeState& state) { return state.open_tabs[size_t(state.selected_tab)]; }

// Removes tab i, keeping selected_tab on its file; true when tab i was the selected one.
bool remove_tab_at(IdeState& state, int64_t i) {
    state.open_tabs.erase(state.open_tabs.begin() + i);
    // selected_tab is left as it was here and may now lie past the end: with three tabs and the
    // last one selected, removing it leaves index 2 in a list of two.
    if (i == state.selected_tab) return true;
    // With tabs a, b, c and c selected, removing a turns index 2 into 1, which is still c.
    if (i < state.selected_tab) state.selected_tab -= 1;
    return false;
}

// A rename onto an open path leaves two tabs of one file: the first stays, and the selection stays on the
// file it was on.
void merge_equal_tabs(IdeState& state) {
    // Runs from the back so that an erase does not shift the tabs still to be visited. Tab 0 has
    // nothing before it to be equal to.
    for (int64_t i = int64_t(state.open_tabs.size()) - 1; i > 0; --i) {
        const int64_t first = find(state.open_tabs, state.open_tabs[size_t(i)]);
        if (first == i) continue;
        // Must precede the removal: the selection then sits before i, so remove_tab_at neither
        // reports it as removed nor moves it. For a, b, a with index 2 selected, the selection
        // becomes 0.
        if (i == state.selected_tab) state.selected_tab = first;
        remove_tab_at(state, i);
    }
}

// Pushes three style variables, three colours and one font; the counts in pop_bar_style must
// change together with these.
void push_bar_style(double scale) {
    const float s = static_cast<float>(scale);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, ImVec2{10.0f, 5.0f} * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, ImVec2{15.0f, 30.0f} * s);
    igPushStyleVar_Float(ImGuiStyleVar_TabRounding, 10.0f * s);
    igPushStyleColor_Vec4(ImGuiCol_Tab, igColor(COLOR_TAB_NORMAL));
    igPushStyleColor_Vec4(ImGuiCol_TabSelected, igColor(COLOR_TAB_SELECTED));
    igPushStyleColor_Vec4(ImGuiCol_TabHovered, igColor(COLOR_TAB_HOVERED));
    push_font(font_regular, 0.9, scale);
}

void pop_bar_style() {
    pop_font();
    igPopStyleColor(3);
    igPopStyleVar(3);
}

// The caller must keep the returned guard in a named variable, or the style is popped again before
// the bar is drawn.
auto scoped_bar_style(double scale) {
    push_bar_style(scale);
    return ScopeExit{[] { pop_bar_style(); }};
}

// Closes the tab the player closed this frame; the program to load when it was the selected one.
std::optional<AsmRelativePath> close_tab(IdeState& state, int64_t to_close) {
    if (!remove_tab_at(state, to_close)) return std::nullopt;
    state.selected_tab = 0;
    // A tab is left to return because build_program_tabs offers the close button only with two or
    // more tabs open.
    return state.open_tabs.front();
}

std::optional<AsmRelativePath> build_program_tabs(IdeState& state) {
    if (state.open_tabs.size() == 1) {
        // A lone tab gets no close button, which keeps the list from becoming empty. Its click
        // result is dropped, as there is no other program to switch to; build_asm_tab still clears
        // spec_tab_selected.
        build_asm_tab(state.open_tabs.front(), nullptr, true, state);
        return std::nullopt;
    }
    // Compared by path for the whole loop, so a click that moves selected_tab halfway does not
    // mark a second tab as selected in the same frame.
    const AsmRelativePath remembered = selected_tab_path(state);
    std::optional<AsmRelativePath> result{};
    int64_t to_close = -1;
    for (size_t i = 0; i < state.open_tabs.size(); ++i) {
        bool open = true;
        const AsmRelativePath path = state.open_tabs[i];
        if (build_asm_tab(path, &open, path == remembered, state)) {
            state.selected_tab = int64_t(i);
            result = path;
        }
        // The closing waits until the loop is over, since erasing here would shift the tabs not
        // yet drawn.
        if (!open) to_close = int64_t(i);
    }
    if (to_close >= 0) {
        // Closing the selected tab overrides a switch noted in the loop, because the program to
        // load is then the first remaining one.
        if (std::optional<AsmRelativePath> first = close_tab(state, to_close)) result = first;
    }
    return result;
}

void build_register_heading(IdeState& state, double scale) {
    const float s = static_cast<float>(scale);
    // This layout has neither tabs nor a lock button, so both states are forced on each draw; an
    // editing state left from before could not be locked by hand here.
    state.secondary_tab_selected = SECONDARY_TAB_REGISTERS;
    state.watcher_edit_state = WATCHERS_LOCKED;
    {
        igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 0.0f);
        igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, s});
        // The guards of this block run in reverse order: the font is popped, the child ends, and
        // then the two style variables go.
        auto pop_vars = popping_style_vars(2);
        igBeginChild_Str("##RegisterHeader", {0.0f, 0.0f}, HEADER_CHILD_FLAGS, HEADER_WINDOW_FLAGS);
        ScopeExit end_child{[] { igEndChild(); }};
        auto font = scoped_font(font_bold, 0.9, scale);
        const std::string text = translate(TEXT_REGISTERS);
        // Half of the leftover width goes to the left: 300 available and a text of 100 give x =
        // 100.
        igSetCursorPosX((igGetContentRegionAvail().x - igCalcTextSize(text.c_str()).x) * 0.5f);
        igText("%s", text.c_str());
    }
    igSetCursorPosY(igGetCursorPosY() - 2.0f * s);
}

void build_secondary_tab(const TranslatableText& text, uint8_t position, IdeState& state) {
    // The highlight follows the shown tab and not the click, so the bar and the content below it
    // agree within a frame.
    const int32_t flags = state.secondary_tab_shown == position ? ImGuiTabItemFlags_SetSelected : 0;
    if (igBeginTabItem(translate(text).c_str(), nullptr, flags)) igEndTabItem();
    if (igIsItemClicked(0)) state.secondary_tab_selected = position;
}

// The lock beside "Registers"; true when it locked a list with changes.
bool build_lock_button(const ModelContext& model_ctx, IdeState& state, double scale) {
    const float s = static_cast<float>(scale);
    igSameLine(0.0f, -1.0f);
    igSetCursorPosX(igGetCursorPos().x - 15.0f * s);
    auto font = scoped_font(font_icon, 0.8, scale);
    const char* glyph = state.watcher_edit_state == WATCHERS_LOCKED ? LOCKED_GLYPH : UNLOCKED_GLYPH;
    const ImVec2 locked = igCalcTextSize(LOCKED_GLYPH);
    const ImVec2 unlocked = igCalcTextSize(UNLOCKED_GLYPH);
    // The larger extent of both glyphs is used, so the button keeps its size and place when the
    // lock toggles.
    const ImVec2 size{std::max(locked.x, unlocked.x), std::max(locked.y, unlocked.y)};
    // The 15 to the right cancels the shift to the left made above, which leaves 4 design pixels
    // down.
    igSetCursorPos(igGetCursorPos() + ImVec2{15.0f, 4.0f} * s);
    const ImVec2 origin = igGetCursorPos();
    // The draw list works in screen coordinates while the cursor works in window coordinates,
    // hence a second position next to origin.
    const ImVec2 centre = igGetCursorScreenPos() + size * 0.5f - ImVec2{s, 0.0f};
    const float radius = 0.75f * size.x * s;
    igSetCursorPos(origin + size * 0.5f - ImVec2{radius, radius});
    // The button comes before the circle and the glyph because their colour depends on its hovered
    // and active state.
    const bool clicked = igInvisibleButton("##Lock", {2.0f * radius, 2.0f * radius});
    // The glyph was chosen before this toggle, so the new icon appears on the next frame.
    const bool apply = clicked && toggle_watcher_lock(model_ctx, state);
    float shade = 1.0f;
    if (igIsItemHovered(0)) shade = igIsItemActive() ? 0.85f : 0.9f;
    ImVec4 color = igColor(TITLE_BAR_COLOR_DEFAULT);  // the shared popup colour
    color = {color.x * shade, color.y * shade, color.z * shade, 1.0f};
    ImDrawList_AddCircleFilled(igGetWindowDrawList(), centre, radius, color_to_uint32(color));
    // Centred by the glyph's own size, so the narrower of the two also sits in the middle of the
    // circle.
    igSetCursorPos(origin + size * 0.5f - igCalcTextSize(glyph) * 0.5f);
    igText("%s", glyph);
    return apply;
}

}  // namespace

void on_open(IdeState& state) {
    // Leaves selected_tab without a tab to index until add_new_tab runs; build_isa_asm_tab_list
    // does that with FIRST_PROGRAM when the list is still empty.
    state.open_tabs.clear();
    state.selected_tab = 0;
}

int64_t find(const std::vector<AsmRelativePath>& tabs, const AsmRelativePath& path) {
    const auto at = std::find(tabs.begin(), tabs.end(), path);
    return at == tabs.end() ? -1 : int64_t(at - tabs.begin());
}

void add_new_tab(ModelContext& model_ctx, IdeState& state, const AsmRelativePath& path) {
    int64_t i = find(state.open_tabs, path);
    if (i < 0) {
        state.open_tabs.insert(state.open_tabs.begin(), path);
        i = 0;
    }
    // Set before the linking, so an error thrown there leaves the new tab open and selected.
    state.selected_tab = i;
    relink_asm_file(model_ctx, state);
}

void relink_asm_file(ModelContext& model_ctx, IdeState& state) {
    link_asm_file(model_ctx, state.component_id, selected_tab_path(state));
}

void build_isa_tab(IdeState& state, double) {
    const std::string label = IsaSpecPath{std::string(path_kind_info<IsaSpecPath>().default_name)}.value;
    const int32_t flags = state.spec_tab_shown ? ImGuiTabItemFlags_SetSelected : 0;
    if (igBeginTabItem(label.c_str(), nullptr, flags)) igEndTabItem();
    if (igIsItemClicked(0) && !state.spec_tab_shown) state.spec_tab_selected = true;
}

bool build_asm_tab(const AsmRelativePath& path, bool* open, bool selected, IdeState& state) {
    const bool shown = selected && !state.spec_tab_shown;
    // ImGui shows the part before "##" but builds the id from the whole label, so a/x.asm and
    // b/x.asm both read x.asm and stay separate tabs.
    const std::string label = file_name(path) + "##" + path.value;
    if (igBeginTabItem(label.c_str(), open, shown ? ImGuiTabItemFlags_SetSelected : 0)) igEndTabItem();
    if (!igIsItemClicked(0)) return false;
    state.spec_tab_selected = false;
    // Clicking the remembered program while the instruction-set tab is shown counts as a switch
    // too, since shown is false then.
    return !shown;
}

std::optional<AsmRelativePath> build_isa_asm_tab_list(ModelContext& model_ctx, IdeState& state, double scale) {
    auto style = scoped_bar_style(scale);
    if (!igBeginTabBar(MAIN_BAR_ID, MAIN_BAR_FLAGS)) return std::nullopt;
    ScopeExit end_bar{[] { igEndTabBar(); }};
    // Built before igBeginDisabled, so this tab stays clickable while a spec_error disables the
    // program tabs.
    build_isa_tab(state, scale);
    if (state.open_tabs.empty()) add_new_tab(model_ctx, state, FIRST_PROGRAM);
    const bool disabled = state.spec_error.has_value();
    if (disabled) igBeginDisabled(true);
    // The captured copy of disabled keeps begin and end paired even if spec_error changes in
    // between. Declared after end_bar, this guard runs before igEndTabBar.
    ScopeExit end_disabled{[disabled] {
        if (disabled) igEndDisabled();
    }};
    const AsmRelativePath remembered = selected_tab_path(state);
    std::optional<AsmRelativePath> result = build_program_tabs(state);
    // Paths are compared, not indexes: closing tab 0 while tab 2 is selected changes the index to
    // 1 but not the program, so nothing is linked again.
    if (selected_tab_path(state) != remembered) relink_asm_file(model_ctx, state);
    return result;
}

bool build_secondary_tab_list(ModelContext& model_ctx, IdeState& state, double scale) {
    if (!dev_mode && state.immutable_component) {
        build_register_heading(state, scale);
        return false;
    }
    const float s = static_cast<float>(scale);
    auto style = scoped_bar_style(scale);
    if (igBeginTabBar(SECONDARY_BAR_ID, ImGuiTabBarFlags_NoCloseWithMiddleMouseButton)) {
        ScopeExit end_bar{[] { igEndTabBar(); }};
        build_secondary_tab(TEXT_FILES, SECONDARY_TAB_FILES, state);
        build_secondary_tab(TEXT_REGISTERS, SECONDARY_TAB_REGISTERS, state);
    }
    if (state.secondary_tab_shown == SECONDARY_TAB_FILES) {
        igSetCursorPosY(igGetCursorPosY() - 29.0f * s);
        return false;
    }
    if (state.secondary_tab_shown != SECONDARY_TAB_REGISTERS) return false;
    const bool apply = build_lock_button(model_ctx, state, scale);
    igSetCursorPosY(igGetCursorPosY() - 21.0f * s);
    return apply;
}

void delete_tab(ModelContext& model_ctx, IdeState& state, const AsmRelativePath& path,
                const AsmRelativePath& default_path) {
    const int64_t i = find(state.open_tabs, path);
    if (i < 0) return;
    // When another tab was removed, the selected one is still there, so the list cannot be empty
    // and its program stays linked.
    if (!remove_tab_at(state, i)) return;
    // A deleted file left as the only tab would be written again by the next keystroke.
    if (state.open_tabs.empty()) state.open_tabs.push_back(default_path);
    state.selected_tab = 0;
    relink_asm_file(model_ctx, state);
}

bool rename_tab(IdeState& state, const AsmRelativePath& old_path, const AsmRelativePath& new_path) {
    const int64_t i = find(state.open_tabs, old_path);
    if (i < 0) return false;
    // Read before the merge, which may move selected_tab or erase tab i. With a, b open and b
    // selected, renaming b to a leaves one tab at index 0 and still returns true.
    const bool was_selected = i == state.selected_tab;
    state.open_tabs[size_t(i)] = new_path;
    merge_equal_tabs(state);
    return was_selected;
}

std::optional<AsmRelativePath> delete_tabs_with_parent(ModelContext& model_ctx, IdeState& state,
                                                       const SanitizedFolder& folder,
                                                       const AsmRelativePath& default_path) {
    bool selected_closed = false;
    for (int64_t i = int64_t(state.open_tabs.size()) - 1; i >= 0; --i) {
        // Going backwards keeps the unvisited indexes valid. Once the selected tab is gone, later
        // removals still lower the old index, which does no harm because it is reset to 0 below.
        if (is_parent_or_above(folder, state.open_tabs[size_t(i)]) && remove_tab_at(state, i)) selected_closed = true;
    }
    if (state.open_tabs.empty()) state.open_tabs.push_back(default_path);
    if (!selected_closed) return std::nullopt;
    state.selected_tab = 0;
    relink_asm_file(model_ctx, state);
    return state.open_tabs.front();
}

std::optional<AsmRelativePath> rename_tabs_with_parent(ModelContext& model_ctx, IdeState& state,
                                                       const SanitizedFolder& old_folder,
                                                       const SanitizedFolder& new_folder) {
    std::optional<AsmRelativePath> result{};
    for (size_t i = 0; i < state.open_tabs.size(); ++i) {
        AsmRelativePath& tab = state.open_tabs[i];
        const AsmRelativePath moved = try_replace_parent_or_above(old_folder, new_folder, tab);
        // Must come before the assignment to tab, which would make both paths equal. An unchanged
        // path does not count as moved.
        if (int64_t(i) == state.selected_tab && moved != tab) result = moved;
        tab = moved;
    }
    // Merging after the loop keeps its indexes stable; result holds a path, so it stays right when
    // selected_tab moves.
    merge_equal_tabs(state);
    if (result) relink_asm_file(model_ctx, state);
    return result;
}

void fill_watcher_name_buffers(const ModelContext& model_ctx, IdeState& state) {
    const int64_t count = get_num_linked_component(model_ctx, state.component_id);
    init_buffers(state, size_t(count));
    const Component& memory = model_ctx.schematic.components.at(size_t(state.component_id));
    for (int64_t i = 0; i < count; ++i) {
        // The buffer and the watcher are matched by position, so the buffers must be filled again
        // whenever watchers are renumbered.
        set_text(state.watcher_name_buffers[size_t(i)], memory.linked_components[size_t(i)].name);
    }
}

bool toggle_watcher_lock(const ModelContext& model_ctx, IdeState& state) {
    switch (state.watcher_edit_state) {
    case WATCHERS_LOCKED:
        // Filled before the state changes, so the first editing frame already shows the current
        // names.
        fill_watcher_name_buffers(model_ctx, state);
        state.watcher_edit_state = WATCHERS_EDITING;
        return false;
    case WATCHERS_CHANGED: state.watcher_edit_state = WATCHERS_LOCKED; return true;
    default: state.watcher_edit_state = WATCHERS_LOCKED; return false;
    }
}

}  // namespace korvella::tab_list
