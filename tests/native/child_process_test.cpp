#include "native/child_process.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace korvella {
namespace {

std::string text_of(const ChildRun& run) { return std::string(run.output.begin(), run.output.end()); }

TEST(RunChild, FeedsTheInputAndGathersTheOutput) {
    // More than a pipe holds, both ways: neither side may wait on the other.
    const std::string input(3 << 20, 'k');
    const ChildRun run = run_child("/bin/cat", {}, input, nullptr);
    EXPECT_EQ(run.error, "");
    EXPECT_FALSE(run.cancelled);
    EXPECT_EQ(text_of(run), input);
}

TEST(RunChild, SaysHowAChildEndedThatDidNotSucceed) {
    EXPECT_EQ(run_child("/bin/sh", {"-c", "exit 3"}, "", nullptr).error, "the process ended with status 3");
    EXPECT_EQ(run_child("/bin/sh", {"-c", "kill -9 $$"}, "", nullptr).error, "the process ended on signal 9");
    const ChildRun missing = run_child("/nonexistent/program", {}, "", nullptr);
    EXPECT_NE(missing.error.find("Could not start /nonexistent/program"), std::string::npos) << missing.error;
    // A child that never reads what it is given still ends the run.
    EXPECT_EQ(run_child("/bin/true", {}, std::string(1 << 20, 'x'), nullptr).error, "");
}

// Files the child leaves in its temporary folder go with the folder.
TEST(RunChild, TheChildsTemporaryFolderIsItsOwnAndGoesWithIt) {
    const ChildRun run = run_child("/bin/sh", {"-c", "touch \"$TMPDIR/left\" && printf %s \"$TMPDIR\""}, "", nullptr);
    ASSERT_EQ(run.error, "");
    const std::string folder = text_of(run);
    EXPECT_NE(folder.find("korvella-child-"), std::string::npos) << folder;
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// Running or ended but not yet collected by its new parent.
bool is_running(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string field{};
    for (int k = 0; k < 3 && stat >> field; ++k) {
    }
    return stat.good() && field != "Z";
}

// The child and what it started are ended: the run returns long before the sleep would.
TEST(RunChild, CancellingEndsTheChildAndWhatItStarted) {
    uint64_t cancel = 0;
    std::thread canceller([&cancel] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        __atomic_store_n(&cancel, 1, __ATOMIC_RELEASE);
    });
    const auto began = std::chrono::steady_clock::now();
    const ChildRun run = run_child("/bin/sh", {"-c", "sleep 60 & echo $!; wait"}, "", &cancel);
    canceller.join();
    EXPECT_TRUE(run.cancelled);
    EXPECT_EQ(run.error, "");
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(30));
    std::string started = text_of(run);
    ASSERT_FALSE(started.empty()) << "the child wrote nothing before it was ended";
    started.pop_back();  // the line's end
    const auto waited = std::chrono::steady_clock::now();
    while (is_running(started) && std::chrono::steady_clock::now() - waited < std::chrono::seconds(20)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(is_running(started));
}

}  // namespace
}  // namespace korvella
