// The item description's two dialogs: sharing the selected schematic on the hub, and exporting the board's
// circuit as hardware description.
#include <filesystem>
#include <string>
#include <system_error>

#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/store/progress_store.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/player/profile_page.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/screens/board/popups/schematic_browser/browser_style.hpp"
#include "presenter/screens/board/popups/schematic_browser/item_description.hpp"
#include "presenter/screens/board/popups/schematic_browser/services.hpp"

namespace korvella::schematic_browser {

namespace {

const TranslatableText TEXT_NAME{3133723950941073542, "Name"};
const TranslatableText TEXT_DESCRIPTION_HINT{3133787138477300432, "BBCode, with [image] & [link] disabled"};
const TranslatableText TEXT_SHARE_AS_NEW{3133732598300339944, "<Share as new schematic>"};
const TranslatableText TEXT_AGREE{3133787579936985765, "Agree to use [link=`CC0`]CC0[/link] license"};
const TranslatableText TEXT_PATH{3133784344684205464, "Path"};
const TranslatableText TEXT_SELECT{3133774184088067843, "Select"};
const TranslatableText TEXT_USE_WOR{3133738755675398147, "Use WOR"};

constexpr uint32_t LIST_HOVERED = 0x505050FF;
constexpr uint32_t LIST_ACTIVE = 0x606060FF;
constexpr uint32_t EXPORT_ERROR = 0xFF5555FF;
constexpr float CONTROL_COLUMN = 200.0f;
constexpr double AGREEMENT_LINE_SPACING = 20.0;

void play_dialog_sound(Sound sound) { schematic_browser_services.play_sound(sound); }

// The frame both dialogs share: rounded, padded, the dialog colour and the regular font, centred on the
// display at a fraction of its width, its height fitted to the content. The content runs while it is open.
template <typename Content>
void build_dialog(const char* id, ImVec2 display_size, float width_fraction, double scale, Content&& content) {
    // These styles are pushed before the window begins, because it takes its rounding, padding and
    // background from them then. Their guards come before the early return, so a closed dialog
    // leaves the style stacks balanced.
    const auto s = static_cast<float>(scale);
    igPushStyleVar_Float(ImGuiStyleVar_WindowRounding, DIALOG_ROUNDING * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, ImVec2{DIALOG_PADDING, DIALOG_PADDING} * s);
    igPushStyleColor_Vec4(ImGuiCol_PopupBg, igColor(DIALOG_BACKGROUND));
    auto pop_vars = popping_style_vars(2);
    auto pop_colors = popping_style_colors(1);
    // The pivot {0.5, 0.5} puts the window's centre, not its corner, on the middle of the display:
    // 960, 540 on a 1920 by 1080 one. A height of 0 fits the window to its content.
    igSetNextWindowPos(display_size * 0.5f, ImGuiCond_Always, {0.5f, 0.5f});
    igSetNextWindowSize({display_size.x * width_fraction, 0.0f}, ImGuiCond_Always);
    if (!igBeginPopupModal(id, nullptr, MODAL_WINDOW_FLAGS)) return;
    // EndPopup is due just when BeginPopupModal returned true, so this guard comes after the
    // return. Guards run in reverse order, so the inner styles are popped before the popup ends.
    ScopeExit end_popup{[] { igEndPopup(); }};
    // The font scale is the window's own: set inside the dialog, its fields' child windows follow it.
    auto font = scoped_font(font_regular, 1.0, scale);
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, ImVec2{DIALOG_ITEM_SPACING_X, DIALOG_ITEM_SPACING_Y} * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, ImVec2{10.0f, 0.0f} * s);
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 5.0f * s);
    igPushStyleColor_Vec4(ImGuiCol_FrameBg, igColor(FIELD_BACKGROUND));
    igPushStyleColor_Vec4(ImGuiCol_FrameBgHovered, igColor(FIELD_BACKGROUND_HOVERED));
    igPushStyleColor_Vec4(ImGuiCol_FrameBgActive, igColor(FIELD_BACKGROUND));
    auto pop_inner_vars = popping_style_vars(3);
    auto pop_inner_colors = popping_style_colors(3);
    content(igGetWindowWidth());
}

// At scale 1 a dialog 640 wide gets buttons of 640 / 4 - 25 = 135. build_answer_buttons centres
// them at 224 and 416, so they span 156.5 to 291.5 and 348.5 to 483.5, with 57 between them.
float dialog_button_width(float width, double scale) { return width / 4.0f - 25.0f * static_cast<float>(scale); }

std::string upload_label(const std::string& name) { return " " + name; }

// The player's own uploads of the category in the list as it is now, as indexes into it.
std::vector<size_t> own_uploads(const HubState& hub, HubCategory category) {
    // Empty while there is no list. An index that does not fit the list is dropped: with 5 items,
    // 4 stays, while -1 and 5 are left out. Callers can therefore index hub_items with the result
    // directly.
    std::vector<size_t> own{};
    if (!hub.hub_items) return own;
    for (int64_t index : hub.hub_own_items[category]) {
        if (index >= 0 && static_cast<size_t>(index) < hub.hub_items->size()) own.push_back(static_cast<size_t>(index));
    }
    return own;
}

void build_upload_list(PresenterContext& presenter_ctx, HubShareBuffers& buffers, float width, double scale) {
    const HubState& hub = presenter_ctx.hub;
    const std::vector<size_t> own = own_uploads(hub, share_category());
    if (own.empty()) return;
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 5.0f * static_cast<float>(scale));
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    // Three loops of three slots push nine colours, the count popped by the guard below. The two
    // must change together, or the colour stack is left unbalanced.
    for (ImGuiCol_ slot : {ImGuiCol_FrameBg, ImGuiCol_Button, ImGuiCol_Header}) {
        igPushStyleColor_Vec4(slot, igColor(FIELD_BACKGROUND));
    }
    for (ImGuiCol_ slot : {ImGuiCol_FrameBgHovered, ImGuiCol_ButtonHovered, ImGuiCol_HeaderHovered}) {
        igPushStyleColor_Vec4(slot, igColor(LIST_HOVERED));
    }
    for (ImGuiCol_ slot : {ImGuiCol_FrameBgActive, ImGuiCol_ButtonActive, ImGuiCol_HeaderActive}) {
        igPushStyleColor_Vec4(slot, igColor(LIST_ACTIVE));
    }
    auto pop_vars = popping_style_vars(3);
    auto pop_colors = popping_style_colors(9);
    auto font = scoped_font(font_regular, 0.9, scale);
    // The stored choice counts while it is still among the player's uploads; otherwise chosen is 0
    // and the share-as-new entry is shown. share makes the same check, so what is sent matches
    // what is shown.
    const uint32_t chosen = replaced_hub_id(hub, share_category(), buffers.chosen_hub_id);
    const std::string new_label = upload_label(translate(TEXT_SHARE_AS_NEW));
    std::string shown = new_label;
    for (size_t index : own) {
        if (chosen != 0 && (*hub.hub_items)[index].id == chosen) shown = upload_label((*hub.hub_items)[index].name);
    }
    igSetNextItemWidth(width);
    if (!igBeginCombo("##ExistingItems", shown.c_str(), 0)) return;
    ScopeExit end_combo{[] { igEndCombo(); }};
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {0.0f, 0.5f * static_cast<float>(scale)});
    auto pop_spacing = popping_style_vars(1);
    // -1 cannot clash with the indexes pushed as ids below, which start at 0. Uploads need those
    // ids because two of the same name would otherwise share one widget id.
    igPushID_Int(-1);
    if (igSelectable_Bool(new_label.c_str(), chosen == 0, 0, {})) buffers.chosen_hub_id = 0;
    igPopID();
    for (size_t index : own) {
        const ListItem& item = (*hub.hub_items)[index];
        igPushID_Int(static_cast<int32_t>(index));
        ScopeExit pop_id{[] { igPopID(); }};
        // Picking an upload overwrites the typed description and name with its own. Going back to
        // the share-as-new entry changes the id alone and leaves the texts as they are.
        if (igSelectable_Bool(upload_label(item.name).c_str(), chosen == item.id && chosen != 0, 0, {})) {
            buffers.chosen_hub_id = item.id;
            set_text(buffers.description, item.description);
            set_text(buffers.name, item.name);
        }
    }
}

void build_agreement(HubShareBuffers& buffers, float width, double scale) {
    const auto s = static_cast<float>(scale);
    const ImVec2 start = igGetCursorPos();
    const MarkupStyle style = agreement_style(start.x, scale);
    const MarkupText agreement = to_markup_text(translate(TEXT_AGREE));
    // Measured at a width of 1e6 so that the line does not wrap, to learn where the text ends.
    // Starting at 20 and 250 wide, it puts the checkbox at 20 + 250 + 10 = 280 at scale 1.
    const MarkupSize size = get_markup_size(1e6, agreement, scale, style);
    if (!build_markup(agreement, scale, style, width).empty()) open_licence_page();
    igSetCursorPos({start.x + size.size.x + 10.0f * s, start.y});
    // The tick is stored in the progress settings as soon as it changes, not when the dialog is
    // confirmed, so cancelling keeps it. The same flag enables the confirming button.
    if (igCheckbox("##License", &buffers.has_agreed_to_license)) {
        set_progress_bool(setting_hub_license_checkbox, buffers.has_agreed_to_license);
    }
}

// An empty description field uploads the model's description, which the field shows as part of its
// hint. The id is checked against the list again at the click: 0 goes out for a new schematic, the
// upload's own id for a replacement.
void share(PresenterContext& presenter_ctx, ModelContext& model_ctx, SchematicFileBrowser& state) {
    const HubShareBuffers& buffers = hub_share_buffers(state);
    const HubCategory category = share_category();
    std::string description = text_of(buffers.description);
    if (description.empty()) description = model_ctx.description;
    schematic_browser_services.hub_upload(replaced_hub_id(presenter_ctx.hub, category, buffers.chosen_hub_id),
                                          selected_path(state), text_of(buffers.name), description, category);
}

// A picked folder, or the folder of a picked file.
std::string picked_folder(const std::string& picked) {
    // The error_code overload reports failure instead of throwing: a path that cannot be examined
    // counts as no folder and is cut to its parent. The file /work/cpu.v gives /work, while an
    // existing folder /work/cpu comes back whole.
    std::error_code error{};
    if (std::filesystem::is_directory(picked, error)) return picked;
    return std::filesystem::path(picked).parent_path().string();
}

void build_export_path_row(VerilogExportBuffers& buffers, ImVec2 start, double scale) {
    const float column = start.x + CONTROL_COLUMN * static_cast<float>(scale);
    igSetCursorPos(start);
    igTextUnformatted(translate(TEXT_PATH).c_str());
    igSetCursorPos({column, start.y});
    if (igButton(translate(TEXT_SELECT).c_str(), {})) {
        // The picker writes into a copy, and the buffer is set just on a result of 0. Another
        // result leaves the earlier path as it was.
        TextBuffer<EXPORT_FOLDER_CAPACITY> picked = buffers.path;
        if (schematic_browser_services.pick_folder(picked.bytes, "") == 0) {
            set_text(buffers.path, picked_folder(text_of(picked)));
        }
    }
    igSetCursorPos({column, start.y + igGetTextLineHeightWithSpacing()});
    igPushTextWrapPos(0.0f);
    igTextUnformatted(text_of(buffers.path).c_str());
    igPopTextWrapPos();
}

void export_circuit(ModelContext& model_ctx, SchematicFileBrowser& state) {
    VerilogExportBuffers& buffers = verilog_export_buffers(state);
    const std::string path = text_of(buffers.path);
    // The schematic takes the name of the target folder. A failure comes back as text: it is
    // logged and kept in the buffers, and the dialog stays open to show it, with the input still
    // there for another try.
    const std::string error = schematic_browser_services.export_verilog(
        model_ctx, {.export_to = path, .schematic_name = export_name(path), .use_wor = buffers.use_wor});
    if (error.empty()) {
        log("Exported the schematic to " + path);
        state.verilog_export.reset();
        igCloseCurrentPopup();
    } else {
        log("Failed to export the schematic to " + path + ": " + error);
        buffers.error = error;
    }
    play_dialog_sound(snd_button);
}

}  // namespace

HubCategory share_category() { return loaded_level == "foundry" ? hc_comp : hc_arch; }

// Turns a remembered choice into one that holds for the present list. With own uploads 17 and 42,
// a choice of 42 stays 42, while 99 becomes 0, the id for sharing as new; so does any choice when
// there is no list.
uint32_t replaced_hub_id(const HubState& hub, HubCategory category, uint32_t chosen) {
    if (chosen == 0) return 0;
    for (size_t index : own_uploads(hub, category)) {
        if ((*hub.hub_items)[index].id == chosen) return chosen;
    }
    return 0;
}

MarkupStyle agreement_style(double origin_x, double scale) {
    MarkupStyle style{};
    style.origin_x = origin_x;
    style.line_spacing = AGREEMENT_LINE_SPACING * scale;
    return style;
}

void open_licence_page() {
    if (!schematic_browser_services.start_program({BROWSER_OPENER, CC0_DEED_URL})) {
        log(std::string("Failed to open the licence page: ") + BROWSER_OPENER + " could not be started");
    }
}

// Gives the last part of the path, ignoring trailing slashes: /work/cpu/ and cpu both give cpu.
// The size test keeps a lone slash, which then yields an empty name, as an empty path does.
std::string export_name(std::string_view folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    const size_t slash = folder.rfind('/');
    return std::string(slash == std::string_view::npos ? folder : folder.substr(slash + 1));
}

void build_hub_share_popup(ModelContext& model_ctx, PresenterContext& presenter_ctx, SchematicFileBrowser& state,
                           ImVec2 display_size, double scale) {
    HubShareBuffers& buffers = hub_share_buffers(state);
    build_dialog(HUB_SHARE_POPUP, display_size, 1.0f / 3.0f, scale, [&](float width) {
        const auto s = static_cast<float>(scale);
        const std::string name_label = translate(TEXT_NAME);
        igTextUnformatted(name_label.c_str());
        igSameLine(0.0f, -1.0f);
        // The rest of the row after the label: 640 - 40 - 50 = 550 for a dialog 640 wide and a
        // label of 40, at scale 1. The 50 is the window padding on both sides, 20 each, plus the
        // item spacing of 10.
        const float name_width = width - igCalcTextSize(name_label.c_str()).x - 50.0f * s;
        igInputTextEx("##Name", selected_path(state).c_str(), buffers.name.data(),
                      static_cast<int32_t>(buffers.name.capacity()), {name_width, 0.0f}, 0);
        igTextUnformatted(translate(TEXT_DESCRIPTION).c_str());
        const std::string hint = translate(TEXT_DESCRIPTION_HINT) + "\n" + model_ctx.description;
        igInputTextEx("##Description", hint.c_str(), buffers.description.data(),
                      static_cast<int32_t>(buffers.description.capacity()), {width - 40.0f * s, 300.0f * s},
                      ImGuiInputTextFlags_Multiline);
        build_upload_list(presenter_ctx, buffers, width, scale);
        build_agreement(buffers, width, scale);
        switch (build_answer_buttons(translate(TEXT_SHARE), translate(TEXT_CANCEL), buffers.has_agreed_to_license,
                                     width, dialog_button_width(width, scale))) {
        case DialogAnswer::none: return;
        case DialogAnswer::confirm: share(presenter_ctx, model_ctx, state); break;
        case DialogAnswer::cancel: break;
        }
        // share has to run before this, since it reads the buffers that are dropped here. The
        // dialog closes whatever became of the upload, as share reports nothing back.
        state.hub_share.reset();
        play_dialog_sound(snd_button);
        igCloseCurrentPopup();
    });
}

void build_verilog_export_popup(ModelContext& model_ctx, SchematicFileBrowser& state, ImVec2 display_size,
                                double scale) {
    VerilogExportBuffers& buffers = verilog_export_buffers(state);
    build_dialog(VERILOG_EXPORT_POPUP, display_size, 0.5f, scale, [&](float width) {
        const float column = CONTROL_COLUMN * static_cast<float>(scale);
        const ImVec2 start = igGetCursorPos();
        build_export_path_row(buffers, start, scale);
        // Read after the path row, because a long path wraps over several lines and pushes the
        // checkbox row down.
        const float y = igGetCursorPosY();
        igSetCursorPos({start.x, y});
        igTextUnformatted(translate(TEXT_USE_WOR).c_str());
        igSetCursorPos({start.x + column, y});
        if (igCheckbox("##UseWor", &buffers.use_wor)) set_progress_bool(setting_verilog_use_wor, buffers.use_wor);
        if (!buffers.error.empty()) {
            igPushStyleColor_Vec4(ImGuiCol_Text, igColor(EXPORT_ERROR));
            auto pop_color = popping_style_colors(1);
            igPushTextWrapPos(0.0f);
            igTextUnformatted(buffers.error.c_str());
            igPopTextWrapPos();
        }
        switch (build_answer_buttons(translate(TEXT_EXPORT), translate(TEXT_CANCEL), true, width,
                                     dialog_button_width(width, scale))) {
        case DialogAnswer::none: return;
        // export_circuit plays the sound itself and closes the dialog just on success, so nothing
        // is left to do here.
        case DialogAnswer::confirm: export_circuit(model_ctx, state); return;
        case DialogAnswer::cancel:
            state.verilog_export.reset();
            play_dialog_sound(snd_button);
            igCloseCurrentPopup();
            return;
        }
    });
}

}  // namespace korvella::schematic_browser
