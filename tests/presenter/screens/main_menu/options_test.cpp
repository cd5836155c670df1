// The options page: its panel and tabs, the general tab's rows and the control tab's key capture.
#include <gtest/gtest.h>

#include <filesystem>

#include "menu_fixture.hpp"
#include "model/store/language_files.hpp"
#include "model/store/progress_store.hpp"
#include "model/store/text_files.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/screens/main_menu/common.hpp"
#include "presenter/screens/main_menu/credits_page.hpp"

namespace korvella::test {
namespace {

using enum ImGuiKey;

// Puts the menu on the options page with its settings loaded. Tests find a control by the colour
// of its drawn rectangle inside a named window and click its centre, so a changed colour constant
// or a new control in the same colour shifts the indexes used below.
class Options : public MainMenuTest {
protected:
    void SetUp() override {
        MainMenuTest::SetUp();
        presenter_ctx.main_menu_page = MAIN_MENU_OPTIONS_PAGE;
        start_up();  // as the game does before its first frame
        // start_up hands the volumes to the audio, so the records are emptied after it. A test
        // that counts start-up calls runs start_up again itself.
        menu_calls() = {};
    }
    std::string panel() { return child_name("Main menu", "Options"); }
    // The scroll view is a child of the panel, so its full name is built on the panel's name.
    std::string scroll_view() { return child_name(panel(), "##ScrollView"); }
    // The frames of the general tab's controls, top to bottom: two sliders, four checkboxes, the language
    // list (with its arrow button beside it) and the save location.
    std::vector<Drawn> frames() { return runs_in_color(scroll_view(), COLOR_TAB_UNSELECTED); }
    // Clicks the tab that is not selected, so it opens the control tab only while the general tab
    // is showing. The general tab's controls share the colour but are drawn in the scroll view's
    // window and do not count here. A failed assertion leaves only this helper; the calling test
    // goes on.
    void open_control_tab() {
        idle();  // the tab bar lays its tabs out in its first frame
        const std::vector<Drawn> tabs = runs_in_color(panel(), COLOR_TAB_UNSELECTED);
        ASSERT_EQ(tabs.size(), 1u) << "the tab at rest";
        click(tabs[0].centre());
    }
};

// On the 1920 x 1080 screen 60% of the width is 1152, which leaves (1920 - 1152) / 2 = 384 on the
// left; 90% of the height is 972, which leaves (1080 - 972) / 2 = 54 above.
TEST_F(Options, ThePanelIsCentredAtSixtyByNinetyPercent) {
    idle(1);
    const std::optional<ImRect> rect = child_rect("Options");
    ASSERT_TRUE(rect.has_value());
    EXPECT_EQ(rect->Min.x, 384.0f);
    EXPECT_EQ(rect->Min.y, 54.0f);
    EXPECT_EQ(rect->GetWidth(), 1152.0f);
    EXPECT_EQ(rect->GetHeight(), 972.0f);
}

TEST_F(Options, SwitchingTabsPlaysButtonOnceAndStayingPlaysNothing) {
    idle();
    EXPECT_TRUE(menu_calls().sounds.empty());
    open_control_tab();
    EXPECT_EQ(options_page.is_open, (std::array<bool, 2>{false, true}));
    EXPECT_EQ(menu_calls().sounds, std::vector<Sound>{snd_button});
    idle();
    EXPECT_EQ(menu_calls().sounds.size(), 1u);
    // Leaving the page and coming back must restore the control tab without counting as a switch,
    // so the number of sounds stays at one.
    presenter_ctx.main_menu_page = MAIN_MENU_HOME_PAGE;
    idle();
    presenter_ctx.main_menu_page = MAIN_MENU_OPTIONS_PAGE;
    idle();
    EXPECT_EQ(options_page.is_open, (std::array<bool, 2>{false, true})) << "the tab left open shows again";
    EXPECT_EQ(menu_calls().sounds.size(), 1u);
}

TEST_F(Options, TheCloseButtonGoesHome) {
    idle(1);
    click_close_button("Options");
    EXPECT_EQ(presenter_ctx.main_menu_page, MAIN_MENU_HOME_PAGE);
    EXPECT_EQ(menu_calls().sounds, std::vector<Sound>{snd_button});
}

TEST_F(Options, StartUpHandsTheStoredVolumesToTheAudio) {
    start_up();
    // Each list holds exactly one value because the fixture emptied the records after its own
    // start_up. Volumes are stored in percent and handed over as fractions.
    EXPECT_EQ(menu_calls().music_volumes, std::vector<double>{0.25});
    EXPECT_EQ(menu_calls().sfx_volumes, std::vector<double>{0.10});
    // Values outside 0 to 100 are brought to the nearest end when loaded: 250 becomes 100 and -4
    // becomes 0.
    set_progress_int(setting_music_volume, 250);  // a hand-edited file
    set_progress_int(setting_effects_volume, -4);
    start_up();
    EXPECT_EQ(general_options.music_volume, 100);
    EXPECT_EQ(general_options.sfx_volume, 0);
}

TEST_F(Options, FreshSettingsShowEverythingOffAndEnglish) {
    start_up();
    idle();
    EXPECT_FALSE(general_options.color_blind_mode || general_options.accessibility_mode ||
                 general_options.window_mode || general_options.verilog_mode);
    EXPECT_EQ(general_options.selected_language, 0);
    // English is the language the texts are written in, so its label has no percentage, and
    // choosing it needs no restart note.
    EXPECT_EQ(general_options.language_labels[0], "English");
    EXPECT_EQ(general_options.language_labels[3], "Deutsch (0% done)") << "no language file is shipped";
    EXPECT_FALSE(restart_note_text().has_value());
    EXPECT_EQ(frames().size(), 9u);
}

// The labels are drawn at their own font scale, not at it times the tab bar's: at 800 x 600 (UI scale 5/12) the
// checkbox rows follow each other a label's line (font scale 1.3) and the item spacing (30) apart.
TEST_F(Options, AtASmallWindowTheRowsKeepTheirFontScales) {
    ImGui::GetIO().DisplaySize = {800.0f, 600.0f};
    idle();
    // The width decides the scale: 800 / 1920 is about 0.417, less than 600 / 1080, about 0.556.
    const double s = 800.0 / 1920.0;
    // The height of a text line at font scale k. The font's premultiplied scale is divided out, as
    // it is already part of the font's size.
    const auto line = [s](double k) { return HEADLESS_FONT_SIZE * k * s / igGetFontPremultipliedScale(font_regular); };
    const std::vector<Drawn> controls = frames();
    ASSERT_EQ(controls.size(), 9u);
    // Frames 2 to 5 are the checkboxes, so the loop compares the three gaps between them and
    // leaves out the sliders and the language list.
    for (size_t i = 2; i < 5; ++i) {
        EXPECT_NEAR(controls[i + 1].min.y - controls[i].min.y, line(1.3) + 30.0 * s, 1.0) << "row " << i;
    }
}

TEST_F(Options, DraggingTheEffectsSliderTicksAndStoresEveryChange) {
    start_up();
    idle(1);
    const Drawn slider = frames()[1];
    HeadlessInput input;
    input.mouse_pos = {slider.min.x + 2.0f, slider.centre().y};
    // One frame with the mouse resting on the slider comes before the press, so that the press
    // starts there.
    frame(input);
    input.mouse_down[0] = true;
    std::vector<int64_t> stored{};
    // Two of the six positions repeat the one before and must neither tick nor store. The other
    // four change the value; the first does so because the fresh volume is 10 and not 0.
    for (float x : {0.0f, 0.0f, 0.25f, 0.5f, 0.5f, 1.0f}) {
        input.mouse_pos.x = slider.min.x + x * (slider.max.x - slider.min.x);
        frame(input);
        stored.push_back(get_progress_int(setting_effects_volume));
    }
    const long ticks = std::count(menu_calls().sounds.begin(), menu_calls().sounds.end(), snd_tick);
    EXPECT_EQ(ticks, 4) << "0, then 25-ish, 50-ish and 100";
    // The button is still held here, so the 100 was stored during the drag and not on release.
    EXPECT_EQ(stored.back(), 100);
    EXPECT_EQ(menu_calls().sfx_volumes.back(), 1.0);
    EXPECT_EQ(menu_calls().sfx_volumes.size(), 5u) << "start-up and four changes";
    EXPECT_TRUE(menu_calls().music_volumes.size() == 1u);
}

TEST_F(Options, WindowModeOnFreshSettingsAsksForAWindowInTheMiddleOfTheScreen) {
    start_up();
    idle(1);
    // Frames 0 and 1 are the sliders, which makes 4 the third checkbox.
    const ImVec2 checkbox = frames()[4].centre();
    click(checkbox);
    EXPECT_TRUE(get_progress_bool(setting_window_mode));
    // A reference, so it also shows the calls made after the clear below.
    const auto& calls = fake_platform().calls;
    // A window of 1280 x 720 in the middle of 1920 x 1080 starts at (1920 - 1280) / 2 = 320 and
    // (1080 - 720) / 2 = 180. The first argument is 0 for a window and 1 for the way back, which
    // passes the same rectangle.
    ASSERT_NE(std::find(calls.begin(), calls.end(), "game_engine_change_window_mode(0, 320, 180, 1280, 720)"),
              calls.end());
    fake_platform().calls.clear();
    click(checkbox);
    EXPECT_FALSE(get_progress_bool(setting_window_mode));
    EXPECT_NE(std::find(calls.begin(), calls.end(), "game_engine_change_window_mode(1, 320, 180, 1280, 720)"),
              calls.end());
}

// One stored position and size with the place they must lead to. A position of -1, -1 and a size
// of 0, 0 mean that nothing is stored.
struct PlacementCase {
    WindowPosition position;
    WindowSize size;
    WindowPlacement expected;
};

TEST_F(Options, AWindowKeepsAStoredPlaceAndSize) {
    // Without a stored size the default 1280 x 720 is centred, even when a position such as 40, 30
    // is stored. A stored size without a position is centred: 800 x 600 gives 560, 240. A window
    // larger than the screen would start at a negative place, (1920 - 2560) / 2 = -320, and starts
    // at 0, 0 instead.
    const PlacementCase cases[] = {
        {{-1, -1}, {0, 0}, {{320, 180}, {1280, 720}}},    {{40, 30}, {0, 0}, {{320, 180}, {1280, 720}}},
        {{-1, -1}, {800, 600}, {{560, 240}, {800, 600}}}, {{40, 30}, {800, 600}, {{40, 30}, {800, 600}}},
        {{-1, -1}, {2560, 1440}, {{0, 0}, {2560, 1440}}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.size.width);
        EXPECT_EQ(window_placement(c.position, c.size, {1920.0f, 1080.0f}), c.expected);
    }
}

TEST_F(Options, PickingALanguageStoresItsNameAndShowsTheNoteInIt) {
    std::filesystem::create_directories(scratch.path() + "/translations");
    scratch.write("translations/German.txt", "$29594613477534 Bitte das Spiel neu starten.\n");
    start_up();
    idle(1);
    // Frame 6 is the language list, after two sliders and four checkboxes; its arrow button
    // follows as frame 7.
    const Drawn list = frames()[6];
    click(list.centre());
    idle(1);  // the list measures itself in its first frame
    const std::vector<ImGuiWindow*> popups = windows_named("##Combo_");
    ASSERT_EQ(popups.size(), 1u);
    // Fifteen entries below the popup's padding of 10, 5 pixels apart.
    const float entry = (popups[0]->ContentSize.y + 5.0f) / 15.0f;
    // The middle of entry 3, German. An entry's height here includes the gap of 5 below it, so
    // half the gap is taken off: with 20 pixels per entry, entry 3 covers 70 to 85 and the click
    // lands at 10 + 60 + 10 - 2.5 = 77.5.
    const ImVec2 german{popups[0]->Pos.x + 40.0f, popups[0]->Pos.y + 10.0f + 3.0f * entry + entry / 2.0f - 2.5f};
    click(german);
    EXPECT_EQ(get_progress_string(setting_language), "German");
    EXPECT_EQ(restart_note_text(), "Bitte das Spiel neu starten.");
    // Set directly, without a click. A language without a translation of the note falls back to
    // the English text.
    general_options.selected_language = 2;  // French has no file
    EXPECT_EQ(restart_note_text(), "You must restart the game for the language change to take effect.");
    general_options.selected_language = 0;
    EXPECT_FALSE(restart_note_text().has_value());
}

TEST_F(Options, LanguageLabelsCountTheTextsTheShippedFileTranslates) {
    std::filesystem::create_directories(scratch.path() + "/translations");
    scratch.write(std::string("translations/") + ENGLISH_TEXTS_FILE, "$1 one\n$2 two\n$3 three\n$4 four\n");
    // Entry 9 is unknown to the English file and is not counted, so three of four texts are
    // translated: 75%, though the file has four entries.
    scratch.write("translations/Polish.txt", "$1 jeden\n$2 dwa\n$3 trzy\n$9 obce\n");
    const std::string folder = scratch.path() + "/translations/";
    EXPECT_EQ(translated_percent("Polish", folder), 75);
    EXPECT_EQ(translated_percent("Czech", folder), 0);
    EXPECT_EQ(language_label(LANGUAGES[5], 75), "Polski (75% done)");
    // A stored name that is not in the language table selects row 0, English.
    EXPECT_EQ(SL_LANGUAGE_INDEX.from_stored("Klingon"), 0);
    EXPECT_EQ(SL_LANGUAGE_INDEX.from_stored("Czech"), 14);
}

// With the files the build ships, each language shows the share of the game's texts its file translates: the
// menus and credits are a few percent of them, but not none. The credits' translators name each of them.
TEST_F(Options, TheShippedLanguagesShowWhatTheirFilesTranslate) {
    const std::string folder = KORVELLA_TRANSLATIONS_DIR "/";
    // Must come before start_up, which works out the labels from the files in this folder.
    all_language_translation_entries().folder = folder;
    start_up();
    // A missing file turns into an empty text and so into no entries, and the assertion below
    // stops the test before the division by english.size().
    const TranslationEntries english = parse_language_file(read_text_file(folder + ENGLISH_TEXTS_FILE).value_or(""));
    ASSERT_GT(english.size(), 500u) << "every text of the game";
    // The numbers are rows of LANGUAGES and of the labels, which share one order.
    const std::pair<size_t, const char*> shipped[] = {{2, "Français"}, {3, "Deutsch"}, {5, "Polski"}};
    for (const auto& [row, own_name] : shipped) {
        SCOPED_TRACE(own_name);
        const TranslationEntries entries = read_language_entries(LANGUAGES[row].name, folder);
        ASSERT_GT(entries.size(), 20u);
        // A translated entry that English lacks would count in entries.size() but not in the
        // label, so this check also backs the percentage below.
        for (const auto& [entry, text] : entries) EXPECT_TRUE(english.contains(entry)) << "$" << entry;
        // Rounded down by the integer division: 30 of 700 texts would show as 4%.
        const size_t percent = entries.size() * 100 / english.size();
        EXPECT_GT(percent, 0u);
        EXPECT_EQ(general_options.language_labels[row],
                  std::string(own_name) + " (" + std::to_string(percent) + "% done)");
        EXPECT_NE(credits_placeholders()[0].second.find(LANGUAGES[row].name), std::string::npos);
    }
}

TEST_F(Options, TheSaveLocationFieldHoldsALongPathWhole) {
    // The path is 6 + 1500 = 1506 characters long and needs 1507 bytes with its terminating zero.
    // Short paths still get 1024 bytes, which leaves room for typing.
    const std::string path = "/home/" + std::string(1500, 'p');
    const std::vector<char> buffer = save_location_buffer(path);
    EXPECT_EQ(buffer.size(), path.size() + 1);
    EXPECT_EQ(std::string(buffer.data()), path);
    EXPECT_EQ(save_location_buffer("/short").size(), 1024u);
    start_up();
    EXPECT_EQ(std::string(general_options.save_location.data()), scratch.path());
    idle();
}

TEST_F(Options, ResetThenCancelChangesNothing) {
    start_up();
    idle(1);
    // The reset button is the only rectangle of this colour in the scroll view. In the popup,
    // Cancel is found by its text colour and the deletion by its button colour.
    const std::vector<Drawn> reset = runs_in_color(scroll_view(), COLOR_BUTTON_NORMAL);
    ASSERT_EQ(reset.size(), 1u);
    click(reset[0].centre());
    idle(1);  // the popup measures itself in its first frame
    const std::vector<Drawn> cancel = runs_in_color("##Popup_", COLOR_TEXT_POSITIVE);
    ASSERT_EQ(cancel.size(), 1u);
    click(cancel[0].centre());
    idle();
    EXPECT_TRUE(windows_named("##Popup_").empty());
    EXPECT_FALSE(std::filesystem::exists(scratch.path() + "/factory_reset.tmp"));
    EXPECT_FALSE(presenter_ctx.main_menu_flags.quit_requested);
}

TEST_F(Options, DeleteAllWritesTheMarkerAndEndsTheGameAfterTheFrame) {
    start_up();
    idle(1);
    // at(0) throws when the button is not drawn, which fails the test instead of reading past the
    // end.
    click(runs_in_color(scroll_view(), COLOR_BUTTON_NORMAL).at(0).centre());
    idle(1);
    const std::vector<Drawn> delete_all = runs_in_color("##Popup_", COLOR_BUTTON_NEGATIVE_NORMAL);
    ASSERT_EQ(delete_all.size(), 1u);
    click(delete_all[0].centre());
    // The deletion itself is not done here: the click leaves the marker file behind and asks the
    // game to quit.
    EXPECT_TRUE(std::filesystem::exists(scratch.path() + "/factory_reset.tmp"));
    EXPECT_TRUE(presenter_ctx.main_menu_flags.quit_requested);
}

TEST_F(Options, AResetThatCannotBePreparedKeepsTheGameRunning) {
    // A folder with something inside stands where the marker belongs, so no file of that name can
    // be opened for writing. The quit request must depend on the marker, or the game would end
    // without a reset.
    std::filesystem::create_directories(scratch.path() + "/factory_reset.tmp/held");  // the marker cannot be written
    idle(1);
    click(runs_in_color(scroll_view(), COLOR_BUTTON_NORMAL).at(0).centre());
    idle(1);
    testing::internal::CaptureStdout();
    click(runs_in_color("##Popup_", COLOR_BUTTON_NEGATIVE_NORMAL).at(0).centre());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Failed to prepare the factory reset: "), std::string::npos) << out;
    EXPECT_FALSE(presenter_ctx.main_menu_flags.quit_requested);
}

// ---- Control tab -----------------------------------------------------------------------------------------------

class ControlTab : public Options {
protected:
    // Opening the tab plays the button sound, so the sounds are cleared afterwards and each test
    // counts only its own.
    void SetUp() override {
        Options::SetUp();
        open_control_tab();
        menu_calls().sounds.clear();
    }
    // The middle of row i's combination: the 30 rows fill the scroll view's content, 30 pixels apart.
    ImVec2 row(int i) {
        // The 30 rows have 29 gaps between them, so one more gap of 30 makes the height divisible
        // by 30. With 20-pixel rows the content is 1470 high, a row takes (1470 + 30) / 30 = 50,
        // and the middle of row 10 lies 500 + 10 = 510 below the start. The positions come from
        // the last drawn frame, so the tab must have been drawn before.
        ImGuiWindow* view = windows_named(scroll_view()).front();
        const float pitch = (view->DC.CursorMaxPos.y - view->DC.CursorStartPos.y + 30.0f) / 30.0f;
        return {view->Pos.x + 0.75f * view->Size.x,
                view->DC.CursorStartPos.y + float(i) * pitch + (pitch - 30.0f) / 2.0f};
    }
    // A frame without input: every key is up, which ends a capture.
    void release() { frame(); }
    // Reads the saved setting and not the combination on display, which differ while keys are
    // held.
    int32_t stored(int i) { return int32_t(get_progress_int(control_options.shortcuts[size_t(i)].setting.key)); }
};

TEST_F(ControlTab, FreshSettingsShowTheDefaults) {
    // Combinations in their stored form, in row order. Modifiers sit in the low bits: row 10 is
    // Ctrl + Z with 0x3C000001, row 11 is Ctrl + Shift + Z with 0x3C000003. A changed default
    // would also change what players without stored shortcuts get.
    const uint32_t defaults[SHORTCUT_COUNT] = {0x0D000000, 0x28000001, 0x27000001, 0x34000001, 0x36000001, 0x33000000,
                                               0x39000000, 0x23000000, 0x35000000, 0x26000000, 0x3C000001, 0x3C000003,
                                               0x25000001, 0x38000001, 0x3A000001, 0x23000001, 0x40000000, 0x41000000,
                                               0x42000000, 0x1A000000, 0x1B000000, 0x1C000000, 0x1D000000, 0x1E000000,
                                               0x1F000000, 0x20000000, 0x21000000, 0x22000000, 0x19000000, 0x57000000};
    for (size_t i = 0; i < SHORTCUT_COUNT; ++i) {
        SCOPED_TRACE(control_options.shortcuts[i].label.default_text);
        EXPECT_EQ(uint32_t(to_int32(control_options.shortcuts[i].combo)), defaults[i]);
        EXPECT_EQ(control_options.shortcuts[i].translated_label, control_options.shortcuts[i].label.default_text);
    }
    EXPECT_EQ(to_str(control_options.shortcuts[11].combo), "Ctrl + Shift + Z");
    EXPECT_EQ(to_str(control_options.shortcuts[29].combo), "Minus");
}

TEST_F(ControlTab, ClickingARowStartsACaptureAndCtrlYIsStoredOnRelease) {
    click(row(10));
    EXPECT_EQ(control_options.selected_shortcut, 10);
    EXPECT_EQ(menu_calls().sounds, std::vector<Sound>{snd_button});
    hold({LeftCtrl});
    EXPECT_EQ(to_str(control_options.shortcuts[10].combo), "Ctrl + Z") << "modifiers alone change nothing";
    // The row follows the held keys at once, while the setting keeps Ctrl + Z until the release
    // below writes it.
    hold({LeftCtrl, Y});
    EXPECT_EQ(to_str(control_options.shortcuts[10].combo), "Ctrl + Y");
    EXPECT_EQ(uint32_t(stored(10)), 0x3C000001u) << "stored on release only";
    release();
    EXPECT_EQ(uint32_t(stored(10)), 0x3B000001u);
    EXPECT_EQ(control_options.selected_shortcut, -1);
    // The first sound belongs to the click on the row, the second to the saved combination.
    EXPECT_EQ(menu_calls().sounds, (std::vector<Sound>{snd_button, snd_button}));
}

// Escape ends the capture, so row 0 keeps its stored default and no row stays selected.
TEST_F(ControlTab, EscapeBindsNothing) {
    click(row(0));
    hold({Escape});
    release();
    EXPECT_EQ(uint32_t(stored(0)), 0x0D000000u);
    EXPECT_EQ(control_options.selected_shortcut, -1);
}

TEST_F(ControlTab, PanKeysDropTheirModifiers) {
    click(row(6));
    // Ctrl is held but must not be saved for a pan key; after one more frame the row shows the
    // reduced combination too.
    hold({LeftCtrl, UpArrow});
    release();
    EXPECT_EQ(load(SL_PAN_UP), (KeyCombo{false, false, false, {UpArrow}}));
    idle(1);
    EXPECT_EQ(control_options.shortcuts[6].combo, (KeyCombo{false, false, false, {UpArrow}}));
}

// The held keys shrink from A and B to B alone before the release. What counts is the last
// combination held, not the largest one, and the empty frame of the release does not replace it.
TEST_F(ControlTab, TheLastCombinationHeldIsBound) {
    click(row(1));
    hold({A});
    hold({A, B});
    hold({B});
    release();
    EXPECT_EQ(load(SL_COLOR_WIRE), (KeyCombo{false, false, false, {B}}));
}

// The row may show more keys than the stored form takes: five are displayed, and the fifth, E, is
// lost on release.
TEST_F(ControlTab, FiveKeysStoreTheirFirstFour) {
    click(row(2));
    hold({A, B, C, D, E});
    EXPECT_EQ(control_options.shortcuts[2].combo.keys.size(), 5u) << "shown while held";
    release();
    EXPECT_EQ(load(SL_COLOR_WIRE_CLUSTER).keys, (std::vector<ImGuiKey>{A, B, C, D}));
}

TEST_F(ControlTab, ClickingAnotherRowMovesTheCaptureWithoutSaving) {
    click(row(3));
    click(row(4));
    EXPECT_EQ(control_options.selected_shortcut, 4);
    hold({K});
    release();
    // Row 3 keeps its default although its capture had begun; K goes to row 4 alone.
    EXPECT_EQ(uint32_t(stored(3)), 0x34000001u);
    EXPECT_EQ(load(SL_COMMENT_WIRE), (KeyCombo{false, false, false, {K}}));
}

}  // namespace
}  // namespace korvella::test
