/*
 * Checks how the profile page's address is built from a site and a token, and how it is handed to
 * the system's opener. The table test calls make_profile_url alone, while the fixture tests run
 * open_profile_page with the site and token taken from the progress values. A shell script named
 * xdg-open on PATH stands in for the real opener and records its arguments in a file. Standard
 * output is captured as well, because the token must not show up there.
 */
#include "presenter/flows/player/profile_page.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "presenter/flows/board/queries/helper_fixture.hpp"

namespace korvella {
namespace {

TEST(ProfileUrl, OnlyForAnHttpsSiteWithTheTokenAsOneQueryValue) {
    struct UrlCase {
        const char* site;
        // Bytes other than letters, digits and - . _ ~ are percent-encoded one by one: a space
        // becomes %20 and the two bytes c3 a9 become %C3%A9. A & or # in the token therefore
        // cannot end the query value.
        const char* token;
        std::optional<std::string> url;
    };
    // Accepted sites keep their port, path and spelling of the scheme, and a slash at the end is
    // not doubled before /auth. The refused ones lack https or a host, or contain a user part, a
    // query or a space.
    const UrlCase cases[] = {
        {"https://scores.example.org", "abc123", "https://scores.example.org/auth?token=abc123"},
        {"https://scores.example.org:8443/", "abc", "https://scores.example.org:8443/auth?token=abc"},
        {"HTTPS://scores.example.org/game", "a-b_c.d~e", "HTTPS://scores.example.org/game/auth?token=a-b_c.d~e"},
        {"https://scores.example.org", "a b&c=d#e/\xc3\xa9",
         "https://scores.example.org/auth?token=a%20b%26c%3Dd%23e%2F%C3%A9"},
        {"https://scores.example.org", "", "https://scores.example.org/auth?token="},
        {"http://scores.example.org", "abc", std::nullopt},
        {"scores.example.org", "abc", std::nullopt},
        {"", "abc", std::nullopt},
        {"https://", "abc", std::nullopt},
        {"https:///path", "abc", std::nullopt},
        {"https://evil.example@scores.example.org", "abc", std::nullopt},
        {"https://scores.example.org/?x=", "abc", std::nullopt},
        {"https://scores.example.org/a b", "abc", std::nullopt},
        {"file:///etc/passwd", "abc", std::nullopt},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.site);
        EXPECT_EQ(make_profile_url(c.site, c.token), c.url);
    }
}

class ProfilePage : public test::HelperTest {
protected:
    void SetUp() override {
        HelperTest::SetUp();
        const char* path = std::getenv("PATH");
        // getenv gives null for an unset variable, and a std::string must not be built from null.
        old_path_ = path ? path : "";
    }
    void TearDown() override {
        ::setenv("PATH", old_path_.c_str(), 1);
        HelperTest::TearDown();
    }

    // An opener on PATH that writes each argument it gets on a line of its own.
    std::string install_fake_opener() {
        const std::string bin = scratch.path("bin");
        std::filesystem::create_directories(bin);
        const std::string record = scratch.path("opened.txt");
        // The script writes to opened.txt.part and then renames it, so opened.txt is complete from
        // the moment it exists and wait_for_file may read it at once.
        scratch.write("bin/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + record +
                                          ".part && mv " + record + ".part " + record + "\n");
        // The script needs the execute permission to be started. Its folder goes first on PATH,
        // ahead of an installed xdg-open, and the system folders stay because the script calls mv.
        std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
        ::setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
        return record;
    }

    // Polls because the opener may still be running when open_profile_page returns: at most 500
    // waits of 10 ms, about 5 seconds. If the file never appears, the stream does not open and the
    // text is empty, so the caller's comparison fails.
    static std::string wait_for_file(const std::string& path) {
        for (int attempt = 0; attempt < 500 && !std::filesystem::exists(path); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream file(path);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    std::string old_path_{};
};

TEST_F(ProfilePage, TheOpenerGetsTheAddressAsOneArgumentWithoutAShell) {
    const std::string record = install_fake_opener();
    set_progress_string(setting_profile_page_address, "https://scores.example.org");
    // A shell would split this at the semicolon and run touch, leaving a file named pwned in the
    // current folder.
    progress_values()[setting_server_token].s_val = "t0k;$(touch pwned)";
    progress_values()[setting_server_token].value_set = true;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(open_profile_page());
    const std::string log = testing::internal::GetCapturedStdout();
    // The script ends each argument with a newline, so a single line proves a single argument.
    EXPECT_EQ(wait_for_file(record), "https://scores.example.org/auth?token=t0k%3B%24%28touch%20pwned%29\n");
    EXPECT_EQ(log.find("t0k"), std::string::npos) << "the token is never logged";
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(ProfilePage, NothingIsOpenedWithoutAnHttpsSite) {
    const std::string record = install_fake_opener();
    set_progress_string(setting_profile_page_address, "http://scores.example.org");
    progress_values()[setting_server_token].s_val = "secret-token";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(open_profile_page());
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log, "Failed to open the profile page: no https address is set in setting_profile_page_address\n");
    EXPECT_EQ(get_profile_url(), std::nullopt);
    // Gives an opener started by mistake some time to leave its record before the check that there
    // is none.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(std::filesystem::exists(record));
}

// PATH names one folder, which is not created here, so xdg-open cannot be found. Comparing the
// whole log also shows that neither the site nor the token is printed.
TEST_F(ProfilePage, AMissingOpenerIsReportedWithoutTheAddress) {
    ::setenv("PATH", scratch.path("empty").c_str(), 1);
    set_progress_string(setting_profile_page_address, "https://scores.example.org");
    progress_values()[setting_server_token].s_val = "secret-token";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(open_profile_page());
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log, "Failed to open the profile page: xdg-open could not be started\n");
}

}  // namespace
}  // namespace korvella
