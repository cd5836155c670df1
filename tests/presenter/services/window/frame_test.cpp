/*
 * Runs single frames through run_frame against a fake platform and a headless GUI. Two records are
 * compared: log.events holds the hooks in the order they fired, and the platform's calls hold the
 * engine functions with their arguments. Together they fix which steps still happen when a frame
 * is normal, minimised, carries a token or fails at either end.
 */
#include "presenter/services/window/frame.hpp"

#include <gtest/gtest.h>

#include "platform/gui/headless_gui.hpp"
#include "support/fake_platform.hpp"

namespace korvella {
namespace {

struct KeyCase {
    std::vector<uint16_t> record;
    std::vector<KeyCoordinate> keys;
};

TEST(RecordedKeys, ValuesAbove255ArePresses) {
    // Bit 0x100 marks a press and the low byte is the key: 0x141 is key 0x41 going down, 0x41 the
    // same key going up. 0x100 is the lowest press, of key 0.
    const KeyCase cases[] = {
        {{0x141, 0x41}, {{true, 0x41}, {false, 0x41}}},
        {{0x100}, {{true, 0x00}}},
        {{0x1FF}, {{true, 0xFF}}},
        {{}, {}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.record.size());
        FakePlatformScope platform;
        fake_platform().recorded_keys = c.record;
        EXPECT_EQ(get_key_coordinates_recorded(), c.keys);
        // Reading also empties the engine's record, even when it held nothing; otherwise the same
        // keys would be reported again.
        EXPECT_EQ(fake_platform().calls.back(), "game_engine_clear_key_coordinates_recorded()");
    }
}

struct FrameLog {
    std::vector<std::string> events{};
};

struct FrameTest : testing::Test {
    // Declared first, so it is built before the other members and outlives them; both SetUp and
    // TearDown run while it exists.
    FakePlatformScope platform;
    FrameLog log;
    // The hook reads this through the captured fixture when it is called, so a test can change it
    // after SetUp.
    bool window_mode = true;
    FrameHooks hooks;

    void SetUp() override {
        // This size comes back as 1280x720 in the window event.
        start_headless_gui({1280.0f, 720.0f});
        begin_headless_frame();
        hooks.feed_music = [this] { log.events.push_back("music"); };
        hooks.store_account_token = [this](const std::string& token) { log.events.push_back("token " + token); };
        hooks.build_scene = [this] {
            log.events.push_back("scene");
            return true;
        };
        hooks.is_window_mode = [this] { return window_mode; };
        hooks.store_window = [this](std::array<int32_t, 2> position, std::array<uint32_t, 2> size) {
            log.events.push_back("window " + std::to_string(position[0]) + "," + std::to_string(position[1]) + " " +
                                 std::to_string(size[0]) + "x" + std::to_string(size[1]));
        };
        // The negative coordinate shows that the position stays signed on its way to the hook.
        fake_platform().window_x = 30;
        fake_platform().window_y = -5;
    }
    void TearDown() override {
        // Mirrors SetUp: the open frame is ended before the GUI it belongs to is stopped.
        end_headless_frame();
        stop_headless_gui();
    }
};

TEST_F(FrameTest, ANormalFrameDrawsStoresTheWindowAndClearsTheKeys) {
    EXPECT_EQ(run_frame(hooks), fo_drawn);
    // The window is stored after the scene is built, and the music is fed last.
    EXPECT_EQ(log.events, (std::vector<std::string>{"scene", "window 30,-5 1280x720", "music"}));
    // The position is asked for only after post-render, and the recorded keys are cleared at the
    // very end, once the scene has been built.
    EXPECT_EQ(fake_platform().calls,
              (std::vector<std::string>{"game_engine_pre_render()", "game_engine_post_render(0.2, 0.3, 0.4, 1, 1)",
                                        "game_engine_get_window_position()",
                                        "game_engine_clear_key_coordinates_recorded()"}));
}

TEST_F(FrameTest, FullScreenFramesDoNotStoreTheWindow) {
    window_mode = false;
    EXPECT_EQ(run_frame(hooks), fo_drawn);
    EXPECT_EQ(log.events, (std::vector<std::string>{"scene", "music"}));
}

TEST_F(FrameTest, AMinimisedWindowOnlyFeedsTheMusic) {
    // A minimised window skips the scene, post-render and the clearing of the keys, but the music
    // must go on.
    fake_platform().pre_render_statuses = {WINDOW_MINIMIZED};
    EXPECT_EQ(run_frame(hooks), fo_minimised);
    EXPECT_EQ(log.events, (std::vector<std::string>{"music"}));
    EXPECT_EQ(fake_platform().calls, (std::vector<std::string>{"game_engine_pre_render()"}));
}

TEST_F(FrameTest, ACachedTokenIsStoredBeforeANormalFrame) {
    // This status is a success: the token is handed over first, then the frame goes on as usual.
    fake_platform().pre_render_statuses = {SUCCESS_WITH_CACHED_ACCOUNT_TOKEN};
    fake_platform().token = "abc";
    EXPECT_EQ(run_frame(hooks), fo_drawn);
    EXPECT_EQ(log.events, (std::vector<std::string>{"token abc", "scene", "window 30,-5 1280x720", "music"}));
}

TEST_F(FrameTest, AFailedBeginQuitsWithoutTheFrame) {
    fake_platform().pre_render_statuses = {FAIL};
    EXPECT_EQ(run_frame(hooks), fo_quit);
    EXPECT_TRUE(log.events.empty());
    // Only the pre-render call was made: after a failed begin not even the music is fed.
    EXPECT_EQ(fake_platform().calls.size(), 1u);
}

TEST_F(FrameTest, AFailedEndQuitsWithoutStoringTheWindow) {
    // A failure at the end comes too late to skip the scene. Music and key clearing still run;
    // only the window is not stored.
    fake_platform().post_render_status = FAIL;
    EXPECT_EQ(run_frame(hooks), fo_quit);
    EXPECT_EQ(log.events, (std::vector<std::string>{"scene", "music"}));
    EXPECT_EQ(fake_platform().calls.back(), "game_engine_clear_key_coordinates_recorded()");
}

TEST(WindowMode, PassesItsArgumentsThrough) {
    FakePlatformScope platform;
    change_window_mode(true, -3, 4, 1920, 1080);
    fake_platform().window_x = 7;
    fake_platform().window_y = 8;
    EXPECT_EQ(get_window_position(), (std::array<int32_t, 2>{7, 8}));
    // Index 0, since get_window_position adds a later call. The fake writes true as 1.
    EXPECT_EQ(fake_platform().calls[0], "game_engine_change_window_mode(1, -3, 4, 1920, 1080)");
}

}  // namespace
}  // namespace korvella
