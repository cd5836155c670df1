/*
 * Draws the details column afresh each frame: build_item_description opens a child window, lets
 * build_details show the selected entry, then runs both dialogs inside that same child.
 * build_details turns the selection into a key, finds or fills that key's SchematicInfo in
 * info_cache, and branches to the drawing of a schematic, a folder or the parent row. The
 * schematic branch gets the cached info by reference, so the menu checkbox and the description
 * field change the cache first and then store the same value. The loaded level decides the
 * picture, the buttons and the menu switch. The helpers share ImGui's running cursor, so their
 * call order matters to the layout.
 */
#include "presenter/screens/board/popups/schematic_browser/item_description.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "model/core/model_state.hpp"
#include "model/isa_spec/description_text.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/store/progress_store.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/board/commands/small_board_commands.hpp"
#include "presenter/flows/component_menu/menu_budget.hpp"
#include "presenter/flows/schematics/schematic_info.hpp"
#include "presenter/flows/schematics/schematic_loading.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/screens/board/popups/schematic_browser/browser_style.hpp"
#include "presenter/screens/board/popups/schematic_browser/file_browser.hpp"
#include "presenter/screens/board/popups/schematic_browser/services.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella::schematic_browser {

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t TRANSPARENT = 0x00000000;
constexpr uint32_t PICTURE_HOVERED = 0xCCCCCCFF;
constexpr uint32_t PICTURE_PRESSED = 0xAAAAAAFF;
constexpr uint32_t STATISTIC_VALUE = 0xE49F44FF;
constexpr uint32_t CHECKBOX_ACTIVE = 0x424247FF;
constexpr uint32_t DESCRIPTION_BACKGROUND = 0x383840FF;
// Lengths here are for scale 1 and are multiplied by the display scale where they are used: the
// button gap of 20 becomes 30 at scale 1.5. The text factors come on top of that scale.
constexpr float TITLE_TEXT_OFFSET = 5.0f;
constexpr double TITLE_SCALE = 0.8;
constexpr double ROW_SCALE = 0.7;
constexpr double HEADING_SCALE = 0.8;
constexpr float DESCRIPTION_HEIGHT = 100.0f;
constexpr float BUTTON_GAP = 20.0f;
constexpr size_t PICKED_PATH_CAPACITY = 1024;

constexpr const char* WIRE_PREVIEW = "file_explorer/wire_preview.png";
constexpr const char* ARCHITECTURE_PREVIEW = "file_explorer/architecture_preview.png";
constexpr const char* FOLDER_PREVIEW = "file_explorer/folder_preview.png";
constexpr const char* DIR_UP_PREVIEW = "file_explorer/dir_up_preview.png";

// The text goes through "%s" so that a percent sign in a name or a value is printed as it stands
// instead of being read as a format.
void text_colored(uint32_t color, const std::string& text) { igTextColored(igColor(color), "%s", text.c_str()); }

std::optional<Texture> asset_picture(const char* asset) {
    return create_texture(asset, IMAGE_FILTER_MODE, WRAP_CLAMP_TO_BORDER);
}

// The centred bold title below a picture; the title is markup.
void build_preview_title(const std::string& title, double scale) {
    const auto s = static_cast<float>(scale);
    // The child below takes its padding from this style, so the push comes before it begins. The
    // guards unwind in reverse: the child ends first, then the padding is popped.
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    auto pop_padding = popping_style_vars(1);
    MarkupStyle style{};
    style.margin = ImVec2{TITLE_TEXT_OFFSET, TITLE_TEXT_OFFSET} * s;
    const float width = igGetWindowWidth();
    // The child needs its height when it begins, so the title is measured against the full window
    // width first; a title that wraps gets a taller child.
    const MarkupSize size = get_markup_size(width, to_markup_text(title), TITLE_SCALE * scale, style);
    igBeginChild_Str("##Toggle", {width, size.size.y}, ImGuiChildFlags_AlwaysUseWindowPadding, TITLE_CHILD_FLAGS);
    ScopeExit end_child{[] { igEndChild(); }};
    build_markup(to_markup_text("[center][b]" + title + "[/b][/center]"), TITLE_SCALE * scale, style, width);
}

// A picture that could not be loaded is left out and the title moves up into its place. Otherwise
// the picture is centred: 250 wide in a window of 500, it starts at x 125.
void build_preview(const std::optional<Texture>& texture, const std::string& title, double scale) {
    if (texture) {
        const ImVec2 size = preview_size(texture->raw_size[0], texture->raw_size[1]) * static_cast<float>(scale);
        igSetCursorPosX((igGetWindowWidth() - size.x) / 2.0f);
        igImage(texture->id, size, {0.0f, 0.0f}, {1.0f, 1.0f}, igColor(WHITE), igColor(TRANSPARENT));
    }
    build_preview_title(title, scale);
}

void build_info_row(const std::string& label, const std::string& value, double margin, double width, double scale) {
    // The font is set before the value is measured, since igCalcTextSize uses the current font;
    // measuring earlier would put the right edge in the wrong place.
    auto font = scoped_font(font_regular, ROW_SCALE, scale);
    igSetCursorPosX(static_cast<float>(margin));
    text_colored(WHITE, label);
    igSameLine(0.0f, -1.0f);
    // Right-aligns the value: with width 400, margin 30 and a value 50 wide it starts at 320 and
    // ends at 370, 30 short of the edge.
    igSetCursorPosX(static_cast<float>(width - igCalcTextSize(value.c_str()).x - margin));
    text_colored(STATISTIC_VALUE, value);
}

// On architecture levels the player may give the schematic a picture of its own by clicking it.
void build_architecture_picture(const SanitizedFolder& path, double scale) {
    const float side = PREVIEW_SIDE * static_cast<float>(scale);
    igSetCursorPosX((igGetWindowWidth() - side) / 2.0f);
    // The position is kept because the button below moves the cursor on; the picture is later
    // drawn back over the button's area.
    const ImVec2 position = igGetCursorPos();
    // The button comes before the picture so that this frame's hover and press state can already
    // choose the tint.
    if (igInvisibleButton("##Image", {side, side}, 0)) {
        std::array<char, PICKED_PATH_CAPACITY> picked{};
        const std::array<const char*, 2> filters{"Image", "png"};
        // Only a result of 0 counts as a picked file; with any other result the present picture
        // stays.
        if (schematic_browser_services.pick_file(picked, filters, "") == 0) {
            set_architecture_image(as_sanitized_folder_name(buffer_to_string(picked), true), path);
            // The new image is set first, then the texture under the path looked up afterwards is
            // destroyed, before the code below asks for that path again in the same frame.
            destroy_texture(get_architecture_image(path));
        }
    }
    const uint32_t tint = igIsItemActive() ? PICTURE_PRESSED : igIsItemHovered() ? PICTURE_HOVERED : WHITE;
    const std::string own = get_architecture_image(path);
    std::optional<Texture> texture = own.empty() ? std::nullopt
                                                 : create_texture_unsafe(own, IMAGE_FILTER_MODE, WRAP_CLAMP_TO_BORDER);
    // One fallback covers both cases: no picture of its own, and one that could not be turned into
    // a texture.
    if (!texture) texture = create_texture(ARCHITECTURE_PREVIEW, FILTER_LINEAR, WRAP_CLAMP_TO_BORDER);
    igSetCursorPos(position);
    if (texture) igImage(texture->id, {side, side}, {0.0f, 0.0f}, {1.0f, 1.0f}, igColor(tint), igColor(TRANSPARENT));
}

void build_schematic_picture(const SanitizedFolder& path, const SchematicInfo& info, double scale) {
    // The file name is escaped because the title is built as markup; a bracket in a name could
    // otherwise be taken for a tag.
    const std::string title = escape_markup(file_name(path));
    if (loaded_level == "foundry") {
        build_preview(create_texture_unsafe(get_captured_path(info.custom_id), IMAGE_FILTER_MODE,
                                            WRAP_CLAMP_TO_BORDER),
                      title, scale);
    } else if (is_architecture_level_loaded()) {
        build_architecture_picture(path, scale);
        build_preview_title(title, scale);
    } else {
        build_preview(asset_picture(WIRE_PREVIEW), title, scale);
    }
}

// Both buttons get the same width and are centred together as a group. The buttons only open their
// dialogs; the drawing of those happens later, in build_item_description.
void build_detail_buttons(PresenterContext& presenter_ctx, SchematicFileBrowser& state, double width, double scale) {
    const DetailButtons shown = detail_buttons(loaded_level, !get_progress_string(setting_server_token).empty());
    // Leaves before anything is pushed, so there is no style to undo on this path.
    if (!shown.share && !shown.export_circuit) return;
    const auto s = static_cast<float>(scale);
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 10.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    auto pop_vars = popping_style_vars(2);
    auto font = scoped_font(font_bold, ROW_SCALE, scale);
    const int64_t progress = presenter_ctx.hub.hub_upload_progress;
    const std::string share = share_label(progress);
    const std::string export_label = translate(TEXT_EXPORT);
    // The wider label sets the width, plus 10 design pixels on either side. It is worked out again
    // every frame, since the share label turns into a percentage during an upload.
    const float button_width =
        2.0f * 10.0f * s + std::max(igCalcTextSize(share.c_str()).x, igCalcTextSize(export_label.c_str()).x);
    const int count = (shown.share ? 1 : 0) + (shown.export_circuit ? 1 : 0);
    // Each button is counted with one gap, and the leading 10 is half a gap that makes up for the
    // surplus one. At scale 1, width 400 and two buttons of 80: 10 + 200 - 100 * 2 / 2 = 110, so
    // they span 110 to 190 and 210 to 290, centred on 200.
    float x = 10.0f * s + static_cast<float>(width) / 2.0f - (BUTTON_GAP * s + button_width) * float(count) / 2.0f;
    if (shown.share) {
        igSetCursorPosX(x);
        // Zero or more means an upload is under way, so a second one cannot be started. The guard
        // ends with this block, which leaves the export button enabled.
        igBeginDisabled(progress >= 0);
        ScopeExit end_disabled{[] { igEndDisabled(); }};
        if (igButton(share.c_str(), {button_width, 0.0f})) {
            schematic_browser_services.hub_get_list();
            // Each opening starts with no earlier upload chosen, so that a choice made for another
            // schematic is not carried over as the one to replace.
            hub_share_buffers(state).chosen_hub_id = 0;
            igOpenPopup_Str(HUB_SHARE_POPUP);
            compile_thread_send(CompileThreadInput{.kind = tm_save_buffers});
        }
    }
    if (shown.share && shown.export_circuit) {
        igSameLine(0.0f, -1.0f);
        x += BUTTON_GAP * s + button_width;
    }
    if (shown.export_circuit) {
        igSetCursorPosX(x);
        if (igButton(export_label.c_str(), {button_width, 0.0f})) igOpenPopup_Str(VERILOG_EXPORT_POPUP);
    }
}

// The checkbox writes straight into the cached info. The value is stored before the component menu
// is reloaded, so that the reload can take the new setting into account.
void build_menu_switch(ModelContext& model_ctx, PresenterContext& presenter_ctx, const SanitizedFolder& path,
                       SchematicInfo& info, double margin, double width, double scale) {
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 5.0f * static_cast<float>(scale));
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    igPushStyleColor_Vec4(ImGuiCol_FrameBg, igColor(FIELD_BACKGROUND));
    igPushStyleColor_Vec4(ImGuiCol_FrameBgHovered, igColor(FIELD_BACKGROUND_HOVERED));
    igPushStyleColor_Vec4(ImGuiCol_FrameBgActive, igColor(CHECKBOX_ACTIVE));
    // The counts must match the pushes above, two variables and three colours; a style added there
    // needs its count raised here, or ImGui's style stack is left unbalanced.
    auto pop_vars = popping_style_vars(2);
    auto pop_colors = popping_style_colors(3);
    auto font = scoped_font(font_bold, ROW_SCALE, scale);
    igSetCursorPosX(static_cast<float>(margin));
    text_colored(WHITE, translate(TEXT_VISIBLE_IN_MENU));
    igSameLine(0.0f, -1.0f);
    // The checkbox is a square with a side of one frame height, so taking that off as well puts
    // its right edge on the margin, in line with the values of the rows above.
    igSetCursorPosX(static_cast<float>(width - margin) - igGetFrameHeight());
    if (igCheckbox("##Visible in menu", &info.visible_in_menu)) {
        set_schematic_menu_visible(model_ctx, path, info.visible_in_menu);
        reload_component_menu(model_ctx, presenter_ctx, true);
    }
}

// With no names nothing is drawn, not even the heading. The two lists need different child ids,
// because ImGui tells child windows of one parent apart by id.
void build_dependants(const TranslatableText& heading, const char* child_id, const std::vector<std::string>& names,
                      double margin, double width, double scale) {
    if (names.empty()) return;
    const auto s = static_cast<float>(scale);
    {
        auto font = scoped_font(font_bold, HEADING_SCALE, scale);
        igSetCursorPosX(static_cast<float>(margin));
        igSetCursorPosY(igGetCursorPosY() + 10.0f * s);
        text_colored(WHITE, translate(heading));
    }
    igPushFont(font_regular);
    ScopeExit pop_font{[] { igPopFont(); }};
    igSetCursorPosX(static_cast<float>(margin));
    // Height 0 with AutoResizeY lets the child grow with its wrapped text, so whatever follows is
    // placed below the whole list.
    igBeginChild_Str(child_id, {static_cast<float>(width - 2.0 * margin), 0.0f}, ImGuiChildFlags_AutoResizeY, 0);
    ScopeExit end_child{[] { igEndChild(); }};
    std::string joined{};
    // The separator goes before every name but the first: "Adder" and "Mux" give "Adder, Mux".
    // Names are escaped one by one, as the joined text is markup.
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + escape_markup(name);
    build_markup(to_markup_text(joined), ROW_SCALE * scale, MarkupStyle{}, igGetWindowWidth());
}

// The description grows as the player types; every edit is stored at once.
void build_description(ModelContext& model_ctx, const SanitizedFolder& path, SchematicInfo& info, double margin,
                       double width, double scale) {
    const auto s = static_cast<float>(scale);
    const float box_width = static_cast<float>(width - 2.0 * margin);
    // The position that keeps the box near the bottom of the column. With window height 600,
    // margin 30, scale 1 and a text line of 20 it is 600 - 30 - 100 - 20 = 450.
    const float target_y =
        igGetWindowHeight() - static_cast<float>(margin) - DESCRIPTION_HEIGHT * s - igGetTextLineHeightWithSpacing();
    {
        auto font = scoped_font(font_bold, HEADING_SCALE, scale);
        igSetCursorPosX(static_cast<float>(margin));
        // The heading only ever moves down. Rows that end at 300 leave a gap up to 450; a long
        // list of dependants that ends at 500 pushes the description below it instead of being
        // drawn over.
        if (target_y > igGetCursorPosY()) igSetCursorPosY(target_y);
        text_colored(WHITE, translate(TEXT_DESCRIPTION));
    }
    igSetCursorPosY(igGetCursorPosY() + 0.3f * static_cast<float>(margin));
    igSetCursorPosX(static_cast<float>(margin));
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 5.0f * s);
    igPushStyleVar_Float(ImGuiStyleVar_FrameBorderSize, 1.0f);
    igPushStyleColor_Vec4(ImGuiCol_FrameBg, igColor(DESCRIPTION_BACKGROUND));
    auto pop_vars = popping_style_vars(2);
    auto pop_colors = popping_style_colors(1);
    auto font = scoped_font(font_regular, ROW_SCALE, scale);
    if (igInputTextMultilineString("##description", info.description, {box_width, DESCRIPTION_HEIGHT * s}, 0)) {
        set_schematic_description(model_ctx, path, info.description);
    }
}

void build_schematic(ModelContext& model_ctx, PresenterContext& presenter_ctx, SchematicFileBrowser& state,
                     const SanitizedFolder& path, SchematicInfo& info, double margin, double width, double scale) {
    const auto s = static_cast<float>(scale);
    build_schematic_picture(path, info, scale);
    build_detail_buttons(presenter_ctx, state, width, scale);
    // The rows start at a fixed height whatever the picture, title and buttons above took up, so
    // they do not jump when the selection changes.
    igSetCursorPosY(DETAILS_ROWS_TOP * s);
    {
        igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {0.0f, 0.3f * static_cast<float>(margin)});
        auto pop_spacing = popping_style_vars(1);
        build_info_row(translate(TEXT_LAST_EDIT), info.last_edit, margin, width, scale);
        // The gate score decides for both rows: without one, the delay is not shown either.
        if (!info.gate.empty()) {
            build_info_row(translate(TEXT_GATE), info.gate, margin, width, scale);
            build_info_row(translate(TEXT_DELAY), info.delay, margin, width, scale);
        }
    }
    if (loaded_level == "foundry") build_menu_switch(model_ctx, presenter_ctx, path, info, margin, width, scale);
    build_dependants(TEXT_USED_IN_ARCHITECTURES_HEADING, "##dependencies_Used in architectures",
                     info.used_in_architectures, margin, width, scale);
    build_dependants(TEXT_USED_IN_COMPONENTS_HEADING, "##dependencies_Used in components", info.used_in_components,
                     margin, width, scale);
    build_description(model_ctx, path, info, margin, width, scale);
}

void build_folder(const SanitizedFolder& path, const SchematicInfo& info, double margin, double width,
                  double scale) {
    build_preview(asset_picture(FOLDER_PREVIEW), escape_markup(file_name(path)), scale);
    igSetCursorPosY(DETAILS_ROWS_TOP * static_cast<float>(scale));
    build_info_row(translate(TEXT_LAST_EDIT), info.last_edit, margin, width, scale);
    build_info_row(translate(TEXT_SCHEMATICS), info.schematic_count, margin, width, scale);
}

void build_dir_up(double scale) { build_preview(asset_picture(DIR_UP_PREVIEW), translate(TEXT_TO_PARENT_FOLDER), scale); }

void build_details(ModelContext& model_ctx, PresenterContext& presenter_ctx, SchematicFileBrowser& state,
                   double margin, double width, double scale) {
    const std::string selected = selected_path(state);
    // Tested before the cache is consulted, so the parent row never gets an entry there.
    if (selected.starts_with("..")) {
        build_dir_up(scale);
        return;
    }
    if (selected.empty()) return;
    const SanitizedFolder key = as_sanitized_folder_name(selected, false);
    auto cached = state.info_cache.find(to_string(key));
    // The summary is read on the first frame an entry is selected; later frames find it under the
    // same key. A change made elsewhere shows up only once that entry has been dropped or updated.
    if (cached == state.info_cache.end()) {
        cached = state.info_cache.emplace(to_string(key), get_schematic_info(key)).first;
    }
    // Edited in place: the cache keeps what the details stored.
    SchematicInfo& info = cached->second;
    // A schematic has a last edit and no schematic count. Everything else is drawn as a folder,
    // including an entry whose last edit is empty.
    if (!info.last_edit.empty() && info.schematic_count.empty()) {
        build_schematic(model_ctx, presenter_ctx, state, key, info, margin, width, scale);
    } else {
        build_folder(key, info, margin, width, scale);
    }
}

}  // namespace

ImVec2 preview_size(uint32_t width, uint32_t height) {
    // An empty picture gets no size, which also keeps the divisions below from dividing by zero.
    if (width == 0 || height == 0) return {0.0f, 0.0f};
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    // Pictures narrower than 2.8 : 1 keep the full height: 200 by 100 becomes 250 by 125. Wider
    // ones are limited by width: 400 by 100 becomes 350 by 87.5. At exactly 2.8 : 1 both formulas
    // give 350 by 125.
    if (h > w || PREVIEW_MAX_ASPECT * h > w) return {PREVIEW_SIDE * w / h, PREVIEW_SIDE};
    const float wide = PREVIEW_MAX_ASPECT * PREVIEW_SIDE;
    return {wide, wide * h / w};
}

// Sandbox offers export in any case and sharing only with a token; foundry offers sharing alone,
// and only with a token; other levels offer neither.
DetailButtons detail_buttons(std::string_view level_id, bool has_server_token) {
    const bool sandbox = level_id == "sandbox";
    if (!sandbox && !(level_id == "foundry" && has_server_token)) return {};
    return {.share = has_server_token, .export_circuit = sandbox};
}

std::string share_label(int64_t upload_progress) {
    // A negative progress means no upload: -1 gives the plain label, 0 already gives "0%", and 120
    // is capped to "100%".
    if (upload_progress < 0) return translate(TEXT_SHARE);
    return std::to_string(std::min<int64_t>(upload_progress, 100)) + "%";
}

void build_item_description(ModelContext& model_ctx, PresenterContext& presenter_ctx, SchematicFileBrowser& state,
                            ImVec2 display_size, double scale) {
    igBeginChild_Str("##FileDescription", {0.4f * igGetWindowWidth(), 0.0f}, ImGuiChildFlags_None, 0);
    ScopeExit end_child{[] { igEndChild(); }};
    const double width = igGetContentRegionAvail().x;
    const double margin = DETAILS_MARGIN * scale;
    build_details(model_ctx, presenter_ctx, state, margin, width, scale);
    // The dialogs are run whatever is selected, and inside this child, because ImGui finds a popup
    // by an id that depends on the window it was opened from.
    build_hub_share_popup(model_ctx, presenter_ctx, state, display_size, scale);
    build_verilog_export_popup(model_ctx, state, display_size, scale);
}

}  // namespace korvella::schematic_browser
