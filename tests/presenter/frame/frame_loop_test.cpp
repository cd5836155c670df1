/*
 * Checks the frame loop's small decisions as plain function calls, with no window opened: which
 * previews to render, the measured cycle speed, the run time and the mouse cursor. The cycle speed
 * test alone carries state between calls, so the order of its calls matters.
 */
#include <gtest/gtest.h>

#include <set>

#include "presenter/frame/frame_loop.hpp"
#include "presenter/frame/game_scene.hpp"
#include "presenter/frame/snapshots.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella {
namespace {

TEST(SnapshotJobs, TwoPreviewsForEveryKindWithABodyThenTheCustomComponents) {
    std::vector<SnapshotJob> jobs = snapshot_jobs({77, 5});
    ASSERT_EQ(jobs.size(), 208u + 2u);
    std::set<ComponentKind> kinds;
    // Each pair holds the mutable preview at the even index and its immutable twin at the odd one.
    // The set's 104 entries then prove that no pair repeats a kind, as 104 x 2 = 208.
    for (size_t i = 0; i < 208; i += 2) {
        EXPECT_EQ(jobs[i].kind, jobs[i + 1].kind);
        EXPECT_FALSE(jobs[i].is_immutable);
        EXPECT_TRUE(jobs[i + 1].is_immutable);
        EXPECT_EQ(jobs[i + 1].texture_path, get_captured_path(jobs[i].kind, true));
        kinds.insert(jobs[i].kind);
    }
    EXPECT_EQ(kinds.size(), 104u);
    for (ComponentKind none : {com_none, com_custom, com_cc_input_buffer, com_pipelined_load_port, com_deleted_2}) {
        EXPECT_FALSE(kinds.contains(none)) << to_text(none);
    }
    // Custom ids keep the order given, 77 before 5, with one preview each.
    EXPECT_EQ(jobs[208], (SnapshotJob{com_custom, 77, false, get_captured_path(77)}));
    EXPECT_EQ(jobs[209].custom_id, 5);
}

TEST(CycleSpeed, SamplesOnceASecondAndNeverGoesNegative) {
    CycleSpeedSample sample;
    EXPECT_EQ(sample_cycle_speed(sample, 100.0, 50), 0.5f);  // the first frame always samples
    EXPECT_FALSE(sample_cycle_speed(sample, 100.5, 80));
    EXPECT_FALSE(sample_cycle_speed(sample, 101.0, 80));
    // (250 - 50) / (102.0 - 100.0) = 100: the refused calls left the sample at cycle 50, and
    // exactly one second was not yet enough.
    EXPECT_EQ(sample_cycle_speed(sample, 102.0, 250), 100.0f);
    // (0 - 250) / 2 would be -125.
    EXPECT_EQ(sample_cycle_speed(sample, 104.0, 0), 0.0f);  // a reset to cycle 0
    EXPECT_EQ(sample.last_cycle, 0);
}

TEST(RunTime, GrowsOnlyWhilePlayingUnhalted) {
    EXPECT_DOUBLE_EQ(next_run_time(2.0, true, false, 0.25), 2.25);
    // Stopping or halting drops the 2.0 already gathered instead of holding it.
    EXPECT_EQ(next_run_time(2.0, false, false, 0.25), 0.0);
    EXPECT_EQ(next_run_time(2.0, true, true, 0.25), 0.0);
}

TEST(WantedCursor, TheRequestedPictureOverTheBareBoardElseTheSystemCursor) {
    const std::array<std::string_view, 3> pictures = {"cursors/size.png", "cursors/comment.png", "cursors/delete.png"};
    for (uint8_t kind = 0; kind < 3; ++kind) {
        std::optional<CursorPicture> cursor = wanted_cursor(kind, true);
        ASSERT_TRUE(cursor);
        EXPECT_EQ(cursor->asset_path, pictures[kind]);
        EXPECT_EQ(cursor->hot_spot, (std::array<int32_t, 2>{0, 0}));  // the picture's top-left at the mouse
    }
    EXPECT_FALSE(wanted_cursor(2, false));  // over a GUI window
    EXPECT_FALSE(wanted_cursor(3, true));   // a kind without a picture
    EXPECT_FALSE(wanted_cursor(std::nullopt, true));
}

}  // namespace
}  // namespace korvella
