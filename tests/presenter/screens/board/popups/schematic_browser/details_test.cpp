// The schematic browser's item description and its share and export dialogs, in the host window of
// browser_fixture.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "browser_fixture.hpp"
#include "model/core/model_state.hpp"
#include "model/store/progress_store.hpp"
#include "presenter/flows/schematics/schematic_info.hpp"
#include "presenter/screens/board/file_explorer/file_explorer.hpp"
#include "presenter/screens/board/popups/schematic_browser/item_description.hpp"

namespace korvella::test {
namespace {

// Drives the details column and its dialogs by mouse through the host window. Dialogs are opened
// by name instead of through their buttons, and controls are found by offsets from the window's
// edges or by probing for a hovered item, so a change of margins or row heights in the dialogs has
// to be followed here.
class SchematicDetailsTest : public SchematicBrowserTest {
protected:
    // A dialog of the details opened by name, and drawn; its window.
    WindowRect open_dialog(const char* id) {
        // ImGui can open a popup only inside a running frame and ties its id to the current
        // window, so the call is passed in as a callback. The next host_frame draws the dialog,
        // and only then is its rectangle read.
        host_frame({}, {}, [id] { igOpenPopup_Str(id); });
        host_frame();
        std::optional<WindowRect> dialog = window_rect(id);
        EXPECT_TRUE(dialog.has_value()) << id;
        return dialog.value_or(WindowRect{});
    }
    // ImGui keeps a window's record after the window is closed, so finding it by name is not
    // enough. Active tells whether it was drawn in the latest frame.
    static bool is_shown(const char* id) {
        const ImGuiWindow* window = ImGui::FindWindowByName(id);
        return window != nullptr && window->Active;
    }
    // The first point of a line (from `from` towards `to`, a pixel at a time) where the mouse hovers an item.
    std::optional<ImVec2> find_hoverable(ImVec2 from, ImVec2 to) {
        // The longer axis sets the number of steps, so neighbouring points are at most one pixel
        // apart. A vertical line of 100 pixels takes up to 101 frames.
        const int steps = int(std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)));
        for (int k = 0; k <= steps; ++k) {
            HeadlessInput input;
            // With equal end points steps is 0; the divisor of at least 1 keeps the single probe
            // at `from` instead of dividing by zero.
            input.mouse_pos = from + (to - from) * (float(k) / float(std::max(steps, 1)));
            host_frame(input);
            // HoveredId stays set after the frame ends and is cleared when the next one begins, so
            // it can be read here for the point just probed.
            if (GImGui->HoveredId != 0) return input.mouse_pos;
        }
        return std::nullopt;
    }
    // The confirming (0.35 of the width) or cancelling (0.65) button on the dialog's last line.
    static ImVec2 dialog_button(const WindowRect& dialog, float fraction) {
        // The line lies 26 pixels above the dialog's bottom edge. For a dialog at x 100 and 400
        // wide, 0.35 gives x 240 and 0.65 gives x 360.
        return {dialog.pos.x + fraction * dialog.size.x, dialog.pos.y + dialog.size.y - 20.0f - 6.0f};
    }
};

TEST_F(SchematicDetailsTest, ASchematicIsReadOncePerSelection) {
    open_host();
    ASSERT_TRUE(state().info_cache.contains("a/b/current"));
    const SchematicInfo first = state().info_cache.at("a/b/current");
    EXPECT_FALSE(first.last_edit.empty());
    // With the files gone, a second read could not give the same info, so equality after two more
    // frames proves that the cached entry was used.
    std::filesystem::remove_all(at("a/b/current"));
    host_frame();
    host_frame();
    EXPECT_EQ(state().info_cache.at("a/b/current"), first) << "not read again";

    set_selected_path(state(), "a/b/other");
    host_frame();
    // The cache holds the selected schematic alone: choosing another one drops the earlier entry
    // instead of adding to it.
    EXPECT_EQ(state().info_cache.size(), 1u);
    EXPECT_TRUE(state().info_cache.contains("a/b/other"));

    set_selected_path(state(), PARENT_ROW_LABEL);
    host_frame();
    EXPECT_TRUE(state().info_cache.empty()) << "the parent row reads nothing";
}

// The description is longer than a small fixed text buffer would hold and consists of two-byte
// characters, so a cut, even in the middle of a character, would change the byte count.
TEST_F(SchematicDetailsTest, ALongDescriptionSurvivesAnEditWhole) {
    std::string long_text{};
    for (int k = 0; k < 1500; ++k) long_text += "\xC3\xA9";  // 3,000 bytes of two-byte characters
    write_schematic("a/b/current", long_text);
    open_host();
    std::optional<WindowRect> details = child_rect("##Host", "##FileDescription");
    ASSERT_TRUE(details.has_value());
    // The click gives the text box the keyboard. The caret may land anywhere in the text, so the
    // test looks for the x without expecting a position.
    host_click({details->pos.x + 60.0f, details->pos.y + details->size.y - 30.0f - 50.0f});
    HeadlessInput typed;
    typed.typed = "x";
    host_frame(typed);
    const std::string edited = state().info_cache.at("a/b/current").description;
    // 1500 characters of two bytes make 3000, and the typed x adds one. A smaller number would
    // mean that text was lost on the way through the edit box.
    EXPECT_EQ(edited.size(), 3001u);
    EXPECT_NE(edited.find('x'), std::string::npos);
    EXPECT_EQ(get_schematic_info(SanitizedFolder{"a/b/current"}).description, edited) << "stored at once";
}

TEST_F(SchematicDetailsTest, ShareWithEmptyBoxesUploadsThePathAndTheLoadedDescription) {
    // The agreement is already on record when the dialog opens, so this test does not have to find
    // and click its box.
    set_progress_bool(setting_hub_license_checkbox, true);
    model_ctx.description = "the board's";
    open_host();
    const WindowRect dialog = open_dialog(schematic_browser::HUB_SHARE_POPUP);
    host_click(dialog_button(dialog, 0.35f));
    // Nothing was typed, so the request falls back to the selected path and to
    // model_ctx.description. The file's own description is not what gets sent.
    EXPECT_EQ(uploads, (std::vector<HubUploadRequest>{{0, "a/b/current", "", "the board's", hc_arch}}));
    EXPECT_EQ(sounds, std::vector<Sound>{snd_button});
    // The click is handled while the dialog is still being drawn, so one more frame has to pass
    // before the dialog counts as closed.
    host_frame();
    EXPECT_FALSE(is_shown(schematic_browser::HUB_SHARE_POPUP));
}

TEST_F(SchematicDetailsTest, ChoosingAnOwnUploadFillsTheBoxesAndAListChangedMeanwhileDecidesTheId) {
    set_progress_bool(setting_hub_license_checkbox, true);
    presenter_ctx.hub.hub_items =
        std::vector<ListItem>{{.id = 5, .name = "theirs"}, {.id = 42, .name = "mine", .description = "old text"}};
    // Own items are positions in hub_items, not ids: 1 stands for the second entry, id 42, so only
    // "mine" can be chosen.
    presenter_ctx.hub.hub_own_items[hc_arch] = {1};
    open_host();
    const WindowRect dialog = open_dialog(schematic_browser::HUB_SHARE_POPUP);
    // Below the name row, the description's label and its 300-high box, 20 apart (texts are 7.8 high in the
    // headless font at the dialog's font scale).
    host_click({dialog.pos.x + dialog.size.x / 2.0f, dialog.pos.y + 72.0f + 300.0f + 20.0f + 2.0f});
    const ImGuiWindow* list = ImGui::FindWindowByName("##Combo_01");  // a list inside a modal
    ASSERT_TRUE(list != nullptr && list->Active);
    host_frame();  // the list takes its height in its second frame
    // Two pixels above the lower edge is inside the last entry however many entries stand above
    // it, so the click does not depend on the row height.
    host_click({list->Pos.x + 20.0f, list->Pos.y + list->Size.y - 2.0f});  // the last entry
    EXPECT_EQ(text_of(hub_name(state())), "mine");
    EXPECT_EQ(text_of(hub_description(state())), "old text");
    // The choice is remembered as an id. A position would point to another upload as soon as the
    // list is loaded in a different order.
    EXPECT_EQ(hub_share_buffers(state()).chosen_hub_id, 42u);

    // The two entries change places while the dialog is open. The old position 1 now belongs to
    // "theirs" with id 5, so an upload by position would go to the wrong item.
    presenter_ctx.hub.hub_items = std::vector<ListItem>{{.id = 42, .name = "mine"}, {.id = 5, .name = "theirs"}};
    presenter_ctx.hub.hub_own_items[hc_arch] = {0};
    host_click(dialog_button(dialog, 0.35f));
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].hub_id, 42u) << "the kept id in a reordered list";
    EXPECT_EQ(uploads[0].name, "mine");
}

TEST_F(SchematicDetailsTest, TheMenuSwitchIsOfferedInTheFoundryOnlyAndStoresTheFlag) {
    // The pass outside the foundry comes first, on the fixture's own level; use_level then
    // switches to the foundry for the second pass.
    for (bool foundry : {false, true}) {
        SCOPED_TRACE(foundry);
        if (foundry) use_level("foundry", LevelKind::combinational, "a/b/current");
        write_schematic("a/b/current");
        open_host();
        std::optional<WindowRect> details = child_rect("##Host", "##FileDescription");
        ASSERT_TRUE(details.has_value());
        // The switch ends the margin (30) before the column's right edge, below the rows that start at 200.
        const float x = details->pos.x + details->size.x - 30.0f - 2.0f;
        // Probing a vertical strip finds the switch without knowing its exact row. Outside the
        // foundry the whole strip must stay without a hoverable item, which shows that the switch
        // is absent and not merely inactive.
        const std::optional<ImVec2> found = find_hoverable({x, details->pos.y + 200.0f}, {x, details->pos.y + 300.0f});
        ASSERT_EQ(found.has_value(), foundry);
        if (!foundry) continue;
        // The test compares with the value before the click, so it holds whichever way the flag
        // starts. The cache and the file are checked separately, because the cache alone would not
        // survive the next selection.
        const bool before = state().info_cache.at("a/b/current").visible_in_menu;
        host_click(*found);
        EXPECT_EQ(state().info_cache.at("a/b/current").visible_in_menu, !before);
        EXPECT_EQ(get_schematic_info(SanitizedFolder{"a/b/current"}).visible_in_menu, !before) << "stored";
    }
}

TEST_F(SchematicDetailsTest, TheAgreementIsStoredAndAFoundryShareOffersComponentUploads) {
    open_host();
    const WindowRect dialog = open_dialog(schematic_browser::HUB_SHARE_POPUP);
    EXPECT_FALSE(hub_has_agreed_to_license(state()));
    // The agreement's line, below the description's box; its box right of the text.
    const float y = dialog.pos.y + 72.0f + 300.0f + 20.0f + 4.0f;
    // Going from left to right, the first thing that reacts to the mouse is the link, as plain
    // text in front of it has no id.
    const std::optional<ImVec2> link = find_hoverable({dialog.pos.x + 20.0f, y}, {dialog.pos.x + dialog.size.x, y});
    ASSERT_TRUE(link.has_value()) << "the CC0 link";
    // The search goes on 30 pixels past the point where the link was first hit, so that it does
    // not report the link again instead of the box.
    const std::optional<ImVec2> box = find_hoverable({link->x + 30.0f, y}, {dialog.pos.x + dialog.size.x, y});
    ASSERT_TRUE(box.has_value());
    host_click(*box);
    EXPECT_TRUE(get_progress_bool(setting_hub_license_checkbox));
    EXPECT_TRUE(started.empty()) << "the box is not the link";

    // The scale is 1.5, so 20 design pixels become a spacing of 30, while the origin of 12 is
    // taken as it is and not scaled.
    const MarkupStyle agreement = schematic_browser::agreement_style(12.0, 1.5);
    EXPECT_EQ(agreement.line_spacing, 30.0) << "20 design pixels";
    EXPECT_EQ(agreement.origin_x, 12.0);

    EXPECT_EQ(schematic_browser::share_category(), hc_arch);
    // The category follows the global loaded_level at the time of the call, so changing the level
    // is enough to turn an architecture share into a component share.
    loaded_level = "foundry";
    EXPECT_EQ(schematic_browser::share_category(), hc_comp);
}

TEST_F(SchematicDetailsTest, TheLicenceLinkOpensTheDeedWithoutAShell) {
    schematic_browser::open_licence_page();
    // The program and the address are two separate arguments, so no character of the address is
    // interpreted by a shell.
    EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{"xdg-open", schematic_browser::CC0_DEED_URL}}));
    EXPECT_TRUE(std::string(schematic_browser::CC0_DEED_URL).starts_with("https://"));
}

TEST_F(SchematicDetailsTest, ExportTakesTheLevelsFolderOrAPickedOneAndAnErrorStaysInSight) {
    // The path ends in a slash because the level name is appended to it directly, as the expected
    // target folder shows.
    global_save_schematic_path = scratch.path("schematics") + "/";
    open_host();
    WindowRect dialog = open_dialog(schematic_browser::VERILOG_EXPORT_POPUP);
    // Only the output of the confirming click is captured; GetCapturedStdout also ends the
    // capture, so each export starts its own.
    testing::internal::CaptureStdout();
    host_click(dialog_button(dialog, 0.35f));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Exported the schematic to " + scratch.path("schematics") + "/" + BROWSER_LEVEL + "/\n")
        << "the export ends with the line that says where its files went";
    ASSERT_EQ(exports.size(), 1u);
    EXPECT_EQ(exports[0].export_to, scratch.path("schematics") + "/" + BROWSER_LEVEL + "/");
    // The name comes from the last part of the target folder: the level's name here, and "cpu"
    // once out/cpu is picked further down.
    EXPECT_EQ(exports[0].schematic_name, BROWSER_LEVEL);
    EXPECT_FALSE(exports[0].use_wor);
    host_frame();
    EXPECT_FALSE(is_shown(schematic_browser::VERILOG_EXPORT_POPUP));

    std::filesystem::create_directories(scratch.path("out/cpu"));
    dialog = open_dialog(schematic_browser::VERILOG_EXPORT_POPUP);
    // The answer of the folder picker has to be in place before the click on the pick button,
    // since that click asks for it.
    picked = scratch.path("out/cpu");
    host_click({dialog.pos.x + 20.0f + 200.0f + 10.0f, dialog.pos.y + 24.0f});
    // The option row: below the path row and the path's line, 20 apart.
    host_click({dialog.pos.x + 20.0f + 200.0f + 4.0f, dialog.pos.y + 79.0f});
    EXPECT_TRUE(get_progress_bool(setting_verilog_use_wor)) << "Use WOR is stored";
    // From here on the recorded export reports this error. The request is still noted, so its
    // folder, name and WOR option can be checked although it fails.
    export_error = "Failed to order the circuit";
    // Picking the folder and switching the option may have added sounds, so the list is emptied to
    // leave only those of the confirming click.
    sounds.clear();
    testing::internal::CaptureStdout();
    host_click(dialog_button(dialog, 0.35f));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Failed to export the schematic to " + scratch.path("out/cpu") + ": Failed to order the circuit\n");
    ASSERT_EQ(exports.size(), 2u);
    EXPECT_EQ(exports[1].export_to, scratch.path("out/cpu"));
    EXPECT_EQ(exports[1].schematic_name, "cpu");
    EXPECT_TRUE(exports[1].use_wor);
    host_frame();
    EXPECT_TRUE(is_shown(schematic_browser::VERILOG_EXPORT_POPUP)) << "an error keeps the dialog open";
    EXPECT_EQ(verilog_export_buffers(state()).error, "Failed to order the circuit");
    EXPECT_EQ(sounds, std::vector<Sound>{snd_button});
    global_save_schematic_path.clear();
}

}  // namespace
}  // namespace korvella::test
