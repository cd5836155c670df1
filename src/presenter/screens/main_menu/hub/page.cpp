/*
 * Lays out the hub page anew each frame as a table with two columns inside a centred panel. The
 * filter column compares each option with the order and category kept in HubState, and a click
 * writes the new choice there and calls hub_filter. The list column is drawn afterwards in the
 * same frame, from the same context. Every style, colour and font pushed here has to be popped in
 * the function that pushed it.
 */
#include "presenter/screens/main_menu/hub/page.hpp"

#include <array>

#include "platform/gui/gui.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/screens/main_menu/common.hpp"
#include "presenter/screens/main_menu/hub/description.hpp"

namespace korvella {

namespace {

// Holds the label's address, so the text is translated when the option is drawn and not when the
// table is made.
struct HubOrderOption {
    const TranslatableText* label = nullptr;
    HubOrder order = ho_popular;
};

struct HubTypeOption {
    const TranslatableText* label = nullptr;
    HubCategory category = hc_arch;
};

const std::array<HubOrderOption, 3> HUB_ORDER_OPTIONS = {{
    {&TEXT_HUB_POPULAR, ho_popular},
    {&TEXT_HUB_NEWLY_ADDED, ho_newest},
    {&TEXT_HUB_MY_UPLOADS, ho_uploads},
}};
const std::array<HubTypeOption, 2> HUB_TYPE_OPTIONS = {{
    {&TEXT_HUB_ARCHITECTURES, hc_arch},
    {&TEXT_HUB_COMPONENTS, hc_comp},
}};

// AllowDoubleClick reports the second press as well, but build_hub_option drops it because the
// option is selected by then.
constexpr int32_t HUB_OPTION_FLAGS =
    ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowDoubleClick | ImGuiSelectableFlags_AllowOverlap;
constexpr float HUB_OPTION_INDENT = 35.0f;
// One hover colour serves both groups, while the selected and pressed colours differ between order
// and type.
const ImVec4 HUB_OPTION_HOVERED = igColor(0x606060A0);
const ImVec4 HUB_ORDER_SELECTED = igColor(0x3E4A53FF);
const ImVec4 HUB_ORDER_PRESSED = igColor(0x4E5A63FF);
const ImVec4 HUB_TYPE_SELECTED = igColor(0x3E5349FF);
const ImVec4 HUB_TYPE_PRESSED = igColor(0x4E6359FF);

void build_hub_filter_title(const TranslatableText& title, double scale) {
    igPushFont(font_bold);
    push_font_scale(1.7, scale);
    igTextUnformatted(translate(title).c_str());
    igPopFontScale();
    igPopFont();
}

// True when clicked while not selected.
bool build_hub_option(const TranslatableText& label, bool selected, double scale) {
    igPushFont(font_regular);
    push_font_scale(1.5, scale);
    // The translated label is also the widget's ImGui id, so the labels within the filter column
    // must differ from one another.
    const bool clicked = igSelectable_Bool(translate(label).c_str(), selected, HUB_OPTION_FLAGS, {0.0f, 0.0f});
    igPopFontScale();
    igPopFont();
    return clicked && !selected;
}

void build_hub_order_options(HubState& hub, double scale) {
    for (const HubOrderOption& option : HUB_ORDER_OPTIONS) {
        // The selected state is read before the click is known. If "Newly added" is clicked while
        // "Popular" is set, both are drawn with their old state in this frame and the highlight
        // moves in the next.
        if (!build_hub_option(*option.label, hub.hub_order == option.order, scale)) continue;
        hub.hub_order = option.order;
        hub.hub_user_filter = 0;
        // Called last, so that the filter runs with the new order and the cleared user already in
        // place.
        hub_filter(hub);
    }
}

void build_hub_type_options(HubState& hub, double scale) {
    for (const HubTypeOption& option : HUB_TYPE_OPTIONS) {
        if (!build_hub_option(*option.label, hub.hub_category == option.category, scale)) continue;
        // The sort order is left as it is; only the category and the user filter change.
        hub.hub_category = option.category;
        hub.hub_user_filter = 0;
        hub_filter(hub);
    }
}

}  // namespace

void build_hub_page(ModelContext&, PresenterContext& presenter_ctx, Vector2 display, double scale) {
    const float s = static_cast<float>(scale);
    const ImVec2 screen{display.x, display.y};
    // On a 1920 x 1080 display the panel is 1536 x 972 and starts at (192, 54), which leaves equal
    // margins on opposite sides.
    const ImVec2 panel = screen * HUB_PANEL_FRACTION;
    igSetCursorPos((screen - panel) / 2.0f);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 10.0f * s);
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, PAGE_COLOR);
    // The table's cell padding would otherwise give the fixed panel a scrollbar that scrolls nothing.
    igBeginChild("Hub", panel, ImGuiChildFlags_None, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    // Pushed after the panel has begun, so the panel keeps PAGE_COLOR and only child windows
    // opened inside it take the column colour.
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, HUB_COLUMN_COLOR);
    // igEndTable may only be called when the table was opened, whereas igEndChild below is due
    // whatever igBeginChild returned.
    if (igBeginTable("##Table", 2, 0, {0.0f, 0.0f}, 0.0f)) {
        // Fixed with a width of 0 means fitted to the content, so the filter's child window sets
        // this column's width and the list takes the rest.
        igTableSetupColumn("Category", ImGuiTableColumnFlags_WidthFixed, 0.0f, 0);
        igTableSetupColumn("Description", ImGuiTableColumnFlags_WidthStretch, 0.0f, 0);
        igTableNextRow();
        igTableNextColumn();
        build_hub_filter(presenter_ctx.hub, display, scale);
        igTableNextColumn();
        build_hub_list_column(presenter_ctx, scale);
        igEndTable();
    }
    igPopStyleColor();
    igEndChild();
    igPopStyleVar(2);
    igPopStyleColor();
}

void build_hub_filter(HubState& hub, Vector2 display, double scale) {
    const float s = static_cast<float>(scale);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {10.0f * s, 0.0f});
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {10.0f * s, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 10.0f * s);
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, HUB_COLUMN_COLOR);
    igPushStyleColor_Vec4(ImGuiCol_HeaderHovered, HUB_OPTION_HOVERED);
    // A child window without a border ignores WindowPadding unless AlwaysUseWindowPadding is set.
    // The height of 0 fills what is left of the panel.
    igBeginChild("##Filter", {HUB_FILTER_WIDTH_FRACTION * display.x, 0.0f}, ImGuiChildFlags_AlwaysUseWindowPadding,
                 ImGuiWindowFlags_NoScrollbar);
    build_hub_filter_title(TEXT_HUB_ORDER_BY, scale);
    igIndent(HUB_OPTION_INDENT * s);
    igPushStyleColor_Vec4(ImGuiCol_Header, HUB_ORDER_SELECTED);
    igPushStyleColor_Vec4(ImGuiCol_HeaderActive, HUB_ORDER_PRESSED);
    build_hub_order_options(hub, scale);
    // Takes off only the order group's two colours; the hover colour pushed earlier stays for the
    // type group.
    igPopStyleColor(2);
    igUnindent(HUB_OPTION_INDENT * s);
    build_hub_filter_title(TEXT_HUB_TYPE, scale);
    igIndent(HUB_OPTION_INDENT * s);
    igPushStyleColor_Vec4(ImGuiCol_Header, HUB_TYPE_SELECTED);
    igPushStyleColor_Vec4(ImGuiCol_HeaderActive, HUB_TYPE_PRESSED);
    build_hub_type_options(hub, scale);
    igPopStyleColor(2);
    igUnindent(HUB_OPTION_INDENT * s);
    igEndChild();
    igPopStyleVar(3);
    igPopStyleColor(2);
}

}  // namespace korvella
