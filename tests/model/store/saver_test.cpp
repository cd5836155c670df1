#include "model/store/saver.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "model/core/model_state.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "model/store/save.hpp"
#include "model/store/text_files.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto SAVER_LIVENESS = 30s;  // a bound on waits that should end at once, generous for a loaded machine

// Holds the saver inside a save until opened, so that whatever is queued behind it waits.
struct SaverGate {
    std::promise<void> opened{};
    std::promise<void> entered{};
    bool is_open = false;

    explicit SaverGate(const std::string& folder) {
        std::shared_future<void> open = opened.get_future().share();
        queue_save({folder, folder + "/gate", [this, open] {
                        entered.set_value();
                        open.wait();
                    }});
        entered.get_future().wait();
    }
    SaverGate(const SaverGate&) = delete;
    SaverGate& operator=(const SaverGate&) = delete;
    ~SaverGate() { open(); }  // a failed test still lets the saver go on
    void open() {
        if (is_open) return;
        is_open = true;
        opened.set_value();
    }
};

// Opens the gate a little later from another thread: a wait that should hold until then sees the save
// landed, and one that wrongly returns at once finds it still missing.
struct LateOpener {
    std::thread thread;
    explicit LateOpener(SaverGate& gate)
        : thread([&gate] {
              std::this_thread::sleep_for(50ms);
              gate.open();
          }) {}
    ~LateOpener() { thread.join(); }
};

class SaverTest : public testing::Test {
protected:
    void TearDown() override { wait_for_saves(); }

    QueuedSave text_save(const std::string& folder, const std::string& text) {
        return {folder, folder + "/circuit.data", [this, folder, text] {
                    write_file_atomically(folder + "/circuit.data", text);
                    std::lock_guard lock(mutex);
                    ran.push_back(text);
                }};
    }

    ScratchFolder scratch{};
    std::string a = scratch.path("a");
    std::string b = scratch.path("b");
    std::mutex mutex{};
    std::vector<std::string> ran{};
};

TEST_F(SaverTest, SavesRunInOrderAndANewerSaveTakesAWaitingOnesPlace) {
    fs::create_directories(a);
    fs::create_directories(b);
    SaverGate gate(scratch.path());
    queue_save(text_save(a, "a1"));
    queue_save(text_save(a, "a2"));  // a1 never runs
    queue_save(text_save(b, "b1"));
    queue_save(text_save(a, "a3"));  // behind b1, so it keeps its own place
    queue_save(text_save(a, "a4"));
    gate.open();
    wait_for_saves();
    EXPECT_EQ(ran, (std::vector<std::string>{"a2", "b1", "a4"}));
    EXPECT_EQ(scratch.read("a/circuit.data"), "a4");
    EXPECT_EQ(scratch.read("b/circuit.data"), "b1");
}

// A path waits when it is the save's folder, lies inside it or holds it; any other path goes on at once.
TEST_F(SaverTest, AWaitCoversTheSavesFolderWhatItHoldsAndWhatHoldsIt) {
    const std::string other = scratch.path("other");
    struct Case {
        std::string path;
        bool waits;
    };
    for (const Case& c : std::vector<Case>{{a, true},
                                           {a + "/", true},
                                           {a + "/circuit.data", true},
                                           {scratch.path(), true},
                                           {scratch.path("b/../a/x/.."), true},
                                           {scratch.path("ab"), false},
                                           {scratch.path("b/circuit.data"), false}}) {
        SCOPED_TRACE(c.path);
        SaverGate gate(other);
        std::atomic<bool> landed = false;
        queue_save({a, a + "/circuit.data", [&landed] { landed = true; }});
        if (c.waits) {
            LateOpener opener(gate);
            wait_for_saves_at(c.path);
            EXPECT_TRUE(landed);
        } else {
            std::future<void> waited = std::async(std::launch::async, [&c] { wait_for_saves_at(c.path); });
            EXPECT_EQ(waited.wait_for(SAVER_LIVENESS), std::future_status::ready);
            EXPECT_FALSE(landed);
            gate.open();
        }
        wait_for_saves();
    }
}

TEST_F(SaverTest, TheStoresReadersSeeTheNewestBytes) {
    scratch.write("a/circuit.data", "old");
    SaverGate gate(b);
    queue_save(text_save(a, "new"));
    LateOpener opener(gate);
    EXPECT_EQ(read_text_file(a + "/circuit.data"), "new");
}

// A file where the save's folder should be fails the write for any user, root included.
TEST_F(SaverTest, AFailedWriteIsLoggedAndTheSavesAfterItStillRun) {
    scratch.write("a", "a file, not a folder");
    fs::create_directories(b);
    testing::internal::CaptureStdout();
    queue_save(text_save(a, "lost"));
    queue_save(text_save(b, "kept"));
    wait_for_saves();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Failed to save " + a + "/circuit.data:"), std::string::npos) << log;
    EXPECT_EQ(scratch.read("a"), "a file, not a folder");
    EXPECT_EQ(scratch.read("b/circuit.data"), "kept");
}

// In a process of its own: the saves queued before the end are on disk, whether it ends through exit or
// stops the saver first; after the stop a save runs at once.
TEST_F(SaverTest, TheSavesLandBeforeTheProcessEnds) {
    for (bool stop_first : {false, true}) {
        SCOPED_TRACE(stop_first);
        const std::string folder = scratch.path(stop_first ? "stopped" : "exited");
        fs::create_directories(folder);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            queue_save({folder, folder + "/circuit.data", [folder] {
                            std::this_thread::sleep_for(100ms);
                            write_file_atomically(folder + "/circuit.data", "landed");
                        }});
            if (!stop_first) std::exit(0);
            stop_saver();
            const bool landed = read_text_file(folder + "/circuit.data") == "landed";
            queue_save({folder, folder + "/after", [folder] { write_file_atomically(folder + "/after", "at once"); }});
            ::_exit(landed && read_text_file(folder + "/after") == "at once" ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(scratch.read(fs::path(folder).filename().string() + "/circuit.data"), "landed");
    }
}

// ---- the circuit's save through the saver ----

constexpr int64_t SAVER_TEST_CYCLE_SPEED = 250;

Schematic labelled_circuit(const std::string& label) {
    Schematic schematic{};
    schematic.components.resize(2);  // slot 0 is never placed
    schematic.components[1].kind = com_and_bit;
    schematic.components[1].permanent_id = PermanentId{9};
    schematic.components[1].user_label = label;
    return schematic;
}

// The same values the encoder stand-in writes, copied for the saver thread.
void fake_snapshot(SchematicState& state, int64_t custom_id, const Schematic& schematic, int64_t speed) {
    state.custom_id = custom_id;
    state.schematic = schematic;
    state.gate = 1;
    state.delay = 2;
    state.clock_speed = static_cast<uint64_t>(speed);
}

class BackgroundSave : public SaverTest {
protected:
    void SetUp() override {
        global_save_base_path = scratch.path();
        global_save_arch_path = scratch.path("schematics/architecture/current");
        loaded_level = "some_level";
        campaign = Campaign{};
        campaign.levels["some_level"] = Level{};
        save_count() = 0;
        on_the_spot.immutable_loaded = [] { return false; };
        on_the_spot.cycle_speed_ms = [] { return SAVER_TEST_CYCLE_SPEED; };
        on_the_spot.encode_circuit = [](int64_t custom_id, const Schematic& schematic, int64_t speed) {
            SchematicState state{};
            fake_snapshot(state, custom_id, schematic, speed);
            return state_to_binary(state);
        };
        in_background = on_the_spot;
        in_background.snapshot_circuit = fake_snapshot;
    }
    void TearDown() override {
        wait_for_saves();
        global_save_base_path.clear();
        global_save_arch_path.clear();
        loaded_level = "introduction";
        campaign = Campaign{};
        save_count() = 0;
    }

    ByteString circuit_bytes() const { return file_get_bytes(global_save_arch_path + "/circuit.data", ""); }

    CircuitSaveServices on_the_spot{};
    CircuitSaveServices in_background{};
    LoadedCircuitState state{false, ss_uploaded, 77};
};

// The hundredth save's rotation runs before its write, which a newer save then replaces while it waits:
// the newest backup is the file as it was before the hundredth save.
TEST_F(BackgroundSave, WritesWhatASaveOnTheSpotWritesAndRotatesFirst) {
    save(labelled_circuit("first"), state, on_the_spot);
    const ByteString first = circuit_bytes();
    save(labelled_circuit("second"), state, on_the_spot);
    const ByteString second = circuit_bytes();
    save(labelled_circuit("first"), state, in_background);
    wait_for_saves();
    EXPECT_EQ(circuit_bytes(), first);
    EXPECT_EQ(state.sync_state, ss_changed);

    save_count() = BACKUP_EVERY_SAVES - 1;
    {
        SaverGate gate(scratch.path("elsewhere"));
        save(labelled_circuit("hundredth"), state, in_background);
        save(labelled_circuit("second"), state, in_background);
        gate.open();
    }
    wait_for_saves();
    EXPECT_EQ(file_get_bytes(global_save_arch_path + "/circuit_backup_0.data", ""), first);
    EXPECT_EQ(circuit_bytes(), second);
    EXPECT_EQ(save_count(), BACKUP_EVERY_SAVES + 1);
}

TEST_F(BackgroundSave, AFailedEncodingIsLoggedAndLeavesTheFileAsItWas) {
    save(labelled_circuit("kept"), state, in_background);
    wait_for_saves();
    const ByteString kept = circuit_bytes();
    testing::internal::CaptureStdout();
    save(labelled_circuit(std::string(70'000, 'x')), state, in_background);  // longer than a label can be
    wait_for_saves();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Failed to save the circuit:"), std::string::npos) << log;
    EXPECT_EQ(circuit_bytes(), kept);
    EXPECT_EQ(fs::directory_iterator(global_save_arch_path)->path().filename(), "circuit.data");  // nothing else
}

}  // namespace
}  // namespace korvella
