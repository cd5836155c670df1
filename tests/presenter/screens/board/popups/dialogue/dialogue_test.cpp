/*
 * Drives the dialogue popup frame by frame in the headless GUI and checks what it shows, plays,
 * loads and leaves in its entry list. open_dialogue stores the entries reversed with the
 * initialize entry last, so the list is worked off from its back. The first frame spends the
 * initialize entry and sounds the page behind it; the second draws that page or carries out its
 * action, which is why tests often run two frames before they look. Sounds and level loads land in
 * `calls`, which the table-driven tests clear between cases because one fixture serves the whole
 * table.
 */
#include "presenter/screens/board/popups/dialogue/dialogue.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "dialogue_fixture.hpp"
#include "presenter/flows/levels/level_design.hpp"

namespace korvella {
namespace {

using test::SCREEN;

class DialoguePopup : public test::DialogueTest {
protected:
    // The live list, not a copy: a size taken before a click has to be stored as a value to be
    // compared afterwards.
    std::vector<DialogueEntry>& entries() { return dialogue_popup().data.entries; }

    // Runs frames until the dialogue closed, at most `limit`.
    void run_to_close(int limit = 5) {
        // Reaching the limit ends the loop silently, so callers still check is_open themselves.
        for (int f = 0; f < limit && dialogue_popup().is_open; ++f) frame();
    }

    // Gates share y = 7, so a camera centred on one is told from the others by x alone.
    static Component gate(const std::string& level_id, int16_t x) {
        return Component{.kind = com_level_gate, .position = {x, 7}, .user_label = level_id};
    }
};

TEST_F(DialoguePopup, AnEmptyListClosesInItsFirstFrameWithoutAWindow) {
    // Opened directly, since open_dialogue would add an initialize entry and the list would not be
    // empty.
    open(dialogue_popup(), DialogueData{});
    frame();
    EXPECT_FALSE(dialogue_popup().is_open);
    EXPECT_FALSE(dialogue_shown());
    EXPECT_TRUE(calls.sounds.empty());
}

TEST_F(DialoguePopup, AMentorPageComesCentredInTheFrameAfterTheInitializeEntry) {
    open_dialogue({{dia_mentor_left, "Hello there."}});
    frame();
    EXPECT_FALSE(dialogue_shown()) << "the initialize entry draws nothing";
    EXPECT_EQ(calls.sounds, std::vector<Sound>{snd_button});
    frame();
    ASSERT_TRUE(dialogue_shown());
    const test::WindowRect window = *dialogue_window();
    EXPECT_GE(window.size.x, std::floor(0.59f * SCREEN.x)) << "the GUI keeps whole pixels";
    // The height is a share of the screen's width, not of its height.
    EXPECT_FLOAT_EQ(window.size.y, 0.35f * SCREEN.x);
    EXPECT_NEAR(window.pos.x + window.size.x / 2.0f, SCREEN.x / 2.0f, 0.5f);
    EXPECT_NEAR(window.pos.y + window.size.y / 2.0f, SCREEN.y / 2.0f, 0.5f);
    EXPECT_NE(text_drawn().find("Close"), std::string::npos) << "the only entry left";
    EXPECT_EQ(text_drawn().find("Continue"), std::string::npos);
}

// Three info pages read "Continue", "Continue", "Close"; each click finishes its page once, and the next
// page sounds as it comes.
TEST_F(DialoguePopup, InfoPagesAreClickedThroughAndTheDialogueCloses) {
    open_dialogue({{dia_info_left, "One"}, {dia_info_centered, "Two"}, {dia_info_left, "Three"}});
    // Spends the initialize entry, so the sizes compared in the loop count pages only.
    frame();
    for (const char* label : {"Continue", "Continue", "Close"}) {
        SCOPED_TRACE(label);
        frame();
        ASSERT_TRUE(dialogue_shown());
        EXPECT_NE(text_drawn().find(label), std::string::npos);
        const size_t left = entries().size();
        click_info_button();
        EXPECT_EQ(entries().size(), left - 1);
    }
    // One sound as each page is reached: the first from the initialize entry, the other two from
    // the clicks on "One" and "Two". The click on "Close" reaches no page and adds none.
    EXPECT_EQ(calls.sounds, (std::vector<Sound>{snd_button, snd_button, snd_button}));
    frame();
    EXPECT_FALSE(dialogue_popup().is_open);
    EXPECT_FALSE(dialogue_shown());
    EXPECT_TRUE(is_all_hidden(popups()));
}

// The page is not finished; the entries wait for the next opening, which replaces them.
TEST_F(DialoguePopup, TheTitleBarsCloseButtonClosesTheWholeDialogue) {
    open_dialogue({{dia_info_left, "One"}, {dia_info_left, "Two"}});
    frame();
    frame();
    const test::WindowRect window = *dialogue_window();
    click({window.pos.x + window.size.x - 22.0f, window.pos.y + 22.0f});
    EXPECT_FALSE(dialogue_popup().is_open);
    // The initialize entry is gone, and both pages are still there.
    EXPECT_EQ(entries().size(), 2u);
    EXPECT_EQ(calls.sounds, std::vector<Sound>{snd_button}) << "only the first page's";
}

// A kind of page and the sounds expected in the frame that reaches it; an empty list means it
// comes silently.
struct PageSoundCase {
    DialogueKind next;
    std::vector<Sound> sounds;
};

TEST_F(DialoguePopup, ThePageReachedSoundsByItsKind) {
    const PageSoundCase cases[] = {
        {dia_info_left, {snd_button}},   {dia_info_centered, {snd_button}},   {dia_mentor_left, {snd_button}},
        {dia_mentor_centered, {snd_button}}, {dia_mentor_smile, {snd_button}}, {dia_unlocks, {snd_level_complete}},
        {dia_manual, {}},                {dia_overture, {}},                  {dia_finalize, {}},
    };
    for (const PageSoundCase& c : cases) {
        SCOPED_TRACE(to_text(c.next));
        calls.sounds.clear();
        dialogue_popup() = {};
        open_dialogue({{c.next, ""}});
        // One frame is enough: the sound belongs to reaching the page, before the page has been
        // built.
        frame();
        EXPECT_EQ(calls.sounds, c.sounds);
    }
}

TEST_F(DialoguePopup, AManualEntryOpensTheManualAtItsPage) {
    open_dialogue({{dia_manual, "Basics/Wires"}, {dia_info_left, "Read on."}});
    frame();
    frame();
    EXPECT_TRUE(popups().manual.is_open);
    EXPECT_EQ(popups().manual.data.entry, init_popup_manual("Basics/Wires").entry);
    // The manual entry finishes in the frame that opens the manual, without a click, and the info
    // page is next.
    EXPECT_EQ(entries(), (std::vector<DialogueEntry>{{dia_info_left, "Read on."}}));
}

TEST_F(DialoguePopup, OvertureEntriesToggleTheInstructionExplainer) {
    load("overture_2_alu");
    open_dialogue({{dia_overture, ""}, {dia_overture, ""}});
    // One frame for the initialize entry, then one for each overture entry: the first opens the
    // explainer, the second closes it.
    frame();
    frame();
    EXPECT_TRUE(popups().instruction_overture.is_open);
    EXPECT_EQ(popups().instruction_overture.data, (InstructionOvertureData{true, false, false, 0}));
    frame();
    EXPECT_FALSE(popups().instruction_overture.is_open);

    // A level without the explainer opens nothing; the entry is finished all the same.
    load("adder");
    open_dialogue({{dia_overture, ""}});
    frame();
    frame();
    EXPECT_FALSE(popups().instruction_overture.is_open);
    EXPECT_TRUE(entries().empty());
}

// The level loaded while the dialogue ends, the map expected to replace it, and where the camera
// should then be.
struct FinalizeCase {
    const char* finished;
    const char* map;
    std::optional<Vector2> camera;  // none: where it was
};

// After the closing entry the map comes back centred on the first gate of the level just finished.
TEST_F(DialoguePopup, TheClosingEntryBringsBackTheMapOnTheLevelFinished) {
    // The recorded load fails for a level the campaign lacks and leaves `loaded_level` as it was,
    // so the maps have to be added first.
    add_campaign_level("main");
    add_campaign_level("not_gate");
    // Two gates for "adder" show that the first one counts: the camera goes to x = 40, not 90.
    // "orphan" has no gate on this map.
    calls.boards["main"] = board_of({gate("xor", 3), gate("adder", 40), gate("adder", 90)});
    calls.boards["not_gate"] = board_of({gate("nand_gate", -12)});
    const FinalizeCase cases[] = {
        {"adder", "main", Vector2{40.0f, 7.0f}},
        {"nand_gate", "not_gate", Vector2{-12.0f, 7.0f}},
        {"orphan", "main", std::nullopt},
    };
    for (const FinalizeCase& c : cases) {
        SCOPED_TRACE(c.finished);
        load(c.finished);
        calls.loads.clear();
        // No gate lies at (5, 5), so a camera still there was not moved by the closing entry.
        center_focus(calls.camera, {5.0f, 5.0f});
        // A glide under way, expected to be dropped exactly when the camera is centred on a gate;
        // for "orphan" it stays.
        presenter_ctx.board.camera_target = CameraTarget{.duration = 1.0};
        dialogue_popup() = {};
        open_dialogue({{dia_finalize, ""}});
        frame();
        frame();
        EXPECT_EQ(calls.loads, std::vector<std::string>{c.map});
        EXPECT_EQ(loaded_level, c.map);
        const Vector2 expected = c.camera.value_or(Vector2{5.0f, 5.0f});
        EXPECT_NEAR(get_camera_position(calls.camera).x, expected.x, 0.01f);
        EXPECT_NEAR(get_camera_position(calls.camera).y, expected.y, 0.01f);
        EXPECT_EQ(presenter_ctx.board.camera_target.has_value(), !c.camera.has_value()) << "the glide stops";
        run_to_close();
        EXPECT_FALSE(dialogue_popup().is_open);
        // Still the one load from before: closing does not load the map again.
        EXPECT_EQ(calls.loads.size(), 1u);
    }
}

// The level set to follow "adder", the level loaded once the page is finished, and the entries
// still waiting then.
struct OnwardsCase {
    const char* next_level;
    const char* loaded_after;
    std::vector<DialogueEntry> entries_after;
};

// After the level-complete page the next level loads at once, without a sound; the closing entry of the
// level left goes with it. A next level that does not load leaves the dialogue going on to the map.
TEST_F(DialoguePopup, OnwardsLoadsTheNextLevelAndDropsTheEntriesLeft) {
    add_campaign_level("main");
    // "latch" can load, while "gone" is left out of the campaign so that its load fails.
    add_campaign_level("latch");
    const OnwardsCase cases[] = {
        {"latch", "latch", {}},
        {"gone", "adder", {{dia_finalize, ""}}},
        {"", "adder", {{dia_finalize, ""}}},
    };
    for (const OnwardsCase& c : cases) {
        SCOPED_TRACE(c.next_level);
        load("adder");
        campaign.levels["adder"].next_level = c.next_level;
        // Nothing to show or copy: the page is skipped when a level follows, otherwise it waits for Onwards.
        campaign.levels["adder"].no_score = true;
        // Empties the record in place; dialogue_calls() points to this same member, so the
        // services go on recording into it.
        calls = {};
        dialogue_popup() = {};
        open_dialogue({{dia_unlocks, ""}, {dia_finalize, ""}});
        frame();
        frame();
        if (std::string(c.next_level).empty()) {
            EXPECT_TRUE(calls.loads.empty());
            click_onwards();
        }
        // The recorder notes the id before it looks it up in the campaign, so a load that fails is
        // listed as well.
        EXPECT_EQ(calls.loads, std::vector<std::string>{c.next_level});
        EXPECT_EQ(loaded_level, c.loaded_after);
        EXPECT_EQ(calls.sounds, std::vector<Sound>{snd_level_complete}) << "only the page's own";
        EXPECT_EQ(entries(), c.entries_after);
        run_to_close();
        EXPECT_FALSE(dialogue_popup().is_open);
        const std::vector<std::string> map_loaded{c.next_level, "main"};
        // With the closing entry dropped, the next level stays the only load. With it kept, the
        // map follows: for "gone" the loads are "gone", then "main".
        EXPECT_EQ(calls.loads, c.entries_after.empty() ? std::vector<std::string>{c.next_level} : map_loaded);
    }
}

}  // namespace
}  // namespace korvella
