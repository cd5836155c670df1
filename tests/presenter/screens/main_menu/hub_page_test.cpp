/*
 * Checks the schematic hub at three depths: the whole page drawn without a display and clicked,
 * the load button's steps on bare state, and small helpers for names, votes and button labels. The
 * page tests share the hub state in the presenter context. A test stores a list with receive,
 * draws frames with idle, and only then looks up windows, since cards and texts are found by
 * window name and colour in what was drawn. Clicks go to the positions found this way, and the
 * results are read from the hub state and from the recorded calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.hpp"
#include "presenter/screens/main_menu/hub/description.hpp"
#include "presenter/screens/main_menu/hub/page.hpp"

namespace korvella::test {
namespace {

using Indexes = std::vector<int64_t>;

// Values follow from the id: entry 2 belongs to "user2" with user id 102. The size of 2048 bytes
// stays far below the limit at which sizes turn red.
ListItem hub_entry(uint32_t id, const std::string& name, int64_t upload_time, bool can_delete = false) {
    ListItem item;
    item.id = id;
    item.name = name;
    item.username = "user" + std::to_string(id);
    item.user_id = 100 + id;
    item.upload_time = upload_time;
    item.can_delete = can_delete;
    item.size = 2048;
    return item;
}

// The windows below the hub panel whose name holds the label, top to bottom.
std::vector<ImGuiWindow*> hub_windows(const std::string& label) {
    std::vector<ImGuiWindow*> found{};
    for (ImGuiWindow* window : windows_named("Main menu/Hub_")) {
        // Dear ImGui names a child window by its parent's name, a slash, the label, an underscore
        // and an id. The slash and underscore around the label keep a longer label from matching.
        if (std::string(window->Name).find("/" + label + "_") != std::string::npos) found.push_back(window);
    }
    // Sorting by position makes index 0 the topmost card, whatever order the windows were created
    // in.
    std::sort(found.begin(), found.end(), [](ImGuiWindow* a, ImGuiWindow* b) { return a->Pos.y < b->Pos.y; });
    return found;
}

class HubPage : public MainMenuTest {
protected:
    void SetUp() override {
        MainMenuTest::SetUp();
        presenter_ctx.main_menu_page = MAIN_MENU_HUB_PAGE;
        // The tests open the page directly, without the home page's button that sizes the search
        // buffer, so the fixture has to do it.
        presenter_ctx.hub.hub_search.assign(HUB_SEARCH_BYTES, '\0');
    }

    HubState& hub() { return presenter_ctx.hub; }
    // Stores a list as if it had just arrived and shows it newest first, so the upload time given
    // to hub_entry decides the card order. A test that needs another order has to set it after
    // this call.
    void receive(std::vector<ListItem> items) {
        hub().hub_order = ho_newest;
        store_hub_items(hub(), std::move(items));
    }
    std::vector<std::string> shown_names() {
        std::vector<std::string> names;
        // hub_shown holds indexes into hub_items, not entries, so a list must have been received
        // before this is called.
        for (int64_t index : hub().hub_shown) names.push_back((*hub().hub_items)[static_cast<size_t>(index)].name);
        return names;
    }
    // The cards as drawn, top to bottom.
    std::vector<ImRect> cards() {
        std::vector<ImRect> rects;
        for (ImGuiWindow* window : hub_windows("##Item")) rects.push_back(window->Rect());
        return rects;
    }
    // A card's button: centred 120 from the card's right edge, its top at the given height.
    void click_card_button(size_t card, float top) {
        // at() throws when the card was not drawn. The extra 5 pixels put the click inside the
        // button's text and not on its upper edge.
        const ImRect rect = cards().at(card);
        click({rect.Max.x - 120.0f, rect.Min.y + top + 5.0f});
    }
    std::optional<Drawn> first_run(ImGuiWindow* window, ImVec4 color) {
        const std::vector<Drawn> runs = runs_in_color(window->Name, color);
        // No run in that colour is a valid answer: tests use it to show that a button or a warning
        // colour is absent.
        if (runs.empty()) return std::nullopt;
        return runs.front();
    }
};

TEST_F(HubPage, ThePanelTakesEightyByNinetyPercentAndTheFilterAFifth) {
    for (const ImVec2 screen : {ImVec2{1920.0f, 1080.0f}, ImVec2{3840.0f, 2160.0f}}) {
        start_headless_gui(screen);
        idle();
        const std::optional<ImRect> panel = child_rect("Hub");
        ASSERT_TRUE(panel);
        // A tenth is left at each side and a twentieth above and below, so the panel is centred.
        EXPECT_FLOAT_EQ(panel->Min.x, screen.x * 0.1f);
        EXPECT_FLOAT_EQ(panel->Min.y, screen.y * 0.05f);
        EXPECT_FLOAT_EQ(panel->GetWidth(), screen.x * 0.8f);
        EXPECT_FLOAT_EQ(panel->GetHeight(), screen.y * 0.9f);
        ASSERT_EQ(hub_windows("##Filter").size(), 1u);
        // The fifth is taken from the screen and not from the panel: 384 of 1920 pixels, a quarter
        // of the panel's 1536.
        EXPECT_FLOAT_EQ(hub_windows("##Filter")[0]->Size.x, screen.x * 0.2f);
    }
}

TEST_F(HubPage, OptionClicksChangeTheOrderOrTypeAndClearTheUploader) {
    receive({hub_entry(1, "a", 1)});
    // Set after receive, which resets the order to newest.
    hub().hub_order = ho_popular;
    idle();
    ImGuiWindow* filter = hub_windows("##Filter").at(0);
    const std::optional<Drawn> popular = first_run(filter, igColor(0x3E4A53FF));
    ASSERT_TRUE(popular) << "the selected order is highlighted";
    // The highlight's height serves as the row height, so a click one height lower lands on the
    // next option.
    const float row = popular->max.y - popular->min.y;

    // The open question is a probe: running the filter clears it, so it shows whether a click ran
    // the filter.
    hub().hub_pending = hp_delete_confirmation;
    hub().hub_active_index = 0;
    click(popular->centre());
    EXPECT_EQ(hub().hub_pending, hp_delete_confirmation) << "clicking the selected option does nothing";

    // An uploader filter is put in place so that the click can be seen to clear it.
    hub().hub_user_filter = 7;
    click(popular->centre() + ImVec2{0.0f, row});  // "Newly added"
    EXPECT_EQ(hub().hub_order, ho_newest);
    EXPECT_EQ(hub().hub_user_filter, 0u);
    EXPECT_EQ(hub().hub_pending, hp_none) << "the filter ran";

    hub().hub_user_filter = 7;
    const std::optional<Drawn> architectures = first_run(filter, igColor(0x3E5349FF));
    ASSERT_TRUE(architectures);
    click(architectures->centre() + ImVec2{0.0f, architectures->max.y - architectures->min.y});  // "Components"
    EXPECT_EQ(hub().hub_category, hc_comp);
    EXPECT_EQ(hub().hub_order, ho_newest);
    EXPECT_EQ(hub().hub_user_filter, 0u);
    // The one entry was not uploaded as a component, so the new type leaves nothing to show.
    EXPECT_TRUE(hub().hub_shown.empty());
}

// The column's centred text, as the extent of its glyphs in the text colour (the close glyph excluded).
std::optional<Drawn> centred_text() {
    ImGuiWindow* column = hub_windows("##Description").at(0);
    const ::ImVec4 text = ImGui::GetStyle().Colors[::ImGuiCol_Text];
    std::optional<Drawn> extent;
    for (const Drawn& glyph : runs_in_color(column->Name, ImVec4{text.x, text.y, text.z, text.w})) {
        // The close glyph sits in the column's top 60 pixels; counting it would pull the extent
        // upwards and spoil the centre.
        if (glyph.min.y < column->Pos.y + 60.0f) continue;
        // The first glyph starts the union. If none is found the result stays empty, which callers
        // check before using it.
        if (!extent) extent = glyph;
        extent->min = {std::min(extent->min.x, glyph.min.x), std::min(extent->min.y, glyph.min.y)};
        extent->max = {std::max(extent->max.x, glyph.max.x), std::max(extent->max.y, glyph.max.y)};
    }
    return extent;
}

TEST_F(HubPage, TheColumnSaysWhenThereIsNoListOrNoMatch) {
    // The replacement texts differ clearly in length, so the drawn width tells which one is on
    // screen.
    replace_translation_entries({{TEXT_HUB_DOWNLOADING_LIST.id - TEXT_ID_BASE, "WAIT"},
                                 {TEXT_HUB_NO_SCHEMATICS.id - TEXT_ID_BASE, "NOTHING AT ALL HERE"}});
    idle();
    // Nothing has been received yet, which is a different state from a list that is empty.
    EXPECT_TRUE(hub_windows("##List").empty());
    const std::optional<Drawn> waiting = centred_text();
    ASSERT_TRUE(waiting);
    const ImRect column = hub_windows("##Description").at(0)->Rect();
    EXPECT_NEAR(waiting->centre().x, column.GetCenter().x, 2.0f);
    EXPECT_NEAR(waiting->centre().y, column.GetCenter().y, 12.0f);

    receive({hub_entry(1, "adder", 1)});
    idle();
    EXPECT_EQ(cards().size(), 1u);
    hub().hub_category = hc_comp;
    // The category was written straight into the state, without the click that would run the
    // filter, so the filter is called by hand.
    hub_filter(hub());
    idle();
    EXPECT_TRUE(hub_windows("##List").empty());
    const std::optional<Drawn> nothing = centred_text();
    ASSERT_TRUE(nothing);
    EXPECT_GT(nothing->max.x - nothing->min.x, 3.0f * (waiting->max.x - waiting->min.x)) << "the other text";
    EXPECT_NEAR(nothing->centre().x, column.GetCenter().x, 2.0f);

    // A failed list says the hub was not reached, not that it is empty.
    replace_translation_entries({{TEXT_HUB_DOWNLOADING_LIST.id - TEXT_ID_BASE, "WAIT"},
                                 {TEXT_HUB_NO_SCHEMATICS.id - TEXT_ID_BASE, "NOTHING AT ALL HERE"},
                                 {TEXT_HUB_UNREACHABLE.id - TEXT_ID_BASE, "NO"}});
    receive({});
    // The list is just as empty as one that arrived without entries; the flag alone selects the
    // other text.
    hub().hub_list_failed = true;
    idle();
    const std::optional<Drawn> unreached = centred_text();
    ASSERT_TRUE(unreached);
    EXPECT_LT(unreached->max.x - unreached->min.x, 0.5f * (nothing->max.x - nothing->min.x)) << "the failure's text";
    replace_translation_entries({});
}

TEST_F(HubPage, TheSearchFieldTakesFortyNineCharactersAndFiltersAsTyped) {
    receive({hub_entry(1, "Adder", 1), hub_entry(2, "cpu", 2)});
    idle();
    const ImRect column = hub_windows("##Description").at(0)->Rect();
    // Clicks into the search field at the column's lower end; typed text goes nowhere until the
    // field has the focus.
    click({column.Min.x + 40.0f, column.Max.y - 40.0f});
    HeadlessInput typing;
    typing.typed = "ADD";
    frame(typing);
    // "ADD" finds "Adder", so the search ignores case, and it takes effect in the frame of the
    // typing.
    EXPECT_EQ(shown_names(), std::vector<std::string>{"Adder"});
    typing.typed = std::string(60, 'x');
    frame(typing);
    // Three characters are already in the field and 60 more arrive, but the buffer has 50 bytes
    // and the last one is the terminator.
    EXPECT_EQ(std::string(hub().hub_search.data()).size(), 49u);
}

TEST_F(HubPage, TheCloseButtonGoesHomeKeepingTheFilter) {
    // Type and search are changed after the list is stored, so they differ from what the page
    // started with and a reset on closing would show.
    receive({hub_entry(1, "a", 1)});
    hub().hub_category = hc_comp;
    hub().hub_search[0] = 'q';
    idle();
    ImGuiWindow* column = hub_windows("##Description").at(0);
    const std::vector<Drawn> close = runs_in_color(column->Name, COLOR_BUTTON_NORMAL);
    ASSERT_EQ(close.size(), 1u);
    EXPECT_NEAR(close[0].max.x, column->Rect().Max.x - 10.0f, 1.0f);
    EXPECT_NEAR(close[0].min.y, column->Rect().Min.y + 10.0f, 1.0f);
    click(close[0].centre());
    EXPECT_EQ(presenter_ctx.main_menu_page, MAIN_MENU_HOME_PAGE);
    EXPECT_EQ(menu_calls().sounds, std::vector<Sound>{snd_button});
    EXPECT_EQ(hub().hub_category, hc_comp);
    EXPECT_EQ(hub().hub_order, ho_newest);
    EXPECT_EQ(hub().hub_search[0], 'q');
}

TEST_F(HubPage, ButtonsSitHigherOnCardsThePlayerMayDelete) {
    ListItem large = hub_entry(1, "large", 2, true);
    // One byte above the limit, against an entry exactly at it, which must not count as large.
    large.size = 1'048'577;
    ListItem exact = hub_entry(2, "exact", 1);
    exact.size = 1'048'576;
    receive({large, exact});
    idle();
    const std::vector<ImGuiWindow*> windows = hub_windows("##Item");
    ASSERT_EQ(windows.size(), 2u);
    const std::optional<Drawn> own_load = first_run(windows[0], HUB_LOAD_COLOR);
    const std::optional<Drawn> own_delete = first_run(windows[0], COLOR_BUTTON_NEGATIVE_NORMAL);
    const std::optional<Drawn> other_load = first_run(windows[1], HUB_LOAD_COLOR);
    ASSERT_TRUE(own_load && own_delete && other_load);
    // With two buttons the card has Load at 70 and Delete at 115; alone, Load moves to 95, near
    // the middle between them. The click helpers below depend on these heights.
    EXPECT_NEAR(own_load->min.y - windows[0]->Pos.y, 70.0f, 1.0f);
    EXPECT_NEAR(own_delete->min.y - windows[0]->Pos.y, 115.0f, 1.0f);
    EXPECT_NEAR(other_load->min.y - windows[1]->Pos.y, 95.0f, 1.0f);
    EXPECT_FALSE(first_run(windows[1], COLOR_BUTTON_NEGATIVE_NORMAL));
    EXPECT_TRUE(first_run(windows[0], HUB_SIZE_LARGE)) << "above 1,048,576 bytes in red";
    EXPECT_FALSE(first_run(windows[1], HUB_SIZE_LARGE));
}

TEST_F(HubPage, DeletingAMiddleEntryKeepsTheOthersInOrder) {
    receive({hub_entry(1, "first", 3), hub_entry(2, "middle", 2, true), hub_entry(3, "last", 1)});
    idle();
    click_card_button(1, 115.0f);  // Delete
    EXPECT_EQ(hub().hub_pending, hp_delete_confirmation);
    EXPECT_EQ(hub().hub_active_index, 1);
    // The card has to be drawn again before "Yes" can be found in it.
    idle();
    const ImRect card = cards().at(1);
    const std::optional<Drawn> yes = first_run(hub_windows("##Item").at(1), COLOR_BUTTON_NEGATIVE_NORMAL);
    ASSERT_TRUE(yes);
    EXPECT_GT(yes->min.x, card.Max.x - 120.0f) << "\"Yes\" stands right of the question";
    click(yes->centre());
    EXPECT_EQ(menu_calls().hub_deletes, std::vector<uint32_t>{2});
    // The entry leaves the list at once, without a new one being received.
    EXPECT_EQ(shown_names(), (std::vector<std::string>{"first", "last"}));
    // The own uploads are kept as indexes per type. The deleted entry was the only one there, so
    // its index must go too, as it would now point at "last".
    EXPECT_EQ(hub().hub_own_items[hc_arch], Indexes{});
    EXPECT_EQ(hub().hub_active_index, -1);
}

TEST_F(HubPage, AnUploaderClickListsThatUsersUploads) {
    receive({hub_entry(1, "a", 2), hub_entry(2, "b", 1)});
    idle();
    ImGuiWindow* second = hub_windows("##Item").at(1);
    // The link's colour comes from the style, so it is read from there and not written as a
    // constant.
    const ::ImVec4 link_color = ImGui::GetStyle().Colors[::ImGuiCol_HeaderActive];
    const std::vector<Drawn> link =
        runs_in_color(second->Name, ImVec4{link_color.x, link_color.y, link_color.z, link_color.w});
    ASSERT_FALSE(link.empty());
    click(link.front().centre());
    EXPECT_EQ(hub().hub_order, ho_uploads);
    // The filter takes the uploader's user id, 100 + 2, and not the entry's id.
    EXPECT_EQ(hub().hub_user_filter, 102u);
    EXPECT_EQ(shown_names(), std::vector<std::string>{"b"});
}

TEST_F(HubPage, LoadAsksForLongPathsOnlyWhenTheyAreOff) {
    receive({hub_entry(1, "a", 2), hub_entry(2, "b", 1)});
    idle();
    click_card_button(0, 95.0f);
    EXPECT_EQ(menu_calls().hub_loads, std::vector<uint32_t>{1});
    // A progress of 0 means requested with nothing received yet, while -1 means that no download
    // runs.
    EXPECT_EQ((std::tuple{hub().hub_active_index, hub().hub_pending, hub().hub_download_progress}),
              (std::tuple{int64_t{0}, hp_none, int64_t{0}}));
    idle();
    // The click hits the second card's button while the first entry is downloading and must start
    // nothing.
    click_card_button(1, 95.0f);
    EXPECT_EQ(menu_calls().hub_loads.size(), 1u) << "every card is disabled while downloading";
}

// An active index of -1 means that no card is in use. A warning or a download disables the other
// cards, a delete question does not. A stalled card, active without progress or question, can be
// pressed again itself while the others stay disabled. Progress 0 reads "Loading...", and above
// 100 the label stops at "100%".
TEST(HubItemButtons, TheStatesOfTheListAsEachCardShowsThem) {
    const struct {
        const char* name;
        int64_t active, progress;
        HubPending pending;
        // After the two labels comes the disabled flag. The fourth value is set on the card with
        // the long-path warning, the fifth on the one asking about deletion.
        HubItemButtons card_0, card_1;
    } cases[] = {
        {"idle", -1, -1, hp_none, {"Load", "Delete", false}, {"Load", "Delete", false}},
        {"confirming", 0, -1, hp_delete_confirmation, {"Load", "Yes", false, false, true}, {"Load", "Delete", false}},
        {"warning", 0, -1, hp_long_path_warning, {"Continue", "Delete", false, true}, {"Load", "Delete", true}},
        {"requested", 0, 0, hp_none, {"Loading...", "Delete", true}, {"Load", "Delete", true}},
        {"downloading", 0, 42, hp_none, {"42%", "Delete", true}, {"Load", "Delete", true}},
        {"past 100", 0, 130, hp_none, {"100%", "Delete", true}, {"Load", "Delete", true}},
        {"stalled", 0, -1, hp_none, {"Load", "Delete", false}, {"Load", "Delete", true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(find_hub_item_buttons(0, c.active, c.progress, c.pending), c.card_0);
        EXPECT_EQ(find_hub_item_buttons(1, c.active, c.progress, c.pending), c.card_1);
    }
}

// Runs the load button on bare state with no page drawn. Active index, progress and question
// persist between presses, so a test can walk through the steps one press at a time.
class HubLoad : public HubPage {
protected:
    void press(int64_t index) {
        // Ids start at 1, so a press on index 0 loads entry 1.
        press_hub_load(hub_entry(static_cast<uint32_t>(index + 1), "x", 0), index, active, progress, pending);
    }
    int64_t active = -1;
    int64_t progress = -1;
    HubPending pending = hp_none;
};

TEST_F(HubLoad, WithoutLongPathsTheWarningComesFirst) {
    menu_calls().long_path_enabled = false;
    press(0);
    EXPECT_EQ((std::tuple{active, pending, progress}), (std::tuple{int64_t{0}, hp_long_path_warning, int64_t{-1}}));
    EXPECT_TRUE(menu_calls().hub_loads.empty());
    menu_calls().long_path_answer = false;
    // The refusal closes the warning but keeps the card active with progress -1, so nothing is
    // loaded and the next press begins again with the warning.
    press(0);  // "Continue", refused: stalled
    EXPECT_EQ((std::tuple{active, pending, progress}), (std::tuple{int64_t{0}, hp_none, int64_t{-1}}));
    press(0);  // again: the warning
    EXPECT_EQ(pending, hp_long_path_warning);
    menu_calls().long_path_answer = true;
    press(0);  // "Continue", allowed
    EXPECT_EQ((std::tuple{active, pending, progress}), (std::tuple{int64_t{0}, hp_none, int64_t{0}}));
    EXPECT_EQ(menu_calls().hub_loads, std::vector<uint32_t>{1});
    // Of the four presses only the two on "Continue" ask for the setting; the others just show the
    // warning.
    EXPECT_EQ(menu_calls().long_path_requests, 2);
}

TEST(HubCard, NamesAreCutAtThirtyFiveCodePoints) {
    const std::string thirty_five(35, 'n');
    EXPECT_EQ(shorten_hub_name(thirty_five), thirty_five);
    // One character over the limit costs that character and adds three dots, so the result is 38
    // long.
    EXPECT_EQ(shorten_hub_name(thirty_five + "x"), thirty_five + "...");
    std::string umlauts;
    for (int i = 0; i < 36; ++i) umlauts += "\xC3\xBC";  // ü, two bytes each
    // The cut counts code points and not bytes: 35 of the two-byte letters are 70 bytes, and no
    // letter is split in half.
    EXPECT_EQ(shorten_hub_name(umlauts), umlauts.substr(0, 70) + "...");
    EXPECT_EQ(shorten_hub_name("100% adder"), "100% adder");
    // Shortening leaves the percent sign alone; doubling it is a separate step that belongs right
    // before the formatted call.
    EXPECT_EQ(igSanitizeText("100% adder"), "100%% adder") << "so the formatted call draws one %";
}

TEST(HubCard, VotesChangeAtOnce) {
    const struct {
        // Pressing the direction already cast takes the vote back to 0; the other direction
        // replaces it. The count moves by the new vote minus the old one, so from -1 to 1 it rises
        // by 2.
        bool up;
        int8_t before;
        int8_t sent;
        int64_t change;
    } cases[] = {
        {false, -1, 0, 1}, {false, 0, -1, -1}, {false, 1, -1, -2}, {true, -1, 1, 2}, {true, 0, 1, 1}, {true, 1, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.up) + " from " + std::to_string(c.before));
        ListItem item;
        item.votes = 10;
        item.vote_cast = c.before;
        EXPECT_EQ(cast_hub_vote(item, c.up), c.sent);
        EXPECT_EQ(item.votes, 10 + c.change);
        EXPECT_EQ(item.vote_cast, c.sent);
    }
}

TEST(HubCard, ANegativeCountIsMeasuredWithOneMoreMinus) {
    // The extra minus is only in the text used for measuring, as wide on the right as the sign on
    // the left. Counts without a sign are measured as they are.
    EXPECT_EQ(hub_vote_measure_text(-12), "-12-");
    EXPECT_EQ(hub_vote_measure_text(12), "12");
}

}  // namespace
}  // namespace korvella::test
