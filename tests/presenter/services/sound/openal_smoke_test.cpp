// The game's sound against the real OpenAL Soft on its null output (ALSOFT_DRIVERS=null), with the sounds and
// music the build generated.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/audio/music.hpp"
#include "presenter/services/sound/audio.hpp"

namespace korvella {
namespace {

TEST(OpenAlSmoke, PlaysEverySoundAndStreamsMusicOnTheNullOutput) {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    OpenAlLoad load = open_openal_library(OPENAL_LIBRARY_NAME);
    ASSERT_EQ(load.failure, "");
    openal() = load.table;
    audio_state() = {};
    std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(KORVELLA_ASSET_PARENT);  // the program finds "asset/" in its current folder

    testing::internal::CaptureStdout();
    ASSERT_TRUE(audio_initialize());
    set_music_volume(0.5);
    set_sfx_volume(0.5);
    for (int k = 0; k < SOUND_COUNT; ++k) {
        play_sound(static_cast<Sound>(k));
        EXPECT_NE(audio_state().device, nullptr) << to_text(static_cast<Sound>(k));
    }
    audio_load_music();
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < end) {
        update_music_stream();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_NE(audio_state().device, nullptr);
    audio_destroy();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // no failure of any kind was said
    EXPECT_EQ(audio_state().device, nullptr);

    audio_unload_music();
    std::filesystem::current_path(saved);
}

}  // namespace
}  // namespace korvella
