/*
 * Checks the popup state of a board: opening, toggling and reopening one slot, the queries over
 * all slots, the closing of the modals, and the text buffers that the browsers and the program
 * editor own. A popup holds its data with the flags is_open, was_open and is_focused; no manager
 * runs here, so the tests set was_open by hand. In these cases open and toggle leave was_open as
 * it is, while reopen clears it so that on_open runs again. The last tests also change
 * process-wide state, which their fixture resets after each one.
 */
#include "presenter/state/popups.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/core/model_state.hpp"
#include "model/store/progress_store.hpp"

namespace korvella {
namespace {

// The braces list the data, is_open, was_open and the focus flag. Opening an open popup swaps "12"
// for "34" and leaves was_open set. The argument of toggle counts only when the call opens: the
// first one closes and ignores "56", the second opens with it.
TEST(OpenAndToggle, OpenSwapsTheDataAndToggleKeepsItWhenClosing) {
    Popup<std::string> popup{};
    popup.was_open = true;  // as the manager leaves an open popup
    open(popup, std::string("12"));
    open(popup, std::string("34"));
    EXPECT_EQ(popup, (Popup<std::string>{"34", true, true, false}));  // on_open does not run again

    toggle(popup, std::string("56"));
    EXPECT_EQ(popup, (Popup<std::string>{"34", false, true, false}));
    toggle(popup, std::string("56"));
    EXPECT_EQ(popup, (Popup<std::string>{"56", true, true, false}));
}

// Incoming data carries a loaded path and a loaded state of 2.5, so a test can see whether open
// takes them over or keeps what the popup already holds.
IdeState editor_for(int64_t component_id, const std::string& loaded) {
    IdeState data{};
    data.component_id = component_id;
    data.loaded_path = AsmRelativePath{loaded};
    data.loaded_state = 2.5;
    return data;
}

// For the editor, open does not swap the data as a whole. The component id comes from the new data
// (7, then 8), while the loaded path, the loaded state and the spec path stay as the popup has
// them: 9.0 survives, and the incoming 2.5 is dropped.
TEST(OpenProgramEditor, KeepsTheLoadedFileAcrossNewData) {
    Popup<IdeState> ide{};
    open(ide, editor_for(7, "first.asm"));
    EXPECT_EQ(ide.data.component_id, 7);
    EXPECT_EQ(ide.data.loaded_path, AsmRelativePath{});  // the loaded file is the editor's own business
    // Stands for what the editor itself writes once it has been shown. The second open must not
    // overwrite any of it, or switching components would lose the file on display.
    ide.data.loaded_path = AsmRelativePath{"shown.asm"};
    ide.data.loaded_state = 9.0;
    ide.data.isa_spec_path = IsaSpecPath{"arch/spec.isa"};
    ide.was_open = true;

    open(ide, editor_for(8, "other.asm"));
    EXPECT_EQ(ide.data.component_id, 8);
    EXPECT_EQ(ide.data.loaded_path, AsmRelativePath{"shown.asm"});
    EXPECT_EQ(ide.data.loaded_state, 9.0);
    EXPECT_EQ(ide.data.isa_spec_path, IsaSpecPath{"arch/spec.isa"});
    EXPECT_TRUE(ide.was_open);
}

// On a closed popup reopen changes nothing, not even the data. On an open one it merges the data
// as open does, so "shown.asm" stays and 9 replaces 7, and then clears was_open.
TEST(ReopenProgramEditor, ReloadsAnOpenEditorAndLeavesAClosedOneAlone) {
    Popup<IdeState> ide{};
    reopen(ide, editor_for(7, "x.asm"));
    EXPECT_EQ(ide, Popup<IdeState>{});

    open(ide, editor_for(7, ""));
    ide.data.loaded_path = AsmRelativePath{"shown.asm"};
    ide.was_open = true;
    reopen(ide, editor_for(9, "x.asm"));
    EXPECT_EQ(ide.data.component_id, 9);
    EXPECT_EQ(ide.data.loaded_path, AsmRelativePath{"shown.asm"});
    EXPECT_TRUE(ide.is_open);
    EXPECT_FALSE(ide.was_open);  // the manager runs on_open again next frame
}

// Each slot's open and focused flags, and what the three queries answer with only that slot set.
struct QueryCase {
    const char* slot;
    // Receives a default BoardPopups and changes one slot; the "none" case leaves it untouched.
    std::function<void(BoardPopups&)> set;
    bool all_modals_hidden;
    bool all_hidden;
    bool any_focused;
};

// T is deduced from the member pointer, so one helper serves slots with different data types. The
// returned function holds its arguments by value and can outlive the call.
template <typename T>
std::function<void(BoardPopups&)> set_flags(Popup<T> BoardPopups::*slot, bool is_open, bool is_focused) {
    return [slot, is_open, is_focused](BoardPopups& popups) {
        (popups.*slot).is_open = is_open;
        (popups.*slot).is_focused = is_focused;
    };
}

TEST(PopupQueries, EverySlotOpenAloneAndWithItsFocus) {
    using P = BoardPopups;
    // The slots fall into groups. The six plain modals count as focused as soon as they are open,
    // but the linker needs its focus flag too. Manual, ide, punch_card, hex_editor, file_browser
    // and schematic_browser are not modal and need both flags for focus. Dialogue and console
    // count as visible but not as focused, and instruction_overture affects none of the three
    // answers. A focus flag on a closed popup is ignored, as "manual closed but focused" shows.
    const QueryCase cases[] = {
        {"none", [](BoardPopups&) {}, true, true, false},
        {"manual", set_flags(&P::manual, true, false), true, false, false},
        {"manual focused", set_flags(&P::manual, true, true), true, false, true},
        {"manual closed but focused", set_flags(&P::manual, false, true), true, true, false},
        {"instruction_overture", set_flags(&P::instruction_overture, true, true), true, true, false},
        {"wire_comment_editor", set_flags(&P::wire_comment_editor, true, false), false, false, true},
        {"cycle_editor", set_flags(&P::cycle_editor, true, false), false, false, true},
        {"cycle_speed_editor", set_flags(&P::cycle_speed_editor, true, false), false, false, true},
        {"word_size_editor", set_flags(&P::word_size_editor, true, false), false, false, true},
        {"static_value_editor", set_flags(&P::static_value_editor, true, false), false, false, true},
        {"address_jumper", set_flags(&P::address_jumper, true, false), false, false, true},
        {"ide", set_flags(&P::ide, true, false), true, false, false},
        {"ide focused", set_flags(&P::ide, true, true), true, false, true},
        {"linker not yet drawn", set_flags(&P::assembler_watchee_linker, true, false), false, false, false},
        {"linker focused", set_flags(&P::assembler_watchee_linker, true, true), false, false, true},
        {"punch_card", set_flags(&P::punch_card, true, false), true, false, false},
        {"punch_card focused", set_flags(&P::punch_card, true, true), true, false, true},
        {"hex_editor", set_flags(&P::hex_editor, true, false), true, false, false},
        {"hex_editor focused", set_flags(&P::hex_editor, true, true), true, false, true},
        {"file_browser focused", set_flags(&P::file_browser, true, true), true, false, true},
        {"dialogue focused", set_flags(&P::dialogue, true, true), true, false, false},
        {"schematic_browser", set_flags(&P::schematic_browser, true, false), true, false, false},
        {"schematic_browser focused", set_flags(&P::schematic_browser, true, true), true, false, true},
        {"console focused", set_flags(&P::console, true, true), true, false, false},
    };
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.slot);
        // Fresh popups for each case, so that no slot from an earlier row can decide an answer.
        BoardPopups popups{};
        c.set(popups);
        EXPECT_EQ(is_all_modals_hidden(popups), c.all_modals_hidden);
        EXPECT_EQ(is_all_hidden(popups), c.all_hidden);
        EXPECT_EQ(is_any_focused(popups), c.any_focused);
    }
}

// Opens all sixteen slots, so that closing one too many shows as clearly as missing one. The seven
// are the wire comment, cycle, cycle speed, word size, static value and address jumper popups, and
// the linker.
TEST(HideAllModals, ClosesTheSevenModalsOnlyAndEmptiesTheLinkCountInPlace) {
    BoardPopups popups{};
    popups.manual.is_open = true;
    popups.instruction_overture.is_open = true;
    popups.wire_comment_editor.is_open = true;
    popups.cycle_editor.is_open = true;
    popups.cycle_speed_editor.is_open = true;
    popups.word_size_editor.is_open = true;
    popups.static_value_editor.is_open = true;
    popups.address_jumper.is_open = true;
    popups.ide.is_open = true;
    // The linker is opened with real data because hide_all_modals also edits it: the count "16"
    // has to go and the prefix "reg_" has to stay.
    open(popups.assembler_watchee_linker,
         {make_text_buffer<LINK_RAM_FIELD_CAPACITY>("reg_"), make_text_buffer<LINK_RAM_FIELD_CAPACITY>("16"), 0,
          bits(8)});
    popups.punch_card.is_open = true;
    popups.hex_editor.is_open = true;
    popups.file_browser.is_open = true;
    popups.dialogue.is_open = true;
    popups.schematic_browser.is_open = true;
    popups.console.is_open = true;

    hide_all_modals(popups);
    EXPECT_TRUE(is_all_modals_hidden(popups));
    for (bool still_open : {popups.manual.is_open, popups.instruction_overture.is_open, popups.ide.is_open,
                            popups.punch_card.is_open, popups.hex_editor.is_open, popups.file_browser.is_open,
                            popups.dialogue.is_open, popups.schematic_browser.is_open, popups.console.is_open}) {
        EXPECT_TRUE(still_open);
    }
    const AssemblerWatcheeLinkerData& linker = popups.assembler_watchee_linker.data;
    EXPECT_EQ(text_of(linker.count), "");
    // Compares the whole buffer and not just its text. If only the first byte were cleared, the
    // "6" of "16" would still lie behind the NUL while the text already read as empty.
    EXPECT_EQ(linker.count, TextBuffer<LINK_RAM_FIELD_CAPACITY>{});  // still 30 bytes, every one NUL
    EXPECT_EQ(text_of(linker.name_prefix), "reg_");
}

// The cache is emptied even though its one entry is for the very path being selected.
TEST(FileBrowserState, SelectingAPathEmptiesTheInfoCache) {
    SchematicFileBrowser browser{};
    browser.info_cache["a/b"] = {};
    set_selected_path(browser, "a/b");
    EXPECT_EQ(selected_path(browser), "a/b");
    EXPECT_TRUE(browser.info_cache.empty());
}

// The browser overload empties all three text buffers, so nothing typed earlier shows at the next
// opening. The editor overload takes the number of watchers and only adds buffers: asking for 3, 1
// and 150 gives sizes 3, 3 and 150, and "reg_2" at index 2 survives the growth.
TEST(InitBuffers, BrowsersEmptyTheirBuffersAtEveryOpeningTheEditorGrowsItsWithTheWatchers) {
    ProgramFileBrowser browser{};
    set_text(browser.new_folder_name, "folder");
    set_text(browser.rename_text, "name");
    set_text(browser.owner_text, "text");
    init_buffers(browser);
    EXPECT_EQ(browser, ProgramFileBrowser{});

    IdeState editor{};
    init_buffers(editor, 3);
    // ASSERT and not EXPECT, because the next line indexes the vector and a shorter one would be
    // read out of bounds.
    ASSERT_EQ(editor.watcher_name_buffers.size(), 3u);
    set_text(editor.watcher_name_buffers[2], "reg_2");
    init_buffers(editor, 1);
    EXPECT_EQ(editor.watcher_name_buffers.size(), 3u) << "never shrunk";
    init_buffers(editor, 150);
    ASSERT_EQ(editor.watcher_name_buffers.size(), 150u) << "one buffer per watcher, past the old hundred";
    EXPECT_EQ(text_of(editor.watcher_name_buffers[2]), "reg_2");
    EXPECT_EQ(text_of(editor.watcher_name_buffers[149]), "");
}

// Progress values, schematic folder and loaded level are globals shared by all tests of the
// process. The values are copied before each test and put back after it; the other two are set to
// fixed values, so a test must assign them itself when it depends on them.
class DialogBuffersTest : public ::testing::Test {
protected:
    void SetUp() override { saved_values = progress_values(); }
    void TearDown() override {
        progress_values() = saved_values;
        global_save_schematic_path.clear();
        loaded_level = "introduction";
    }
    ProgressValues saved_values{};
};

// Calling an accessor is enough to create the hub buffers. The licence setting is copied at that
// point, so turning it off later does not reach a browser that already has them.
TEST_F(DialogBuffersTest, HubBuffersReadTheLicenceSettingOnceOnFirstUse) {
    progress_values()[setting_hub_license_checkbox].b_val = true;
    SchematicFileBrowser browser{};
    EXPECT_EQ(text_of(hub_description(browser)), "");
    EXPECT_TRUE(hub_has_agreed_to_license(browser));
    EXPECT_EQ(hub_name(browser).capacity(), 128u);
    EXPECT_EQ(hub_description(browser).capacity(), 1024u);

    set_text(hub_name(browser), "Adder");
    progress_values()[setting_hub_license_checkbox].b_val = false;
    EXPECT_TRUE(hub_has_agreed_to_license(browser));
    // The accessor returns a reference into hub_share, so a checkbox can write straight to it.
    hub_has_agreed_to_license(browser) = false;  // written in place
    EXPECT_FALSE(browser.hub_share->has_agreed_to_license);
    EXPECT_EQ(text_of(hub_name(browser)), "Adder");
}

// The path is the global folder, the level name and a slash, and at most 1023 bytes of text fit.
// Each case uses a new browser, so no buffer filled for an earlier folder can answer.
TEST_F(DialogBuffersTest, TheExportFolderIsTheLevelsSchematicFolderCutToTheBuffer) {
    progress_values()[setting_verilog_use_wor].b_val = true;
    global_save_schematic_path = "/home/p/schematics/";
    loaded_level = "adder";
    SchematicFileBrowser browser{};
    EXPECT_EQ(text_of(verilog_path(browser)), "/home/p/schematics/adder/");
    EXPECT_TRUE(verilog_to_use_wor(browser));

    // 1022 ASCII bytes, then a 2-byte character that would end at byte 1024: cut before it.
    global_save_schematic_path = "/" + std::string(1021, 'x');
    // One character of two bytes in UTF-8. After 1022 bytes there is room for its first byte only,
    // and keeping that would leave invalid text, so both bytes go.
    loaded_level = "\xC3\xA9";
    SchematicFileBrowser long_folder{};
    EXPECT_EQ(text_of(verilog_path(long_folder)), "/" + std::string(1021, 'x'));
    // Here the folder alone is too long: of 1030 single-byte characters the first 1023 stay.
    global_save_schematic_path = std::string(1030, 'y');
    SchematicFileBrowser longer{};
    EXPECT_EQ(text_of(verilog_path(longer)), std::string(1023, 'y'));
}

}  // namespace
}  // namespace korvella
