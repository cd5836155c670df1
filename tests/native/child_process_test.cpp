#include "native/child_process.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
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

std::string file_text(const std::filesystem::path& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The child and what it started are ended: the run returns long before the sleep would. The cancel comes once
// the child has started its own child, which names itself in a file written whole (moved into place), so that
// a slow start on a loaded machine cannot cancel it first.
TEST(RunChild, CancellingEndsTheChildAndWhatItStarted) {
    const std::filesystem::path named =
        std::filesystem::temp_directory_path() / ("korvella_run_child_" + std::to_string(::getpid()));
    std::filesystem::remove(named);
    uint64_t cancel = 0;
    std::thread canceller([&cancel, &named] {
        const auto began = std::chrono::steady_clock::now();
        while (file_text(named).empty() && std::chrono::steady_clock::now() - began < std::chrono::seconds(30)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        __atomic_store_n(&cancel, 1, __ATOMIC_RELEASE);
    });
    const std::string script = "sleep 60 & echo $! > '" + named.string() + ".part' && mv '" + named.string() +
                               ".part' '" + named.string() + "'; wait";
    const auto began = std::chrono::steady_clock::now();
    const ChildRun run = run_child("/bin/sh", {"-c", script}, "", &cancel);
    canceller.join();
    EXPECT_TRUE(run.cancelled);
    EXPECT_EQ(run.error, "");
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(45));
    std::string started = file_text(named);
    std::filesystem::remove(named);
    ASSERT_FALSE(started.empty()) << "the child never named what it started";
    started.pop_back();  // the line's end
    const auto waited = std::chrono::steady_clock::now();
    while (is_running(started) && std::chrono::steady_clock::now() - waited < std::chrono::seconds(20)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(is_running(started));
}

}  // namespace
}  // namespace korvella
