/*
 * Draws the hub's list column and turns clicks on its cards into changes of the shared hub state.
 * Cards are drawn from indices into the full item list, and one active index, one pending question
 * and one download progress serve the whole list, passed by reference from card to card. What a
 * card's buttons say is worked out from these once, before the card is drawn, so a click shows in
 * its labels a frame later. Deleting and filtering by uploader change the list itself, so a card
 * merely reports them, and they are carried out after the loop over the cards.
 */
#include "presenter/screens/main_menu/hub/description.hpp"

#include <algorithm>

#include "model/store/display_format.hpp"
#include "model/store/progress_store.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/markup/markup.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"
#include "presenter/screens/main_menu/common.hpp"
#include "presenter/screens/main_menu/services.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella {

namespace {

constexpr const char* HUB_CLOSE_GLYPH = "\xEE\xA0\xA3";      // U+E823
constexpr const char* HUB_VOTE_DOWN_GLYPH = "\xEE\xA4\xAE";  // U+E92E
constexpr const char* HUB_VOTE_UP_GLYPH = "\xEE\xA4\xB1";    // U+E931
constexpr int32_t HUB_CARD_CHILD_FLAGS = ImGuiChildFlags_AlwaysUseWindowPadding | ImGuiChildFlags_AutoResizeY;
constexpr int32_t HUB_CARD_WINDOW_FLAGS = ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;

// The bottom right corner of the free region, in the window's own coordinates.
ImVec2 hub_region_corner() { return igGetContentRegionAvail() + igGetCursorPos() - ImVec2{0.0f, igGetScrollY()}; }

// The bytes hold a zero-terminated path. Without a zero the search ends at the end of the data,
// and the whole array is taken.
std::string hub_picture_path(const ListItem& item) {
    const auto end = std::ranges::find(item.image_data, uint8_t{0});
    return std::string(item.image_data.begin(), end);
}

// A picture that cannot be loaded shows the category's default; nothing when that fails too.
std::optional<Texture> hub_item_texture(const ListItem& item) {
    const std::string path = hub_picture_path(item);
    if (!path.empty()) {
        if (std::optional<Texture> texture = create_texture_unsafe(path, IMAGE_FILTER_MODE, WRAP_CLAMP_TO_EDGE)) {
            return texture;
        }
    }
    return create_texture(
        item.category == hc_arch ? "file_explorer/architecture_preview.png" : "file_explorer/component.png",
        IMAGE_FILTER_MODE, WRAP_CLAMP_TO_EDGE);
}

void build_hub_item_picture(const ListItem& item, float s) {
    const std::optional<Texture> texture = hub_item_texture(item);
    // A zero side would leave nothing to draw, and two zero sides would make the scale below
    // divide by zero.
    if (!texture || texture->raw_size[0] == 0 || texture->raw_size[1] == 0) return;
    const ImVec2 pixels{static_cast<float>(texture->raw_size[0]), static_cast<float>(texture->raw_size[1])};
    // The longer side is fitted to the box and the other keeps its proportion, enlarging small
    // pictures too. At scale 1, 320 by 200 is drawn as 160 by 100 and then placed 30 down to
    // centre it.
    const ImVec2 drawn = pixels * (HUB_PICTURE_BOX * s / std::max(pixels.x, pixels.y));
    igSetCursorPos((ImVec2{HUB_PICTURE_BOX, HUB_PICTURE_BOX} * s - drawn) / 2.0f);
    igImage(texture->id, drawn, {0.0f, 0.0f}, {1.0f, 1.0f}, WHITE_TINT, NO_BORDER);
}

void build_hub_item_name(const ListItem& item, ImVec2& p, double scale) {
    igPushFont(font_bold);
    push_font_scale(1.2, scale);
    igSetCursorPos(p);
    igText(igSanitizeText(shorten_hub_name(item.name)).c_str());
    // The caller's position moves down one line, measured while the name's font is still pushed,
    // so the description starts right below the name.
    p.y += igGetTextLineHeightWithSpacing();
    igPopFontScale();
    igPopFont();
}

// Player-written text: links are inert and only images the tokenizer marks safe are drawn.
void build_hub_item_body(const std::string& body, bool is_warning, ImVec2 p, float width, double scale) {
    if (body.empty()) return;
    const float s = static_cast<float>(scale);
    igSetCursorPos(p);
    MarkupStyle style{};
    style.margin = {5.0f * s, 0.0f};
    style.origin_x = p.x;
    style.ignore_links = true;
    style.safe_images_only = true;
    // Descriptions are cut to three lines to fit the card; the long-path warning has to be
    // readable in full before the player agrees to it.
    if (!is_warning) style.max_lines = 3;
    build_markup(to_markup_text(body), scale, style, 0.6 * width);
}

bool build_hub_vote_arrow(const char* id, const char* glyph, float x, bool voted, ImVec4 color) {
    igSetCursorPos({x, 0.0f});
    const bool clicked = igInvisibleButton(id, {igCalcTextSize(glyph).x, igGetTextLineHeight()});
    const bool lit = voted || igIsItemHovered();
    // The invisible button moved the cursor on, so it is set back to draw the glyph on top of the
    // click area.
    igSetCursorPos({x, 0.0f});
    igTextColored(lit ? color : HUB_VOTE_IDLE, "%s", glyph);
    return clicked;
}

// Answers the left edge of the up arrow.
float build_hub_votes(ListItem& item, float width, double scale) {
    const float s = static_cast<float>(scale);
    igPushFont(font_icon);
    push_font_scale(1.3, scale);
    // Laid out from the right edge leftwards. With scale 1, width 600 and glyphs 20 wide, the down
    // arrow starts at 570 and the up arrow at 545, and the count is centred at 567.5, in the
    // middle of the 5 wide gap between them.
    float x = width - (10.0f * s + igCalcTextSize(HUB_VOTE_DOWN_GLYPH).x);
    if (build_hub_vote_arrow("##DownVote", HUB_VOTE_DOWN_GLYPH, x, item.vote_cast == -1, HUB_VOTE_DOWN)) {
        // The cast changes the item before the vote is sent, so the count drawn further down
        // already includes this click, without waiting for an answer.
        main_menu_services().hub_vote(item.id, cast_hub_vote(item, false));
    }
    const float centre = x - 2.5f * s;
    x -= 5.0f * s + igCalcTextSize(HUB_VOTE_UP_GLYPH).x;
    if (build_hub_vote_arrow("##Upvote", HUB_VOTE_UP_GLYPH, x, item.vote_cast == 1, HUB_VOTE_UP)) {
        main_menu_services().hub_vote(item.id, cast_hub_vote(item, true));
    }
    igPopFontScale();
    igPopFont();
    igPushFont(font_regular);
    push_font_scale(1.4, scale);
    const std::string count = std::to_string(item.votes);
    // The longer measuring text sets only the start position; the text drawn is the plain count.
    igSetCursorPos({centre - igCalcTextSize(hub_vote_measure_text(item.votes).c_str()).x * 0.5f, 30.0f * s});
    igTextColored(HUB_VOTE_IDLE, "%s", count.c_str());
    igPopFontScale();
    igPopFont();
    return x;
}

bool build_hub_uploader(const ListItem& item, float x, double scale) {
    const float s = static_cast<float>(scale);
    igPushFont(font_regular);
    push_font_scale(0.9, scale);
    ImVec2 q{x - 200.0f * s, 0.0f};
    igSetCursorPos(q);
    igTextUnformatted(translate(TEXT_HUB_BY).c_str());
    igSameLine();
    const bool clicked = igTextLink(item.username.c_str());
    q.y += igGetTextLineHeightWithSpacing();
    igSetCursorPos(q);
    igTextUnformatted(translate(TEXT_HUB_SIZE).c_str());
    igSameLine();
    const std::string size = byte_size(item.size, get_progress_string(setting_language));
    // The limit itself still counts as normal: 1048576 bytes is white, one byte more is red.
    igTextColored(item.size <= HUB_LARGE_SIZE ? HUB_SIZE_NORMAL : HUB_SIZE_LARGE, "%s", size.c_str());
    igPopFontScale();
    igPopFont();
    return clicked;
}

void push_hub_button_style(ImVec4 normal, ImVec4 hovered, ImVec4 pressed, double scale) {
    const float s = static_cast<float>(scale);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {10.0f * s, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 5.0f * s);
    igPushStyleColor_Vec4(ImGuiCol_Button, normal);
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, hovered);
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, pressed);
    igPushFont(font_regular);
    push_font_scale(1.05, scale);
}

// Undoes exactly what the push did: one font scale, one font, three colours and two style
// variables. A push added there needs its count raised here, or the style leaks into whatever is
// drawn next.
void pop_hub_button_style() {
    igPopFontScale();
    igPopFont();
    igPopStyleColor(3);
    igPopStyleVar(2);
}

// Deleting takes two clicks. The first makes this card the active one with a pending confirmation;
// from the next frame the question stands to the left of the button, whose label is then the
// confirming one, and a click on that sends the deletion.
HubItemResult build_hub_delete_button(const ListItem& item, int64_t index, const HubItemButtons& buttons, ImVec2 centre,
                                      int64_t& active_index, HubPending& pending, double scale) {
    HubItemResult result = hir_none;
    push_hub_button_style(COLOR_BUTTON_NEGATIVE_NORMAL, COLOR_BUTTON_NEGATIVE_HOVERED, COLOR_BUTTON_NEGATIVE_ACTIVE,
                          scale);
    const float label_width = igCalcTextSize(buttons.delete_label.c_str()).x;
    if (buttons.shows_confirmation) {
        const std::string question = translate(TEXT_HUB_ARE_YOU_SURE);
        const float x = centre.x + 80.0f * static_cast<float>(scale) - igCalcTextSize(question.c_str()).x - label_width;
        igSetCursorPos({x, centre.y});
        igTextUnformatted(question.c_str());
        igSameLine();
        if (igButton(buttons.delete_label.c_str())) {
            // The active index is released before the item goes, since indices shift when the list
            // shortens and a kept one could point at a different card.
            active_index = -1;
            pending = hp_none;
            main_menu_services().hub_delete(item.id);
            result = hir_deleted;
        }
    } else {
        igSetCursorPos({centre.x - label_width / 2.0f, centre.y});
        if (igButton(buttons.delete_label.c_str())) {
            active_index = index;
            pending = hp_delete_confirmation;
        }
    }
    pop_hub_button_style();
    return result;
}

HubItemResult build_hub_item_buttons(const ListItem& item, int64_t index, const HubItemButtons& buttons, float width,
                                     int64_t& active_index, int64_t& download_progress, HubPending& pending,
                                     double scale) {
    const float s = static_cast<float>(scale);
    HubItemResult result = hir_none;
    push_hub_button_style(HUB_LOAD_COLOR, HUB_LOAD_COLOR * 1.1f, HUB_LOAD_COLOR * 1.2f, scale);
    const float centre_x = width - 120.0f * s;
    // Two buttons sit at 70 and 115, a single one at 95, so that either arrangement is centred
    // around roughly the same height.
    const float top = (item.can_delete ? 70.0f : 95.0f) * s;
    // The same snapshot flag decides the begin and the end. The Load click in between changes the
    // shared state, so asking that state again at the end could leave the pair unbalanced.
    if (buttons.disabled) igBeginDisabled(true);
    igSetCursorPos({centre_x - igCalcTextSize(buttons.load_label.c_str()).x / 2.0f, top});
    if (igButton(buttons.load_label.c_str())) press_hub_load(item, index, active_index, download_progress, pending);
    if (item.can_delete) {
        result =
            build_hub_delete_button(item, index, buttons, {centre_x, top + 45.0f * s}, active_index, pending, scale);
    }
    if (buttons.disabled) igEndDisabled();
    pop_hub_button_style();
    return result;
}

}  // namespace

void build_hub_list_column(PresenterContext& presenter_ctx, double scale) {
    const float s = static_cast<float>(scale);
    HubState& hub = presenter_ctx.hub;
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 10.0f * s);
    igPushStyleVar_Float(ImGuiStyleVar_ScrollbarRounding, 0.0f);
    igBeginChild("##Description", igGetContentRegionAvail(), ImGuiChildFlags_AlwaysUseWindowPadding, 0);
    // No list yet means the answer is still awaited, whereas a list with nothing shown means it
    // failed or nothing matches. The search field and close button are drawn in each of these
    // states, so the player can change the search or leave.
    if (!hub.hub_items) {
        build_hub_loading_text(translate(TEXT_HUB_DOWNLOADING_LIST), scale);
    } else if (!hub.hub_shown.empty()) {
        // A click on an uploader becomes a filter on that user. It is applied here, once the loop
        // over the shown indices has ended, so refiltering cannot disturb that loop.
        if (const std::optional<uint32_t> user = build_hub_list(hub, scale)) {
            hub.hub_order = ho_uploads;
            hub.hub_user_filter = *user;
            hub_filter(hub);
        }
    } else {
        build_hub_loading_text(translate(hub.hub_list_failed ? TEXT_HUB_UNREACHABLE : TEXT_HUB_NO_SCHEMATICS), scale);
    }
    if (build_hub_search_bar(hub.hub_search, scale)) hub_filter(hub);
    build_hub_close_button(presenter_ctx, scale);
    // Dear ImGui needs the end call whatever the begin call returned, so neither result is tested
    // in this column.
    igEndChild();
    igPopStyleVar(3);
}

void build_hub_loading_text(const std::string& text, double scale) {
    igPushFont(font_bold);
    push_font_scale(2.0, scale);
    const float width = igCalcTextSize(text.c_str()).x;
    // The text is measured after the font and scale are pushed; measuring earlier would centre it
    // for the wrong size.
    igSetCursorPos({(igGetWindowWidth() - width) / 2.0f, (igGetWindowHeight() - igGetTextLineHeight()) / 2.0f});
    igTextWrapped("%s", text.c_str());
    igPopFontScale();
    igPopFont();
}

std::optional<uint32_t> build_hub_list(HubState& hub, double scale) {
    const float s = static_cast<float>(scale);
    const ImVec2 available = igGetContentRegionAvail();
    igSetCursorPos(ImVec2{10.0f, 50.0f} * s);
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 0.0f);
    // At scale 1 the list starts 50 down, clear of the close button, and is 110 shorter than the
    // column. That leaves 60 below it, where the search field starts 50 above the bottom edge.
    igBeginChild("##List", available - ImVec2{20.0f, 110.0f} * s, ImGuiChildFlags_None, 0);
    std::optional<int64_t> deleted;
    std::optional<uint32_t> uploader;
    std::vector<ListItem>& items = *hub.hub_items;
    // The shared state goes by reference, so a click on one card is already seen by the cards
    // drawn after it in the same frame. At most one deletion and one uploader are kept for after
    // the loop.
    for (int64_t index : hub.hub_shown) {
        ListItem& item = items[static_cast<size_t>(index)];
        const HubItemResult result =
            build_hub_item(item, index, hub.hub_active_index, hub.hub_download_progress, hub.hub_pending, scale);
        if (result == hir_deleted) deleted = index;
        // The user id is copied out rather than the item referenced, so it stays valid when a card
        // is removed below.
        if (result == hir_uploader) uploader = item.user_id;
    }
    // Only now: an index taken from hub_shown this frame must not point past the shortened list.
    if (deleted) remove_hub_item(hub, *deleted);
    igEndChild();
    igPopStyleVar();
    return uploader;
}

bool build_hub_search_bar(std::vector<char>& search, double scale) {
    const float s = static_cast<float>(scale);
    // The input field edits this memory in place as a zero-terminated string, so the size is fixed
    // and the last byte forced to zero. Shrinking a longer buffer could otherwise cut off its
    // terminator.
    if (search.size() != HUB_SEARCH_BYTES) search.resize(HUB_SEARCH_BYTES, '\0');
    search.back() = '\0';
    igSetCursorPosX(10.0f * s);
    igSetCursorPosY(hub_region_corner().y - 50.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {10.0f * s, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 10.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {10.0f * s, 0.0f});
    igPushStyleColor_Vec4(ImGuiCol_FrameBg, COLOR_TAB_UNSELECTED);
    igPushStyleColor_Vec4(ImGuiCol_FrameBgHovered, COLOR_TAB_HOVERED);
    igPushStyleColor_Vec4(ImGuiCol_FrameBgActive, COLOR_TAB_UNSELECTED);
    igPushFont(font_regular);
    push_font_scale(1.4, scale);
    const bool changed =
        igInputTextEx("##Search", translate(TEXT_HUB_SEARCH).c_str(), search.data(),
                      static_cast<int32_t>(search.size()), {igGetContentRegionAvail().x - 20.0f * s, 0.0f}, 0);
    igPopFontScale();
    igPopFont();
    igPopStyleColor(3);
    igPopStyleVar(3);
    return changed;
}

void build_hub_close_button(PresenterContext& presenter_ctx, double scale) {
    const float s = static_cast<float>(scale);
    const float side = 30.0f * s;
    // Cursor positions move with the scrolled content, so the scroll offset is added to hold the
    // button 10 units below the visible top edge.
    igSetCursorPos({hub_region_corner().x - side - 10.0f * s, igGetScrollY() + 10.0f * s});
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 10.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    igPushStyleVar_Vec2(ImGuiStyleVar_ButtonTextAlign, {0.5f, 0.5f});
    igPushStyleColor_Vec4(ImGuiCol_Button, COLOR_BUTTON_NORMAL);
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, COLOR_BUTTON_HOVERED);
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, COLOR_BUTTON_PRESSED);
    igPushFont(font_icon);
    push_font_scale(0.9, scale);
    if (igButton(HUB_CLOSE_GLYPH, {side, side})) {
        // Only the page value changes; the rest of this frame still runs, so the pushes above are
        // popped as usual.
        presenter_ctx.main_menu_page = MAIN_MENU_HOME_PAGE;
        main_menu_services().play_sound(snd_button);
    }
    igPopFontScale();
    igPopFont();
    igPopStyleColor(3);
    igPopStyleVar(3);
}

HubItemResult build_hub_item(ListItem& item, int64_t index, int64_t& active_index, int64_t& download_progress,
                             HubPending& pending, double scale) {
    const float s = static_cast<float>(scale);
    // Taken once so that the whole card is drawn from one consistent state, even when its own Load
    // or Delete click changes the shared values halfway.
    const HubItemButtons buttons = find_hub_item_buttons(index, active_index, download_progress, pending);
    // Cards use the same widget names, so the index keeps their ids apart. It is the index in the
    // full list, so a card keeps its id when filtering moves it.
    igPushID_Int(static_cast<int32_t>(index));
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 10.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {5.0f * s, 10.0f * s});
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, HUB_CARD_COLOR);
    const float width = igGetContentRegionAvail().x - 10.0f * s;
    igBeginChild("##Item", {width, HUB_CARD_HEIGHT * s}, HUB_CARD_CHILD_FLAGS, HUB_CARD_WINDOW_FLAGS);
    build_hub_item_picture(item, s);
    ImVec2 p{HUB_TEXT_LEFT * s, 0.0f};
    // The warning takes the place of both name and description, starting at the card's top because
    // the position was not moved down.
    if (!buttons.shows_warning) build_hub_item_name(item, p, scale);
    const std::string body = buttons.shows_warning ? translate(TEXT_HUB_LONG_PATH_WARNING) : item.description;
    build_hub_item_body(body, buttons.shows_warning, p, width, scale);
    const float votes_left = build_hub_votes(item, width, scale);
    HubItemResult result = build_hub_uploader(item, votes_left, scale) ? hir_uploader : hir_none;
    const HubItemResult pressed =
        build_hub_item_buttons(item, index, buttons, width, active_index, download_progress, pending, scale);
    // A deletion outranks a click on the uploader link, as a card answers with a single result.
    if (pressed != hir_none) result = pressed;
    igEndChild();
    igPopStyleColor();
    igPopStyleVar(3);
    igPopID();
    return result;
}

std::string shorten_hub_name(std::string_view name) {
    size_t bytes = 0;
    // Each round takes one UTF-8 code point: a first byte, then its continuation bytes, those of
    // the form 10xxxxxx. The cut therefore never splits a well-formed character, and an accented
    // letter of two bytes counts once.
    for (size_t points = 0; points < HUB_NAME_CODE_POINTS && bytes < name.size(); ++points) {
        ++bytes;
        while (bytes < name.size() && (static_cast<uint8_t>(name[bytes]) & 0xC0) == 0x80) ++bytes;
    }
    // A name of exactly 35 code points ends here and stays whole; with 36, the first 35 are kept
    // and the dots follow.
    if (bytes >= name.size()) return std::string(name);
    return std::string(name.substr(0, bytes)) + "...";
}

// An active index of -1 means no card is busy, and a negative progress that no download runs. If
// card 3 is active at progress 40, card 3 shows "40%" and card 5 keeps its plain labels; both are
// disabled.
HubItemButtons find_hub_item_buttons(int64_t index, int64_t active_index, int64_t download_progress,
                                     HubPending pending) {
    HubItemButtons buttons{translate(TEXT_HUB_LOAD), translate(TEXT_HUB_DELETE)};
    buttons.shows_warning = pending == hp_long_path_warning && active_index == index;
    buttons.shows_confirmation = pending == hp_delete_confirmation && active_index == index;
    if (active_index != -1 && active_index != index) {
        // Another card's delete confirmation leaves this one usable.
        buttons.disabled = pending != hp_delete_confirmation;
        return buttons;
    }
    // The active card, or any card while none is active, is locked just during a download. A
    // warning or confirmation has to stay clickable, since its own button answers it.
    buttons.disabled = download_progress >= 0;
    if (download_progress == 0) {
        buttons.load_label = translate(TEXT_HUB_LOADING);
    } else if (download_progress >= 1) {
        // Progress above 100 is shown as 100%.
        buttons.load_label = std::to_string(std::min<int64_t>(download_progress, 100)) + "%";
    } else {
        if (buttons.shows_warning) buttons.load_label = translate(TEXT_HUB_CONTINUE);
        if (buttons.shows_confirmation) buttons.delete_label = translate(TEXT_HUB_YES);
    }
    return buttons;
}

int8_t cast_hub_vote(ListItem& item, bool up) {
    const int8_t arrow = up ? 1 : -1;
    // Pressing the arrow already cast withdraws the vote; the other arrow replaces it.
    const int8_t vote = item.vote_cast == arrow ? 0 : arrow;
    // The difference is applied while the old vote is still stored, so this must come before the
    // next assignment. From 10 votes with an up vote, the down arrow gives 8, and the up arrow
    // again gives 9.
    item.votes += vote - item.vote_cast;
    item.vote_cast = vote;
    return vote;
}

std::string hub_vote_measure_text(int64_t votes) {
    // A count of -12 is measured as "-12-", which has the digits in its middle.
    std::string text = std::to_string(votes);
    if (text.starts_with('-')) text += "-";
    return text;
}

void press_hub_load(const ListItem& item, int64_t index, int64_t& active_index, int64_t& download_progress,
                    HubPending& pending) {
    // Read before the active index is overwritten; afterwards a warning raised on another card
    // would pass for one this card's player had already seen.
    const bool shows_warning = pending == hp_long_path_warning && active_index == index;
    active_index = index;
    if (shows_warning) {
        pending = hp_none;
        // If enabling fails, progress is left as it was, so a negative value stays negative and no
        // download is requested below.
        if (main_menu_services().enable_long_path()) download_progress = 0;
    } else if (main_menu_services().is_long_path_enabled()) {
        // Starting a load also drops a delete confirmation that was open, on this card or another.
        pending = hp_none;
        download_progress = 0;
    } else {
        pending = hp_long_path_warning;
    }
    // Progress 0 is the mark that a download may start. With long paths off and progress at -1,
    // the first press just raises the warning, and the second, once enabling succeeds, sets 0 and
    // sends the request.
    if (download_progress == 0) main_menu_services().hub_load(item.id);
}

}  // namespace korvella
