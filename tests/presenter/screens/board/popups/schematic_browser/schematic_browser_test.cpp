// The schematic browser popup: its window, opening, loading a schematic by a double click, the file browser's
// events and delete dialogs, the item description and the share and export dialogs, in the headless GUI
// with recording fakes (browser_fixture).
#include "presenter/screens/board/popups/schematic_browser/schematic_browser.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "browser_fixture.hpp"
#include "model/core/model_state.hpp"
#include "model/store/progress_store.hpp"

namespace korvella::test {
namespace {

using schematic_browser::SchematicChange;
using enum ExistedFileChangeKind;

// Rows of the explorer at scale 1: the parent row, then one row per entry.
constexpr float PARENT_ROW_HEIGHT = 34.0f;
// Entry n, counted from 0 after the parent row, starts at 34 + 29 n: the second at 63, the third
// at 92.
constexpr float ROW_HEIGHT = 29.0f;
constexpr float ROW_LABEL_X = 60.0f;
// Added to a row's top edge, so that the mouse lands inside the row and not on the border to the
// one above.
constexpr float ROW_LABEL_DY = 3.0f;

TEST(SchematicBrowserLayout, PreviewSizesKeepTheAspectUpToTwoPointEightToOne) {
    struct Case {
        uint32_t width, height;
        ImVec2 drawn;
    };
    // A preview is 125 high and as wide as its aspect asks: 200 by 100 becomes 250 by 125. At 3 to
    // 1 that would be 375 wide, over the limit of 2.8 times 125, so the width stops at 350 and the
    // height drops to 350 / 3, about 116.67.
    for (const Case& c : {Case{200, 100, {250.0f, 125.0f}}, Case{300, 100, {350.0f, 116.666f}},
                          Case{50, 100, {62.5f, 125.0f}}, Case{64, 64, {125.0f, 125.0f}}}) {
        const ImVec2 drawn = schematic_browser::preview_size(c.width, c.height);
        EXPECT_NEAR(drawn.x, c.drawn.x, 0.01f) << c.width << " x " << c.height;
        EXPECT_NEAR(drawn.y, c.drawn.y, 0.01f) << c.width << " x " << c.height;
    }
}

TEST(SchematicBrowserLayout, ShareAndExportByLevelAndTokenAndTheProgressLabel) {
    using schematic_browser::DetailButtons;
    // The first flag is share and the second export. Sharing needs the token, given as the second
    // argument, and a level that allows it; export depends on the level alone and is offered in
    // the sandbox but not in the foundry.
    EXPECT_EQ(schematic_browser::detail_buttons("sandbox", true), (DetailButtons{true, true}));
    EXPECT_EQ(schematic_browser::detail_buttons("sandbox", false), (DetailButtons{false, true}));
    EXPECT_EQ(schematic_browser::detail_buttons("foundry", true), (DetailButtons{true, false}));
    EXPECT_EQ(schematic_browser::detail_buttons("foundry", false), (DetailButtons{}));
    EXPECT_EQ(schematic_browser::detail_buttons("adder_level", true), (DetailButtons{}));
    // A negative progress stands for no running upload and shows the plain label, whereas 0 is
    // already a percentage. Values above 100 are capped, so 250 reads 100%.
    EXPECT_EQ(schematic_browser::share_label(-1), "Share");
    EXPECT_EQ(schematic_browser::share_label(0), "0%");
    EXPECT_EQ(schematic_browser::share_label(250), "100%");
}

TEST(SchematicBrowserLayout, HeaderAndExportNamesShowNamesAsTyped) {
    EXPECT_EQ(schematic_browser::folder_header(SanitizedFolder{}), "[b]/[/b]");
    EXPECT_EQ(schematic_browser::folder_header(SanitizedFolder{"a/b"}), "[b]/a/b[/b]");
    EXPECT_EQ(schematic_browser::folder_header(SanitizedFolder{"[b]x\\"}), "[b]/\\[b]x\\\\[/b]");
    EXPECT_EQ(schematic_browser::export_name("/saves/schematics/adder_level/"), "adder_level");
    EXPECT_EQ(schematic_browser::export_name("/home/p/out/cpu"), "cpu");
    // The name is the last part of the path that is not empty, so one or more slashes at the end
    // make no difference.
    EXPECT_EQ(schematic_browser::export_name("cpu//"), "cpu");
}

// The position list and the item list can change independently while an id stays chosen. The id is
// returned only if one of the category's own positions still leads to an entry with that id;
// otherwise 0 asks for a new upload.
TEST(SchematicBrowserLayout, AChosenUploadIsReplacedOnlyWhileItIsStillTheirsInTheList) {
    HubState hub{};
    const uint32_t chosen = 42;
    EXPECT_EQ(schematic_browser::replaced_hub_id(hub, hc_arch, chosen), 0u) << "no list yet";
    hub.hub_items = std::vector<ListItem>{{.id = 7, .name = "x"}, {.id = 42, .name = "mine"}};
    hub.hub_own_items[hc_arch] = {1};
    EXPECT_EQ(schematic_browser::replaced_hub_id(hub, hc_arch, chosen), 42u);
    EXPECT_EQ(schematic_browser::replaced_hub_id(hub, hc_comp, chosen), 0u) << "another category";
    EXPECT_EQ(schematic_browser::replaced_hub_id(hub, hc_arch, 0), 0u);
    hub.hub_items = std::vector<ListItem>{{.id = 42, .name = "mine"}, {.id = 7, .name = "x"}};
    hub.hub_own_items[hc_arch] = {0};
    EXPECT_EQ(schematic_browser::replaced_hub_id(hub, hc_arch, chosen), 42u) << "reordered: the same id";
    // Position 1 now leads to id 7, and position 5 lies beyond the two entries. Such a leftover
    // position has to be skipped without reading past the end of the list.
    hub.hub_own_items[hc_arch] = {1, 5};
    EXPECT_EQ(schematic_browser::replaced_hub_id(hub, hc_arch, chosen), 0u) << "no longer theirs: a new upload";
}

TEST_F(SchematicBrowserTest, TheWindowIsCentredAtSixtyPercentAndCentredAgainAfterAResize) {
    presenter_ctx.window_size = {SCREEN.x, SCREEN.y};
    open_browser();
    std::optional<WindowRect> window = window_rect(schematic_browser::WINDOW_NAME);
    ASSERT_TRUE(window.has_value());
    // On a 1920 by 1080 screen, 60 percent is 1152 by 648. The space left over, 768 by 432, is
    // halved for the position (384, 216).
    EXPECT_EQ(window->pos, (ImVec2{384.0f, 216.0f}));
    EXPECT_EQ(window->size, (ImVec2{1152.0f, 648.0f}));
    const std::optional<WindowRect> details = child_rect(schematic_browser::WINDOW_NAME, "##FileDescription");
    ASSERT_TRUE(details.has_value());
    EXPECT_NEAR(details->pos.x - window->pos.x, 0.6f * 1152.0f, 1.0f) << "the details at 0.6 of the width";
    EXPECT_NEAR(details->size.x, 0.4f * 1152.0f, 1.0f);  // whole pixels

    // As the player drags it: after the window was drawn in the frame.
    begin_headless_frame();
    // The popups are built first and the window is moved afterwards in the same frame, so the
    // browser's own placement has already run and cannot overwrite the change until the next
    // frame.
    build_popups(model_ctx, presenter_ctx, popups(), SCREEN, SCALE);
    ImGui::SetWindowSize(schematic_browser::WINDOW_NAME, {100.0f, 100.0f});
    ImGui::SetWindowPos(schematic_browser::WINDOW_NAME, {0.0f, 0.0f});
    EXPECT_EQ(end_headless_frame(), "");
    idle(1);
    window = window_rect(schematic_browser::WINDOW_NAME);
    EXPECT_EQ(window->pos, (ImVec2{0.0f, 0.0f})) << "a moved browser stays";
    // The requested 100 by 100 is raised to the minimum for this screen: 0.4 of 1920 is 768 and
    // 0.5 of 1080 is 540.
    EXPECT_EQ(window->size, (ImVec2{768.0f, 540.0f})) << "no smaller than 0.4 W x 0.5 H";

    begin_headless_frame();
    // A different display size discards the player's placement: 60 percent of 1280 by 720 is 768
    // by 432, centred at (256, 144). The smaller screen also lowers the minimum to 512 by 360, so
    // it does not interfere.
    build_popups(model_ctx, presenter_ctx, popups(), {1280.0f, 720.0f}, 2.0 / 3.0);
    EXPECT_EQ(end_headless_frame(), "");
    window = window_rect(schematic_browser::WINDOW_NAME);
    EXPECT_EQ(window->pos, (ImVec2{256.0f, 144.0f})) << "after the display changed";
    EXPECT_EQ(window->size, (ImVec2{768.0f, 432.0f}));
}

// The board's shortcuts (Delete among them) stay away from the board while the browser over it has the keyboard
// or the mouse: from its opening, and again once the mouse is over it after a click elsewhere took the keyboard.
TEST_F(SchematicBrowserTest, TheBrowserHoldsTheKeyboardWhileItIsFocusedOrHovered) {
    open_browser();
    EXPECT_TRUE(browser().is_focused);
    EXPECT_TRUE(frame()) << "opened, it has the keyboard";
    begin_headless_frame();
    // The focus is taken away before the popups are built, so the value returned in this very
    // frame already has to be false.
    ImGui::SetWindowFocus(nullptr);  // as a click on the board leaves it
    EXPECT_FALSE(build_popups(model_ctx, presenter_ctx, popups(), SCREEN, SCALE));
    EXPECT_EQ(end_headless_frame(), "");
    EXPECT_FALSE(frame()) << "neither the keyboard nor the mouse";
    const std::optional<WindowRect> window = window_rect(schematic_browser::WINDOW_NAME);
    ASSERT_TRUE(window.has_value());
    HeadlessInput over;
    // The point lies 40 pixels inside the lower left corner and no button is pressed, so hovering
    // alone has to bring the result back to true.
    over.mouse_pos = {window->pos.x + 40.0f, window->pos.y + window->size.y - 40.0f};
    EXPECT_TRUE(frame(over)) << "the mouse over it";
}

TEST_F(SchematicBrowserTest, OpeningShowsTheCurrentSchematicsFolderAndADoubleClickLoadsAnotherOnce) {
    open_browser();
    EXPECT_EQ(state().current_folder.value, "a/b");
    EXPECT_EQ(state().selected_path, "a/b/current");
    EXPECT_EQ(state().highlighted.value, "a/b/current");
    std::optional<WindowRect> rows = child_rect(schematic_browser::WINDOW_NAME, "##FileBrowser");
    ASSERT_TRUE(rows.has_value());
    // Rows: "..", the new-folder field, current, other.
    auto row = [&](int n) {
        return ImVec2{rows->pos.x + ROW_LABEL_X,
                      rows->pos.y + PARENT_ROW_HEIGHT + ROW_HEIGHT * float(n) + ROW_LABEL_DY};
    };
    // The pause of half a second keeps the presses of two calls apart. Without it the first press
    // on the second row could be taken as a continuation of the earlier clicks.
    auto double_click = [&](ImVec2 point) {
        HeadlessInput pause;
        pause.mouse_pos = point;
        pause.delta_time = 0.5f;
        HeadlessInput down = pause;
        down.mouse_down[0] = true;
        down.delta_time = 1.0f / 60.0f;
        HeadlessInput up = pause;
        up.delta_time = 1.0f / 60.0f;
        for (const HeadlessInput& input : {pause, down, up, down, up}) frame(input);
    };
    // The highlighted schematic is the one already on the board, so choosing it must neither load
    // it again nor close the browser.
    double_click(row(1));
    EXPECT_TRUE(loads.empty()) << "the highlighted schematic";
    EXPECT_TRUE(browser().is_open);

    double_click(row(2));
    EXPECT_EQ(loads, std::vector<std::string>{"a/b/other"});
    EXPECT_FALSE(browser().is_open);
    // The count covers both double clicks, so the ignored one must have been silent and the
    // loading one must have sounded once.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), snd_button), 1);
}

// Three things part ways when the recorded file is missing: the folder and the selected path still
// follow the record a/b/gone, while the highlight moves to the level's first schematic. The record
// is then rewritten to match the highlight.
TEST_F(SchematicBrowserTest, ARecordedSchematicThatIsGoneHighlightsTheLevelsFirstAndTheRecordFollows) {
    write_schematic("a/a_first");
    level_progress[BROWSER_LEVEL].selected_schematic = "a/b/gone";
    open_browser();
    EXPECT_EQ(state().current_folder.value, "a/b");
    EXPECT_EQ(state().selected_path, "a/b/gone");
    EXPECT_EQ(state().highlighted.value, "a/a_first");
    EXPECT_EQ(level_progress[BROWSER_LEVEL].selected_schematic, "a/a_first");
}

TEST_F(SchematicBrowserTest, ADeleteAsksFirstAndNoKeepsTheSchematic) {
    open_host();
    // The delete request only opens the question, so no change is reported yet. It is applied
    // inside the frame because opening a popup needs one.
    EXPECT_EQ(host_frame({},
                         [&] {
                             schematic_browser::apply_change(model_ctx, presenter_ctx, state(),
                                                             leaf_change(DeleteLeafNode, SanitizedFolder{"a/b/other"}));
                         }),
              std::nullopt);
    host_frame();
    std::optional<WindowRect> modal = window_rect(schematic_browser::DELETE_FILE_POPUP);
    ASSERT_TRUE(modal.has_value());
    EXPECT_TRUE(sounds.empty());
    const float buttons_y = modal->pos.y + modal->size.y - 20.0f - 6.0f;
    host_click({modal->pos.x + 0.65f * modal->size.x, buttons_y});
    EXPECT_EQ(sounds, std::vector<Sound>{snd_button});
    EXPECT_TRUE(std::filesystem::exists(at("a/b/other/circuit.data")));
    host_frame();
    // ImGui still knows the closed window by name, so the check asks whether it was also active in
    // the last frame.
    EXPECT_FALSE(window_rect(schematic_browser::DELETE_FILE_POPUP).has_value() &&
                 ImGui::FindWindowByName(schematic_browser::DELETE_FILE_POPUP)->Active);

    host_frame({}, [&] {
        schematic_browser::apply_change(model_ctx, presenter_ctx, state(),
                                        leaf_change(DeleteLeafNode, SanitizedFolder{"a/b/other"}));
    });
    host_frame();
    sounds.clear();
    std::vector<SchematicChange> changes{};
    HeadlessInput over;
    // The question is the same as before, so the rectangle measured at its first opening still
    // gives the position of the confirming button, at 0.35 of the width.
    over.mouse_pos = {modal->pos.x + 0.35f * modal->size.x, buttons_y};
    over.delta_time = 0.5f;
    HeadlessInput down = over;
    down.mouse_down[0] = true;
    // Press, release and one more frame follow in turn. Each reported change is collected, so a
    // deletion reported in two frames would show up as two entries.
    for (const HeadlessInput& input : {over, down, over, over}) {
        if (std::optional<SchematicChange> change = host_frame(input)) changes.push_back(*change);
    }
    EXPECT_EQ(changes, std::vector<SchematicChange>{leaf_change(DeleteLeafNode, SanitizedFolder{"a/b/other"})});
    EXPECT_EQ(sounds, std::vector<Sound>{snd_delete});
    EXPECT_FALSE(std::filesystem::exists(at("a/b/other")));
    EXPECT_TRUE(loads.empty()) << "not the schematic on the board";
}

TEST_F(SchematicBrowserTest, DeleteQuestionsNameTheEntryAndWhatItHolds) {
    open_host();
    state().action_leaf = SanitizedFolder{"a/b/[b]x"};
    // The cache entry is put in by hand, so the message can be checked without a file of that
    // name. The names of the entry and of its users are both escaped for the markup.
    state().info_cache["a/b/[b]x"] = SchematicInfo{.last_edit = "now", .used_in_architectures = {"cpu", "[i]gpu"}};
    EXPECT_EQ(schematic_browser::file_delete_message(state()),
              "Are you sure you want to delete \"\\[b]x\"?\nThe custom component is used in\nArchitectures: cpu, "
              "\\[i]gpu");
    state().info_cache["a/b/[b]x"].used_in_components = {"adder"};
    // With the architecture list empty its line disappears altogether, and no empty heading is
    // left behind.
    state().info_cache["a/b/[b]x"].used_in_architectures = {};
    EXPECT_EQ(schematic_browser::file_delete_message(state()),
              "Are you sure you want to delete \"\\[b]x\"?\nThe custom component is used in\nCustom components: adder");

    state().action_folder = SanitizedFolder{"a"};
    EXPECT_EQ(schematic_browser::folder_delete_message(state()),
              "Are you sure you want to delete \"a\"? It contains 2 schematic(s).");
    // The new schematic is two folders further down, so the rise from 2 to 3 shows that the count
    // covers the whole tree and not only the direct entries.
    write_schematic("a/c/d/third");
    EXPECT_EQ(schematic_browser::folder_delete_message(state()),
              "Are you sure you want to delete \"a\"? It contains 3 schematic(s).");
    // A folder that holds nothing but another folder still counts as empty, because only
    // schematics matter for the message.
    make_folder("empty/inner");
    state().action_folder = SanitizedFolder{"empty"};
    EXPECT_EQ(schematic_browser::folder_delete_message(state()),
              "Are you sure you want to delete \"empty\"? The folder is empty.");
    // The note depends on the level's kind and goes between the question and the count, so the
    // text about the content is the same for both kinds.
    campaign.levels[BROWSER_LEVEL].kind = LevelKind::architecture;
    EXPECT_EQ(schematic_browser::folder_delete_message(state()),
              "Are you sure you want to delete \"empty\"?\n\nNote: all architecture levels share saves, so this will "
              "be deleted for all levels! The folder is empty.");
}

TEST_F(SchematicBrowserTest, DeletingTheSchematicOnTheBoardLoadsTheFirstOneLeftOrAFreshDefault) {
    open_host();
    state().action_leaf = SanitizedFolder{"a/b/current"};
    EXPECT_EQ(schematic_browser::confirm_file_delete(model_ctx, presenter_ctx, state()),
              leaf_change(DeleteLeafNode, SanitizedFolder{"a/b/current"}));
    EXPECT_EQ(loads, std::vector<std::string>{"a/b/other"});

    loads.clear();
    // The record is set by hand to the schematic left over, and file_browser_on_open brings the
    // browser's state in line with it. The folder delete below therefore removes what counts as
    // being on the board.
    level_progress[BROWSER_LEVEL].selected_schematic = "a/b/other";
    schematic_browser::file_browser_on_open(state());
    state().action_folder = SanitizedFolder{"a"};
    EXPECT_EQ(schematic_browser::confirm_folder_delete(model_ctx, presenter_ctx, state()),
              delete_folder_change<SanitizedFolder>(SanitizedFolder{"a"}));
    // The folder held the last schematics, so there is no first one to fall back to and "Default"
    // is loaded instead.
    EXPECT_EQ(loads, std::vector<std::string>{"Default"}) << "nothing left";
    EXPECT_EQ(state().selected_path, "") << "the selection lay below";
}

TEST_F(SchematicBrowserTest, MovedAndDeletedFoldersTakeTheSelectionAndHighlightAlong) {
    open_host();
    set_selected_path(state(), "a/b");
    state().highlighted = SanitizedFolder{"a/b/current"};
    sounds.clear();
    // Moving a/b to a/moved has to rewrite each path that equals the old folder or lies below it:
    // the selection is the folder itself, the highlight a schematic inside it.
    EXPECT_TRUE(schematic_browser::apply_change(
        model_ctx, presenter_ctx, state(),
        move_folder_change<SanitizedFolder>(SanitizedFolder{"a/b"}, SanitizedFolder{"a/moved"})));
    EXPECT_EQ(state().selected_path, "a/moved") << "the selected folder itself follows";
    EXPECT_EQ(state().highlighted.value, "a/moved/current");
    EXPECT_EQ(sounds, std::vector<Sound>{snd_new});

    set_selected_path(state(), "a/moved/other");
    EXPECT_TRUE(schematic_browser::apply_change(
        model_ctx, presenter_ctx, state(),
        move_leaf_change(SanitizedFolder{"a/moved/other"}, SanitizedFolder{"a/moved/renamed"})));
    EXPECT_EQ(state().selected_path, "a/moved/renamed");
    // Renaming a schematic changes only paths equal to the old one. The highlight is a neighbour
    // in the same folder and must stay as it is.
    EXPECT_EQ(state().highlighted.value, "a/moved/current") << "another schematic was highlighted";

    write_schematic("plain/s");
    set_selected_path(state(), "plain");
    // The highlight is set by hand to a schematic in the doomed folder. It has to be cleared with
    // the folder, but being highlighted does not make it the schematic on the board, so no load
    // follows.
    state().highlighted = SanitizedFolder{"plain/s"};
    state().action_folder = SanitizedFolder{"plain"};
    ASSERT_TRUE(schematic_browser::confirm_folder_delete(model_ctx, presenter_ctx, state()).has_value());
    EXPECT_EQ(state().selected_path, "") << "the deleted folder itself is no selection";
    EXPECT_EQ(state().highlighted.value, "");
    EXPECT_TRUE(loads.empty());

    sounds.clear();
    // One request creates a schematic at a path already in use, the other clones one that does not
    // exist. Each is answered with the refusal sound alone.
    schematic_browser::apply_change(model_ctx, presenter_ctx, state(),
                                    leaf_change(CreateLeafNode, SanitizedFolder{"a/moved/current"}));
    schematic_browser::apply_change(model_ctx, presenter_ctx, state(),
                                    leaf_change(CloneLeafNode, SanitizedFolder{"nothing/here"}));
    EXPECT_EQ(sounds, (std::vector<Sound>{snd_no_instruction, snd_no_instruction})) << "refused";
}

}  // namespace
}  // namespace korvella::test
