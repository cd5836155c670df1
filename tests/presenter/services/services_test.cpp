/*
 * Checks the thin layer between the game and the platform library for Steam and the file pickers.
 * A FakePlatformScope at the start of each test puts a fake in place of the library; the fake
 * records calls as text and answers with values the test sets. The tests compare both directions:
 * the arguments that arrive and how results, lengths and failures come back.
 */
#include <gtest/gtest.h>

#include "presenter/services/file_explorer.hpp"
#include "presenter/services/steam.hpp"
#include "support/fake_platform.hpp"

namespace korvella {
namespace {

TEST(Steam, AchievementsSendTheirIds) {
    FakePlatformScope platform;
    EXPECT_EQ(to_text(ach_korvella), "korvella");
    EXPECT_EQ(to_text(ach_5_comp_full_adder), "5_comp_full_adder");
    // A number without an achievement gives an empty id, and unlocking it still reaches the
    // library with that empty id.
    EXPECT_EQ(to_text(static_cast<Achievement>(13)), "");
    EXPECT_TRUE(steam_unlock_achievement(ach_korvella));
    EXPECT_TRUE(steam_unlock_achievement(static_cast<Achievement>(200)));
    EXPECT_EQ(fake_platform().calls,
              (std::vector<std::string>{"steam_unlock_achievement(korvella)", "steam_unlock_achievement()"}));
}

TEST(Steam, TheTokenHasTheLengthReportedWithinTheBuffer) {
    FakePlatformScope platform;
    // The token fills the whole buffer, leaving no room for a terminating zero, so its length must
    // come from the reported number.
    fake_platform().token = std::string(1024, 't');
    EXPECT_EQ(steam_take_account_token(), std::string(1024, 't'));
    EXPECT_EQ(fake_platform().calls.back(), "steam_take_account_token(1024)");
    fake_platform().token = "secret";
    // The reported length wins over the text written: three of the six characters are kept.
    fake_platform().reported_token_length = 3;
    EXPECT_EQ(steam_take_account_token(), "sec");
    // A library that reports more than it could write is cut to the buffer.
    fake_platform().reported_token_length = 5000;
    EXPECT_EQ(steam_take_account_token().size(), 1024u);
    // On failure the result is empty, although the fake still holds a token and a length.
    fake_platform().token_status = FAIL;
    EXPECT_EQ(steam_take_account_token(), "");
}

TEST(Steam, LanguageIsCopied) {
    FakePlatformScope platform;
    fake_platform().language = "Japanese";
    EXPECT_EQ(steam_get_language(), "Japanese");
}

TEST(FileExplorer, PickersPassTheBufferAndFilters) {
    FakePlatformScope platform;
    std::vector<char> buffer(1024, '\0');
    // Filters come in pairs of a name and an extension, so two strings are passed on as a count of
    // 1, and an empty list as 0 with a null pointer.
    const char* const filters[] = {"Image", "png"};
    EXPECT_EQ(file_explorer_pick_file(buffer, filters, ""), 0);
    EXPECT_EQ(std::string(buffer.data()), "/chosen.png");
    EXPECT_EQ(file_explorer_pick_file(buffer, {}, ""), 0);
    EXPECT_NE(file_explorer_pick_folder(buffer, ""), 0);
    EXPECT_EQ(fake_platform().calls, (std::vector<std::string>{"file_explorer_pick_file(1024, 1, Image, )",
                                                               "file_explorer_pick_file(1024, 0, null, )",
                                                               "file_explorer_pick_folder(1024, )"}));
}

TEST(FileExplorer, LongPathFailuresLogFiveHexDigits) {
    FakePlatformScope platform;
    EXPECT_TRUE(file_explorer_enable_long_path());
    EXPECT_TRUE(file_explorer_is_long_path_enabled());
    fake_platform().long_path_status = 1;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(file_explorer_enable_long_path());
    EXPECT_FALSE(file_explorer_is_long_path_enabled());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Failed to request \"long path enabled\" on error:  00001\n"
              "Failed to check \"long path enabled\" on error:  00001\n");
    // All bits of -1 are set, FFFFFFFF in 32 bits, of which the last five digits are kept.
    EXPECT_EQ(long_path_status_text(-1), "FFFFF");
}

}  // namespace
}  // namespace korvella
