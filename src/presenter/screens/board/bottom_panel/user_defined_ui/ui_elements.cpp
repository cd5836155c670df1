/*
 * Draws a panel made of user-written elements and, on solution pages, the header that turns, adds
 * and deletes pages. The header runs first and its page choice is returned to the caller; the
 * elements then share one frame description with form, folder, size and scale. Each element is
 * sent to the builder for its kind inside its own id scope. Changes to the pages go through the
 * level's files, and an open source editor is refilled to match.
 */
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_elements.hpp"

#include <string>

#include "model/board/board_files.hpp"
#include "model/campaigns/level_ui.hpp"
#include "model/core/errors.hpp"
#include "model/core/model_state.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/flows/levels/level_ui_files.hpp"
#include "presenter/gui/markup/bbcode_parser.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"
#include "presenter/screens/board/bottom_panel/common.hpp"
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_disassembly_texts.hpp"
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_source_editor.hpp"
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_tables.hpp"

namespace korvella {

namespace {

// On the solution page a page added before it becomes the last hint page.
int64_t add_page_before(int64_t page) {
    // A negative page is the solution. With three hint pages the new one gets index 3 there, while
    // on hint page 1 it gets index 1. The index is returned so that the player is taken to the new
    // page.
    const int64_t index = page < 0 ? loaded_hint_page_count() : page;
    add_hint_ui(index, loaded_level);
    return index;
}

// Deleting the solution page turns to the last hint page; a deleted hint page's number now names the next one.
std::optional<int64_t> delete_page(int64_t page) {
    // Counted before the deletion. When the solution page is deleted with three hints present, the
    // result is 2; with no hints there is nowhere to turn and the result is empty.
    const int64_t hints = loaded_hint_page_count();
    del_hint_ui(page, loaded_level);
    if (page < 0 && hints > 0) return hints - 1;
    return std::nullopt;
}

// Returns the page to turn to, or nothing to stay. Buttons are handled in order and a later choice
// overwrites an earlier one. Page changes are tracked apart from the result, because adding a page
// after this one or deleting a hint page alters the files without turning the page.
std::optional<int64_t> build_page_header(const PageNavigation& navigation, LevelUiSourceEditor& editor, double H,
                                         double s) {
    std::optional<int64_t> result{};
    if (navigation.previous && build_prev_button(s, H)) result = navigation.previous;
    if (navigation.next && build_next_button(s, H)) result = navigation.next;
    bool pages_changed = false;
    if (dev_mode) {
        if (build_add_prev_button(s, H)) {
            result = add_page_before(navigation.page);
            pages_changed = true;
        }
        // After the solution page there is no page to add.
        if (navigation.page >= 0 && build_add_next_button(s, H)) {
            // The player stays on the current page, whose number does not change, so no result is
            // set.
            add_hint_ui(navigation.page + 1, loaded_level);
            pages_changed = true;
        }
        if (build_del_this_button(s, H)) {
            if (const std::optional<int64_t> next = delete_page(navigation.page)) result = next;
            pages_changed = true;
        }
    }
    // Also refills when only the files changed: after a hint page is deleted, the same number
    // names different content, and the editor would otherwise keep the deleted page's text.
    if (is_ui_source_editor_open(editor) && (result || pages_changed)) {
        fill_ui_source_editor(editor, result.value_or(navigation.page));
    }
    return result;
}

// Every known kind returns from inside the switch, so the fault below is reached only by a value
// outside these cases. A new kind needs its own case here.
void build_ui_element(const UiFrame& frame, const IsaSpec& spec, const UiElement& element) {
    switch (element.kind) {
    case ui_text: return build_ui_text(frame, element.text);
    case ui_disassembly_text: return build_ui_disassembly_text(frame, spec, element.disassembly_text);
    case ui_disassembly_text_address:
        return build_ui_disassembly_text_address(frame, spec, element.disassembly_text_address);
    case ui_disassembly_text_description:
        return build_ui_disassembly_text_description(frame, spec, element.disassembly_text_description);
    case ui_image: return build_ui_image(frame, element.image);
    case ui_table: return build_ui_table(frame, element.table);
    case ui_disassembly_table: return build_ui_disassembly_table(frame, spec, element.disassembly_table);
    }
    internal_fault("unknown UI element kind");
}

}  // namespace

// A loaded level that the campaign does not contain counts as having no hint pages, which spares
// callers a lookup of their own.
int64_t loaded_hint_page_count() {
    const auto level = campaign.levels.find(loaded_level);
    return level == campaign.levels.end() ? 0 : int64_t(level->second.hint_uis.size());
}

// The editor's source path wins when set; otherwise the folder is built from campaign and level
// name and ends in a slash.
std::string ui_folder(const LevelUiSourceEditor& editor) {
    return editor.source_path.empty() ? campaign_name + "/" + loaded_level + "/" : editor.source_path;
}

std::optional<int64_t> build_ui(UiPanelForm form, const ModelContext& model_ctx, const PageNavigation& navigation,
                                const std::vector<UiElement>& elements, LevelUiSourceEditor& editor, double H, ImVec2 D,
                                double s) {
    std::optional<int64_t> result{};
    // In any other form the navigation is ignored and the result stays empty.
    if (form == UiPanelForm::solution_pages) result = build_page_header(navigation, editor, H, s);
    const UiFrame frame{form, ui_folder(editor), H, D, s};
    const IsaSpec& spec = model_ctx.last_spec_result.spec;
    for (size_t i = 0; i < elements.size(); ++i) {
        // Hidden elements are skipped, yet the id is the index in the full list, so hiding one
        // does not change the ids of those after it.
        if (sim_ui_get_bool(form, elements[i].hidden)) continue;
        // Builders reuse fixed child names such as "##Text0", and without this scope two text
        // elements would share one window.
        igPushID_Int(int32_t(i));
        build_ui_element(frame, spec, elements[i]);
        igPopID();
    }
    return result;
}

// Measures the text first, then places a box of fixed width and measured height so that its anchor
// point falls on the element's position. The text is centred unless its own tags say otherwise.
void build_ui_text(const UiFrame& frame, const UiText& text) {
    const ImVec2 p = sim_ui_get_pos(frame.form, text.position, frame.panel_height, frame.display, frame.scale);
    const bool bold = sim_ui_get_font(frame.form, text.font) == font_bold;
    const double size = sim_ui_get_font_size(frame.form, text.size) * frame.scale;
    const uint32_t color = sim_ui_get_uint(frame.form, text.color);
    std::string source = "[center]" + sim_ui_get_string(frame.form, text.text) + "[/center]";
    if (bold) source = ui_bold(source);
    // Tokenized once: measuring and drawing share the tokens.
    const MarkupText markup = to_markup_text(collect_bbcode_tokens(source, frame.folder));
    const MarkupSize measured =
        get_markup_size_inline(UI_TEXT_BOX_WIDTH, markup, size, ui_markup_style(UI_MEASURE_COLOR));
    // Across, the anchor comes from the measured text's alignment, not from a field of the
    // element; down, it is the element's own.
    const ImVec2 anchor{float(measured.last_alignment), float(sim_ui_get_anchor(frame.form, text.v_align))};
    const ImVec2 box{float(UI_TEXT_BOX_WIDTH), measured.size.y};
    // With a vertical anchor of 0.5 and a height of 40, the box starts 20 above the position.
    igSetCursorPos(p - anchor * box);
    igBeginChild_Str("##Text0", box, ImGuiChildFlags_None, UI_TEXT_WINDOW_FLAGS);
    build_markup_inline(markup, size, ui_markup_style(color), igGetWindowWidth());
    igEndChild();
}

void build_ui_image(const UiFrame& frame, const UiImage& image) {
    const std::string path = ui_image_path(campaign_name, loaded_level, sim_ui_get_string(frame.form, image.file));
    // A missing file or a texture that cannot be made draws nothing and raises no error, so the
    // rest of the panel still appears.
    if (!is_file_at(path)) return;
    const std::optional<Texture> texture = create_texture_unsafe(path, IMAGE_FILTER_MODE, WRAP_CLAMP_TO_BORDER);
    if (!texture) return;
    // One image pixel is one unit before scaling: 200 by 100 at a scale of 1.5 gives 300 by 150.
    // Anchors of 0.5 then move the corner by 150 and 75.
    const ImVec2 size = ImVec2{float(texture->raw_size[0]), float(texture->raw_size[1])} * float(frame.scale);
    const ImVec2 p = sim_ui_get_pos(frame.form, image.position, frame.panel_height, frame.display, frame.scale);
    const ImVec2 anchor{float(sim_ui_get_anchor(frame.form, image.h_align)),
                        float(sim_ui_get_anchor(frame.form, image.v_align))};
    igSetCursorPos(p - anchor * size);
    // The whole texture is shown; the white tint leaves its colours as they are and the border is
    // transparent.
    igImage(texture->id, size, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f});
}

}  // namespace korvella
