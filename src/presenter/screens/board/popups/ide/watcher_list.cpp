/*
 * Draws a memory's watchers either as read-only rows or as editing rows, depending on
 * watcher_edit_state. The locked rows go through linked_indexes and read values from the
 * simulation; the editing rows go through linked_components and change it. Each editing row
 * reports a WatcherEdit, which build_edit_rows applies to the model, marking the list as
 * WATCHERS_CHANGED so that the lock in tab_list reports the change. Links are not made here:
 * request_link just leaves a request in the board's watcher_link state.
 */
#include "presenter/screens/board/popups/ide/watcher_list.hpp"

#include <functional>
#include <string>

#include "model/core/errors.hpp"
#include "model/simulation/host/controller.hpp"
#include "presenter/flows/board/commands/watcher_links.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/board/queries/value_format.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/screens/board/popups/ide/tab_list.hpp"
#include "presenter/state/coordinates.hpp"

namespace korvella::watcher_list {

namespace {

constexpr int32_t LIST_WINDOW_FLAGS =
    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse;
constexpr float NAME_FIELD_MARGIN = 80.0f;  // design pixels right of the name field, for the two icons

const Component& memory_at(const ModelContext& model_ctx, int64_t component_id) {
    const std::vector<Component>& components = model_ctx.schematic.components;
    // The sign is tested before the cast, because a negative id would turn into a huge unsigned
    // number.
    if (component_id < 0 || size_t(component_id) >= components.size())
        throw IndexError("component " + std::to_string(component_id));
    return components[size_t(component_id)];
}

// Pressed, hovered, else the normal colour times `dim` (alpha included).
ImVec4 icon_color(float dim) {
    // Reads the state of the last submitted item, so it must be called before another item follows
    // the button. Pressed is tested first, as a pressed icon is normally hovered as well.
    if (igIsItemActive()) return COLOR_TEXT_PRESSED;
    if (igIsItemHovered(0)) return COLOR_TEXT_HOVERED;
    return COLOR_TEXT_NORMAL * dim;
}

// An icon of the icon font as an invisible button at `pos`; true when clicked.
bool build_icon(const char* id, const char* glyph, ImVec2 pos, float dim, const std::function<void()>& on_hover) {
    // Measured in the current font, so the caller must have pushed the icon font.
    const ImVec2 size = igCalcTextSize(glyph);
    igSetCursorPos(pos);
    const bool clicked = igInvisibleButton(id, size);
    // The hover action is skipped on the frame of a click; the delete icon passes no action at
    // all, hence the test for an empty function.
    if (!clicked && igIsItemHovered(0) && on_hover) on_hover();
    // Taken before the text is drawn, since the text then becomes the last item and the button's
    // state can no longer be asked for.
    const ImVec4 color = icon_color(dim);
    igSetCursorPos(pos);
    igTextColored(color, "%s", glyph);
    return clicked;
}

void build_add_register(const ModelContext& model_ctx, PresenterContext& presenter_ctx, int64_t component_id) {
    const std::string label = translate(TEXT_ADD_REGISTER);
    const ImVec2 pos = igGetCursorPos();
    if (igInvisibleButton("##AddWatcher", igCalcTextSize(label.c_str()))) {
        if (std::optional<Component> memory = get_component(model_ctx, component_id)) {
            // The slot one past the end stands for a new watcher: with three watchers in slots 0
            // to 2, slot 3 is requested. If the component is not found, the click does nothing.
            request_link(*memory, component_id, int64_t(memory->linked_components.size()), presenter_ctx);
        }
    }
    float shade = 1.0f;
    if (igIsItemActive()) {
        shade = 0.8f;
    } else if (igIsItemHovered(0)) {
        shade = 1.3f;
    }
    igSetCursorPos(pos);
    igTextColored(igColor(COLOR_ADD_REGISTER) * shade, "%s", label.c_str());
}

// Editing rows; a deleted watcher is removed after the loop and the buffers follow the renumbering.
void build_edit_rows(ModelContext& model_ctx, PresenterContext& presenter_ctx, IdeState& state, double scale,
                     float available_width) {
    const int64_t c = state.component_id;
    const int64_t count = int64_t(memory_at(model_ctx, c).linked_components.size());
    // Must run before the loop, which takes a reference to one buffer per watcher.
    init_buffers(state, size_t(count));
    int64_t deleted = -1;
    for (int64_t i = 0; i < count; ++i) {
        // The rows reuse the same ids, such as "##Name" and "##Delete"; the row number on the id
        // stack keeps them apart.
        igPushID_Int(int32_t(i));
        ScopeExit pop_id{[] { igPopID(); }};
        TextBuffer<WATCHER_NAME_CAPACITY>& buffer = state.watcher_name_buffers[size_t(i)];
        switch (build_watcher_edit(i, c, buffer, model_ctx, presenter_ctx, scale, available_width)) {
            case we_delete:
                // Just noted here, as erasing now would shift the rows still to be drawn while
                // count stays the same.
                deleted = i;
                state.watcher_edit_state = WATCHERS_CHANGED;
                upgrade(presenter_ctx.update_state, UpdateRequest::RequestPreorder);
                break;
            case we_rename:
                // The model gets the name without outer spaces while the buffer keeps what was
                // typed, so a space typed between two words is not taken away during typing.
                model_ctx.schematic.components[size_t(c)].linked_components[size_t(i)].name =
                    std::string(strip(text_of(buffer)));
                state.watcher_edit_state = WATCHERS_CHANGED;
                break;
            case we_none:
                break;
        }
    }
    if (deleted < 0) return;
    delete_linked_index(model_ctx, c, deleted);
    // With a, b, c and b deleted, c moves to row 1, whose buffer still holds "b"; without the
    // refill, the next edit there would give c the wrong name.
    tab_list::fill_watcher_name_buffers(model_ctx, state);
}

}  // namespace

void on_open(const ModelContext& model_ctx, PresenterContext&, IdeState& state) {
    // Locked rows do not use the buffers, and toggle_watcher_lock fills them on unlocking, so this
    // matters just for a list left unlocked.
    if (state.watcher_edit_state != WATCHERS_LOCKED) tab_list::fill_watcher_name_buffers(model_ctx, state);
}

void on_close(PresenterContext& presenter_ctx) {
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestStatic);
}

void build_common_watchers(ModelContext& model_ctx, PresenterContext& presenter_ctx, IdeState& state, double scale) {
    const float s = static_cast<float>(scale);
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 0.0f);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, ImVec2{10.0f, 10.0f} * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, ImVec2{5.0f, 10.0f} * s);
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, igColor(COLOR_LIST_BG));
    // Declared before end_child, so the child window ends first and the style is popped
    // afterwards.
    auto pop_vars = popping_style_vars(3);
    auto pop_colors = popping_style_colors(1);
    igBeginChild_Str(LIST_ID, {0.0f, 0.0f}, ImGuiChildFlags_AlwaysUseWindowPadding, LIST_WINDOW_FLAGS);
    ScopeExit end_child{[] { igEndChild(); }};
    const float available_width = igGetContentRegionAvail().x;
    igPushFontScale(0.8 * scale / igGetFontPremultipliedScale(font_regular));
    ScopeExit pop_scale{[] { igPopFontScale(); }};
    const int64_t c = state.component_id;
    if (state.watcher_edit_state == WATCHERS_LOCKED) {
        const int64_t count = int64_t(memory_at(model_ctx, c).linked_indexes.size());
        for (int64_t i = 0; i < count; ++i) {
            igPushID_Int(int32_t(i));
            ScopeExit pop_id{[] { igPopID(); }};
            build_read_only_watcher(i, c, model_ctx, scale, available_width);
        }
        // Leaves before "Add register", which is offered in the unlocked list alone.
        return;
    }
    build_edit_rows(model_ctx, presenter_ctx, state, scale, available_width);
    build_add_register(model_ctx, presenter_ctx, c);
}

void build_read_only_watcher(int64_t i, int64_t component_id, const ModelContext& model_ctx, double,
                             float available_width) {
    // Here i counts resolved entries, not linked_components, so the two lists may differ in
    // length. An index outside the list throws.
    const LinkedIndex& entry = memory_at(model_ctx, component_id).linked_indexes.at(size_t(i));
    const std::string label = watcher_label(entry.name, i);
    igText("%s", label.c_str());
    igSameLine(0.0f, -1.0f);
    // The address is stored as a number and read again on each draw, so the row follows the
    // running simulation.
    const uint64_t value = sim_state_get(reinterpret_cast<const void*>(entry.pointer), entry.word_size.amount);
    const std::string text = value_to_string(value, int(entry.word_size.amount));
    // Right-aligned: a width of 300 and a text of 40 put the value at x = 260.
    igSetCursorPosX(available_width - igCalcTextSize(text.c_str()).x);
    igText("%s", text.c_str());
}

WatcherEdit build_watcher_edit(int64_t i, int64_t component_id, TextBuffer<WATCHER_NAME_CAPACITY>& name,
                               const ModelContext& model_ctx, PresenterContext& presenter_ctx, double scale,
                               float available_width) {
    const float s = static_cast<float>(scale);
    // Kept because the name field moves the cursor to the next line, while the icons belong on
    // this one.
    const float y0 = igGetCursorPosY();
    // With an empty name the label falls back to the number, so the empty field of watcher 2 shows
    // "reg 2" as its hint.
    const std::string hint = watcher_label("", i);
    const LinkedComponent watcher = memory_at(model_ctx, component_id).linked_components.at(size_t(i));
    WatcherEdit result = we_none;
    {
        igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, ImVec2{5.0f, 2.0f} * s);
        igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 5.0f);
        igPushStyleColor_Vec4(ImGuiCol_FrameBg, COLOR_POPUP_TOOLTIP_BG);
        auto pop_vars = popping_style_vars(2);
        auto pop_colors = popping_style_colors(1);
        // ImGui edits the buffer in place, bounded by its capacity, and returns true on a frame in
        // which the text changed.
        if (igInputTextEx("##Name", hint.c_str(), name.data(), int32_t(name.capacity()),
                          {available_width - NAME_FIELD_MARGIN * s, 0.0f}, ImGuiInputTextFlags_NoHorizontalScroll)) {
            result = we_rename;
        }
    }
    igPushFont(font_icon);
    ScopeExit pop_icon_font{[] { igPopFont(); }};
    ImVec2 pos{available_width, y0};
    // The icons are placed from right to left. At scale 1, with a width of 300 and glyphs 20 wide,
    // delete starts at 280 and link at 280 - 10 - 20 = 250.
    pos.x -= igCalcTextSize(DELETE_GLYPH).x;
    // Assigned after the name field, so a deletion wins over a rename in the same frame.
    if (build_icon("##Delete", DELETE_GLYPH, pos, 1.0f, nullptr)) result = we_delete;
    pos.x -= 10.0f * s + igCalcTextSize(LINK_GLYPH).x;
    const Component& memory = memory_at(model_ctx, component_id);
    auto show_source = [&] {
        // Without a source the path on the board is left as it was.
        if (std::optional<Point> source = get_watcher_source(model_ctx, {component_id, i})) {
            presenter_ctx.board.watcher_link.link_path = {vec2(memory.position), vec2(*source), true};
        }
    };
    // A permanent_id of 0 draws the link icon at half strength; it can still be clicked.
    const float dim = watcher.permanent_id.value != 0 ? 1.0f : 0.5f;
    // A link request is not part of the result, so it does not mark the list as changed here.
    if (build_icon("##Link", LINK_GLYPH, pos, dim, show_source)) request_link(memory, component_id, i, presenter_ctx);
    return result;
}

std::string watcher_label(const std::string& name, int64_t i) {
    return name.empty() ? "reg " + std::to_string(i) : name;
}

void delete_linked_index(ModelContext& model_ctx, int64_t component_id, int64_t i) {
    std::vector<LinkedComponent>& watchers =
        model_ctx.schematic.components.at(size_t(component_id)).linked_components;
    // Also rejects i equal to the size, since erasing at the end iterator is undefined. The name
    // buffers are not touched, so a caller that shows them must refill them.
    if (i < 0 || size_t(i) >= watchers.size()) throw IndexError("watcher " + std::to_string(i));
    watchers.erase(watchers.begin() + i);
}

void request_link(const Component& memory, int64_t component_id, int64_t slot, PresenterContext& presenter_ctx) {
    WatcherLinkState& link = presenter_ctx.board.watcher_link;
    link.pending_link = WatcheeId{component_id, slot};
    const Vector2 at = vec2(memory.position);
    // Both ends start at the memory, so the path has no length until something moves its end.
    link.link_path = {at, at, false};
}

}  // namespace korvella::watcher_list
