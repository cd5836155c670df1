/*
 * Runs the level complete page frame by frame in a headless window and checks what it draws, where
 * its buttons react and which saves it asks for. The fixture swaps the page's save service for a
 * recorder that logs requests and replies from a prepared list, so a test fills that list before
 * the frame that saves. The outcome lands in save_result, which lives across frames: while it is
 * empty a frame may make the first save, and a conflict in it replaces "Onwards" by the settling
 * buttons. Clicks go to fixed points derived from the panel's geometry, and the message wording is
 * tested without a GUI.
 */
#include "presenter/screens/board/popups/dialogue/unlock/level_complete.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../dialogue_fixture.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella {
namespace {

using test::PAGE_POS;
using test::PAGE_WINDOW;

// The panel's place depends on this size: 960 - 432 puts its left edge at 528, and 480 - 24 makes
// it 456 high. A change here also means changing panel_point and the expected rectangles.
constexpr ImVec2 COMPLETE_SIZE{960.0f, 480.0f};

// One request made by the page. Mode is 0 for the first save, 1 for "Keep both" and 2 for
// "Overwrite"; only_targets is unset on the first save and afterwards lists just the places that
// clashed.
struct SaveCall {
    int64_t mode = 0;
    std::optional<std::vector<std::string>> only_targets{};
    bool operator==(const SaveCall&) const = default;
};

struct Saver {
    std::vector<SaveCall> calls{};
    std::vector<PotentialSave> answers{};  // in call order; then empty answers
};

// recording_save has no parameter for the fixture, so it reaches the recorder through this
// pointer. It must be set as long as recording_save is installed, which dereferences it unchecked.
Saver*& saver() {
    static Saver* current = nullptr;
    return current;
}

// The call is logged first, so its index also picks the answer: the second call gets answers[1].
// Past the end of the list comes a default result, which the page takes as a save without
// conflict.
PotentialSave recording_save(ModelContext&, int64_t mode, const std::optional<std::vector<std::string>>& only) {
    Saver& s = *saver();
    s.calls.push_back({mode, only});
    const size_t k = s.calls.size() - 1;
    return k < s.answers.size() ? s.answers[k] : PotentialSave{};
}

// Fails by throwing instead of filling the result's errors, the second way a copy can go wrong. It
// records no call.
PotentialSave failing_save(ModelContext&, int64_t, const std::optional<std::vector<std::string>>&) {
    throw FileError("Failed to write circuit.data: No space left on device");
}

// The page in a 960 × 480 window at scale 1, on a level with a score and nothing unlocked, saving through a
// recording saver.
class LevelCompletePage : public test::DialogueTest {
protected:
    void SetUp() override {
        DialogueTest::SetUp();
        saver() = &recorded;
        level_complete::level_complete_services().handle_potential_save = recording_save;
        level().title = "Adder";
        fake_platform().images[get_asset_path("dialogue/level_complete.png")] = {256, 256};
    }
    // The services are handed out by reference and outlive a test, so the defaults are put back
    // before the pointer is cleared. Otherwise a later test could run recording_save on a null
    // pointer.
    void TearDown() override {
        level_complete::level_complete_services() = level_complete::default_level_complete_services();
        saver() = nullptr;
        DialogueTest::TearDown();
    }

    static Level& level() { return campaign.levels[loaded_level]; }

    // Draws the page once and returns whether build reported it finished. page_open and
    // save_result are members, so what one frame changes is seen by the next.
    bool complete_frame(const HeadlessInput& input = {}) {
        begin_headless_frame(input);
        igSetNextWindowPos(PAGE_POS);
        igSetNextWindowSize(COMPLETE_SIZE);
        // Without padding, page coordinates are simply screen positions minus PAGE_POS, which the
        // click helpers rely on. The style is popped before the stacks are checked at the end of
        // the frame.
        igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
        igBegin(PAGE_WINDOW, nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove);
        const bool finished =
            level_complete::build(model_ctx, presenter_ctx, page_open, save_result, test::SCREEN, 1.0);
        igEnd();
        igPopStyleVar();
        EXPECT_EQ(end_headless_frame(), "") << "the GUI's stacks";
        return finished;
    }
    // Hover, press and release at a point of the page window; whether a frame finished the page.
    bool complete_click(ImVec2 point) {
        HeadlessInput over;
        over.mouse_pos = PAGE_POS + point;
        HeadlessInput down = over;
        down.mouse_down[0] = true;
        bool finished = complete_frame(over);
        // The frame stands left of the ||, so it is drawn even if an earlier one finished the
        // page. The other way round, short-circuiting would skip it and the mouse press would be
        // lost.
        finished = complete_frame(down) || finished;
        return complete_frame(over) || finished;
    }
    // The panel's buttons, in page coordinates: the panel starts at (528, 24) and is 456 high.
    static ImVec2 panel_point(float x, float y_from_bottom) { return {528.0f + x, 24.0f + 456.0f - y_from_bottom}; }
    // The middle of "Onwards": its top is 70 above the panel's bottom and it is 40 high, so the
    // click lies 20 below the top, at (744, 430) of the page.
    bool press_onwards() { return complete_click(panel_point(216.0f, 70.0f - 20.0f)); }
    // The three settling buttons are stepped 42 apart, at 146, 104 and 62 above the panel's
    // bottom, and each click lands 16 further down.
    void press_overwrite() { complete_click(panel_point(216.0f, 146.0f - 16.0f)); }
    void press_discard() { complete_click(panel_point(216.0f, 104.0f - 16.0f)); }
    void press_keep_both() { complete_click(panel_point(216.0f, 62.0f - 16.0f)); }

    // The copies supply the names shown in the message, while the targets are what a settling
    // button asks to save again. The two lists need not match in length.
    static PotentialSave conflict_of(std::vector<SaveRecord> copies, std::vector<std::string> targets) {
        return {.conflict = true, .saved = std::move(copies), .conflicted_targets = std::move(targets)};
    }
    // The drawn text comes back without spaces, so the strings searched for are written without
    // them: "Keepboth", not "Keep both".
    std::string page_text() const { return test::drawn_text(PAGE_WINDOW); }

    Saver recorded{};
    // Passed to build in each frame. Resetting it makes the next frame start over with a first
    // save, which lets one test play several rounds.
    std::optional<PotentialSave> save_result{};
};

TEST_F(LevelCompletePage, ThePanelThePictureAndOnwardsInTheirPlaces) {
    EXPECT_FALSE(complete_frame());
    const std::optional<test::WindowRect> panel = test::child_rect(PAGE_WINDOW, "##Button");
    ASSERT_TRUE(panel.has_value());
    EXPECT_EQ(panel->pos - PAGE_POS, (ImVec2{528.0f, 24.0f}));
    EXPECT_EQ(panel->size, (ImVec2{432.0f, 456.0f}));
    const uint32_t picture = texture_store().cache[get_asset_path("dialogue/level_complete.png")].id;
    const std::vector<test::WindowRect> pictures = test::drawn_images(PAGE_WINDOW, picture);
    ASSERT_EQ(pictures.size(), 1u);
    // The picture is 0.33 of the panel's width, 0.33 × 432 = 142.56, and is centred: (432 -
    // 142.56) / 2 = 144.72.
    EXPECT_NEAR(pictures[0].pos.x - panel->pos.x, 144.72f, 0.01f);
    EXPECT_NEAR(pictures[0].pos.y - panel->pos.y, 50.0f, 0.01f);
    EXPECT_NEAR(pictures[0].size.x, 142.56f, 0.01f);
    EXPECT_NEAR(pictures[0].size.y, 142.56f, 0.01f);
    EXPECT_NE(page_text().find("LevelComplete"), std::string::npos) << page_text();
    EXPECT_NE(page_text().find("Onwards"), std::string::npos);
    EXPECT_NE(page_text().find("Stats"), std::string::npos);
    EXPECT_EQ(page_text().find("Unlocks"), std::string::npos) << "nothing unlocked, no heading";
    // "Onwards" is 150 × 40 at (141, 386) of the panel.
    EXPECT_FALSE(complete_click(panel_point(141.0f - 2.0f, 70.0f - 20.0f)));
    // Just outside the button, 2 above its top edge; the next two clicks lie 2 inside opposite
    // corners.
    EXPECT_FALSE(complete_click(panel_point(141.0f + 75.0f, 70.0f + 2.0f)));
    EXPECT_TRUE(complete_click(panel_point(141.0f + 2.0f, 70.0f - 2.0f)));
    EXPECT_TRUE(complete_click(panel_point(141.0f + 148.0f, 30.0f + 2.0f)));
    // Thirteen frames have been drawn by now, one plain and three for each of four clicks, yet
    // only the first one saved.
    EXPECT_EQ(recorded.calls, (std::vector<SaveCall>{{0, std::nullopt}})) << "one first save";
}

// Every saved custom component is queued once; a missing picture leaves its place empty.
TEST_F(LevelCompletePage, AFirstSaveWithoutConflictQueuesItsCustomComponentsOnce) {
    // The custom component with id 41 is queued in the first frame and not again in the second;
    // the entry with id 0 is not queued at all.
    fake_platform().images.clear();
    recorded.answers = {{.saved = {{"Adder", "foundry", 41}, {"Default", "Default", 0}}}};
    complete_frame();
    complete_frame();
    EXPECT_EQ(presenter_ctx.dirty_snapshots, (std::vector<int64_t>{41}));
    EXPECT_EQ(recorded.calls.size(), 1u);
    EXPECT_NE(page_text().find("Onwards"), std::string::npos);
}

// Two places are to be copied to but only "latch" clashes, so the second call must name "latch"
// alone; naming "ram" again would copy there twice.
TEST_F(LevelCompletePage, AConflictNamesTheSaveAndTheButtonsSettleTheClashingPlacesOnly) {
    level().copy_solution_to_level = {"latch", "ram"};
    recorded.answers = {conflict_of({{"Default", "Default", 0}, {"Adder", "foundry", 7}}, {"latch"}),
                        {.saved = {{"Default 2", "Default", 0}}}};
    complete_frame();
    EXPECT_EQ(page_text().find("Onwards"), std::string::npos);
    EXPECT_EQ(page_text().find("LevelComplete"), std::string::npos);
    for (const char* text : {"Saveconflicts:Default,Adder", "Overwrite", "Discard", "Keepboth"}) {
        EXPECT_NE(page_text().find(text), std::string::npos) << text << " in " << page_text();
    }
    EXPECT_EQ(presenter_ctx.dirty_snapshots, (std::vector<int64_t>{7})) << "the copy that went through";
    press_keep_both();
    ASSERT_EQ(recorded.calls.size(), 2u);
    EXPECT_EQ(recorded.calls[1], (SaveCall{1, std::vector<std::string>{"latch"}}));
    EXPECT_FALSE(save_result->conflict);
    // The retry brings one copy, "Default 2", and the count stays above one because "Adder" from
    // the first attempt is kept. The clashing "Default" is no longer counted.
    EXPECT_EQ(save_result->saved.size(), 2u) << "the first attempt's copies stay";
    // One more frame, so that the text read is from a page drawn wholly after the conflict was
    // settled.
    complete_frame();
    EXPECT_NE(page_text().find("Onwards"), std::string::npos);
}

TEST_F(LevelCompletePage, OverwriteSavesAgainAndDiscardSavesNothing) {
    recorded.answers = {conflict_of({{"Mine", "foundry", 0}}, {"foundry"}), {.saved = {{"Mine", "foundry", 9}}}};
    complete_frame();
    EXPECT_NE(page_text().find("Acustomcomponentcalled\"Mine\"alreadyexists"), std::string::npos) << page_text();
    press_overwrite();
    EXPECT_EQ(recorded.calls.back(), (SaveCall{2, std::vector<std::string>{"foundry"}}));
    EXPECT_EQ(presenter_ctx.dirty_snapshots, (std::vector<int64_t>{9}));

    save_result.reset();
    // Replacing the whole recorder also empties its calls, so the answers are handed out from the
    // first one again.
    recorded = {.answers = {conflict_of({{"Default", "Default", 0}}, {"latch"})}};
    complete_frame();
    EXPECT_NE(page_text().find("Asavecalled\"Default\"alreadyexists"), std::string::npos) << page_text();
    // Discarding makes no second request; it only clears the conflict, which brings the page back
    // to its normal state.
    press_discard();
    EXPECT_EQ(recorded.calls.size(), 1u);
    EXPECT_FALSE(save_result->conflict);
}

// An architecture is never replaced: "Overwrite" is gone and the other two keep their places.
TEST_F(LevelCompletePage, AnArchitectureTargetHidesOverwrite) {
    level().copy_solution_to_architecture = "My cpu";
    recorded.answers = {conflict_of({{"My cpu", "architecture", 0}}, {"architecture"})};
    complete_frame();
    EXPECT_EQ(page_text().find("Overwrite"), std::string::npos);
    // Clicks the place where "Overwrite" would be: no request goes out and the conflict stays
    // open.
    press_overwrite();
    EXPECT_EQ(recorded.calls.size(), 1u);
    EXPECT_TRUE(save_result->conflict);
    press_keep_both();
    EXPECT_EQ(recorded.calls.back(), (SaveCall{1, std::vector<std::string>{"architecture"}}));
}

// Nothing to show and a level to go on to: skipped at once, unless there is a copy to make.
TEST_F(LevelCompletePage, ALevelWithNothingToShowIsSkippedUnlessItHasCopiesToMake) {
    level().no_score = true;
    level().next_level = "ram";
    EXPECT_TRUE(complete_frame());
    EXPECT_TRUE(recorded.calls.empty());
    EXPECT_FALSE(test::child_rect(PAGE_WINDOW, "##Button").has_value());

    // The skipped frame made no save, so this frame still makes the first one, and the page then
    // stays open to show its result.
    level().copy_solution_to_level = {"latch"};
    EXPECT_FALSE(complete_frame());
    EXPECT_EQ(recorded.calls.size(), 1u);
}

// A copy that failed, reported by the saves or thrown by them, is named on the page, which keeps its title and
// "Onwards"; a clash settled with a failing copy names it once settled.
TEST_F(LevelCompletePage, AFailedCopyIsShownAndThePageStays) {
    recorded.answers = {{.saved = {{"Default", "Default", 0}}, .errors = {"Not a directory"}}};
    complete_frame();
    for (const char* text : {"LevelComplete", "Thesolutioncouldnotbecopied:Notadirectory", "Onwards"}) {
        EXPECT_NE(page_text().find(text), std::string::npos) << text << " in " << page_text();
    }
    EXPECT_TRUE(press_onwards());

    save_result.reset();
    level_complete::level_complete_services().handle_potential_save = failing_save;
    // The capture has to start before the frame, since the page prints the caught error while it
    // is being built.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(complete_frame());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Failed to copy the solution: Failed to write circuit.data: No space left on device\n");
    EXPECT_TRUE(page_open);
    EXPECT_NE(page_text().find("Thesolutioncouldnotbecopied:Failedtowritecircuit.data:Nospaceleftondevice"),
              std::string::npos)
        << page_text();
    EXPECT_TRUE(press_onwards());

    save_result.reset();
    level_complete::level_complete_services().handle_potential_save = recording_save;
    // The first answer clashes and the second, given to "Keep both", carries the error, so the
    // failure comes from the settling call and not from the first save.
    recorded = {.answers = {conflict_of({{"Default", "Default", 0}}, {"latch"}), {.errors = {"Disk full"}}}};
    complete_frame();
    press_keep_both();
    complete_frame();
    EXPECT_NE(page_text().find("Thesolutioncouldnotbecopied:Diskfull"), std::string::npos) << page_text();
    EXPECT_TRUE(press_onwards());
}

// Only a lone "foundry" copy is called a custom component; other single copies are called a save.
// From two copies on, the kind no longer matters and the names are joined with commas.
TEST(ConflictMessage, NoneOneOrSeveralCopies) {
    EXPECT_EQ(level_complete::conflict_message({}), "");
    EXPECT_EQ(level_complete::conflict_message({{"Default", "Default", 0}}), "A save called \"Default\" already exists");
    EXPECT_EQ(level_complete::conflict_message({{"Cpu", "architecture", 0}}), "A save called \"Cpu\" already exists");
    EXPECT_EQ(level_complete::conflict_message({{"Adder", "foundry", 0}}),
              "A custom component called \"Adder\" already exists");
    EXPECT_EQ(level_complete::conflict_message({{"a", "foundry", 0}, {"b", "b", 0}}), "Save conflicts: a, b");
}

}  // namespace
}  // namespace korvella
