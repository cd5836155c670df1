/*
 * Saves circuits into a scratch folder and checks what is on disk afterwards: plain saves, backup
 * rotation, saves cut off half-way and saves under a new name. Both save and backend_save_as
 * depend on global state, namely the base paths, loaded_level, campaign and save_count(), which
 * the SaveCircuit fixture sets before each test and resets after it. Encoding, reading and the
 * read-only flag reach them through the functions in CircuitSaveServices. The tests for
 * interrupted saves rely on Linux inotify, fork and the file size limit.
 */
#include "model/store/save.hpp"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/core/model_state.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

constexpr int64_t CYCLE_SPEED = 250;

// Indexes differ between memory and file: the first placed component is components[1] here, but
// components.at(0) once it is read back from a file.
Schematic circuit_with(std::vector<Component> placed) {
    Schematic schematic{};
    schematic.components.push_back(Component{});  // slot 0 is never placed
    for (Component& component : placed) schematic.components.push_back(component);
    return schematic;
}

Component component(ComponentKind kind, Point position, uint8_t rotation = 0, int64_t word_size = 0) {
    Component c{};
    c.kind = kind;
    c.position = position;
    c.rotation = rotation;
    // A fixed id lets a test see whether a conversion gave the component a new one.
    c.permanent_id = PermanentId{42};
    c.word_size = Bits{word_size};
    return c;
}

// Stand-ins for the board's encoder, its safe reader and the build host's slot.
CircuitSaveServices fake_services(bool* immutable) {
    CircuitSaveServices services;
    // The pointer is captured, not the flag's value, so a test can flip the flag between two
    // saves. The flag must outlive the services.
    services.immutable_loaded = [immutable] { return *immutable; };
    services.cycle_speed_ms = [] { return CYCLE_SPEED; };
    services.encode_circuit = [](int64_t custom_id, const Schematic& schematic, int64_t speed) {
        return state_to_binary(custom_id, schematic, Design{}, 1, 2, true, static_cast<uint64_t>(speed), "", 0, "",
                               ss_never_uploaded, {});
    };
    services.read_schematic = [](const std::string& path) -> std::optional<SchematicState> {
        SchematicReadStatus status{};
        SchematicState state = parse_state(file_get_bytes(path, ""), false, status);
        // A file that does not parse as whole counts as no circuit, even if part of it could be
        // read.
        if (status != srs_whole) return std::nullopt;
        return state;
    };
    return services;
}

SchematicState read_state(const std::string& path) { return parse_state(file_get_bytes(path, ""), false); }

class SaveCircuit : public testing::Test {
protected:
    void SetUp() override {
        ::setenv("USERPROFILE", scratch.path().c_str(), 1);
        // Both paths point into the scratch folder, so nothing is written elsewhere. The
        // architecture folder itself is not created here, which lets tests check that a skipped
        // save leaves none behind.
        global_save_base_path = scratch.path();
        global_save_arch_path = scratch.path("schematics/architecture/current");
        loaded_level = "some_level";
        campaign = Campaign{};
        campaign.levels["some_level"] = Level{};
        campaign.levels["foundry"] = Level{};
        // save_count() hands out a reference to a counter that outlives the test. Backups depend
        // on it, so each test starts from zero.
        save_count() = 0;
    }
    void TearDown() override {
        ::unsetenv("USERPROFILE");
        // These globals stay alive after the test, so they must not keep pointing at this scratch
        // folder.
        global_save_base_path.clear();
        global_save_arch_path.clear();
        loaded_level = "introduction";
        campaign = Campaign{};
        save_count() = 0;
    }

    std::string arch(const std::string& name) const { return global_save_arch_path + "/" + name; }

    ScratchFolder scratch{};
    bool immutable = false;
    CircuitSaveServices services = fake_services(&immutable);
    Schematic circuit = circuit_with({component(com_and_bit, p(1, 1))});
    // Starts as uploaded so that the change to ss_changed is visible after a save; 77 is the
    // custom id expected in the file.
    LoadedCircuitState state{false, ss_uploaded, 77};
};

TEST_F(SaveCircuit, WritesTheCircuitAndNothingElse) {
    save(circuit, state, services);
    EXPECT_EQ(save_count(), 1);
    EXPECT_EQ(state.sync_state, ss_changed);
    EXPECT_FALSE(fs::exists(arch("_circuit.data")));
    SchematicState written = read_state(arch("circuit.data"));
    EXPECT_EQ(written.custom_id, 77);
    EXPECT_EQ(written.clock_speed, static_cast<uint64_t>(CYCLE_SPEED));
    EXPECT_EQ(written.schematic.components.size(), 1u);  // the file keeps placed components only
    EXPECT_EQ(fs::directory_iterator(global_save_arch_path)->path().filename(), "circuit.data");  // nothing else
}

TEST_F(SaveCircuit, RemovesWhatAKilledSaveLeftBehind) {
    std::string left_over = scratch.write("schematics/architecture/current/._circuit.data.tmp-Ab12Cd", "half");
    // Dated an hour back, so the file looks abandoned and not like part of a save that is still
    // running.
    fs::last_write_time(left_over, fs::file_time_type::clock::now() - std::chrono::hours(1));
    save(circuit, state, services);
    EXPECT_FALSE(fs::exists(left_over));
    EXPECT_EQ(fs::directory_iterator(global_save_arch_path)->path().filename(), "circuit.data");
}

TEST_F(SaveCircuit, SkipsReadOnlyRacerAndCircularFoundry) {
    immutable = true;
    save(circuit, state, services);
    // Cleared again so that each of the three reasons for skipping is tested on its own.
    immutable = false;
    loaded_level = "logic_gate_racer";
    save(circuit, state, services);
    loaded_level = "foundry";
    campaign.levels["foundry"].kind = LevelKind::foundry;
    state.circular_dependency = true;
    save(circuit, state, services);
    // A skipped save must not count towards the next backup, must not mark the circuit as changed
    // and must not even create the folder.
    EXPECT_EQ(save_count(), 0);
    EXPECT_EQ(state.sync_state, ss_uploaded);
    EXPECT_FALSE(fs::exists(global_save_arch_path));
}

TEST_F(SaveCircuit, HundredthSaveRotatesTheBackups) {
    fs::create_directories(global_save_arch_path);
    // Every slot gets a text with its own number, so a shift by one can be followed from slot to
    // slot.
    for (int i = 0; i < BACKUP_COUNT; ++i) scratch.write("schematics/architecture/current/circuit_backup_" + std::to_string(i) + ".data", "backup " + std::to_string(i));
    // The next save makes the count 99, and the one after it 100, which triggers the rotation.
    save_count() = 98;
    save(circuit, state, services);  // the 99th: no rotation
    // Read between the two saves: these bytes are what slot 0 has to hold after the rotation.
    ByteString previous = file_get_bytes(arch("circuit.data"), "");
    EXPECT_EQ(scratch.read("schematics/architecture/current/circuit_backup_0.data"), "backup 0");
    save(circuit_with({}), state, services);  // the 100th
    // Slot 1 now holds "backup 0", slot 2 "backup 1" and so on; the text of the last slot is gone.
    for (int i = 1; i < BACKUP_COUNT; ++i) {
        EXPECT_EQ(scratch.read("schematics/architecture/current/circuit_backup_" + std::to_string(i) + ".data"),
                  "backup " + std::to_string(i - 1));
    }
    EXPECT_EQ(file_get_bytes(arch("circuit_backup_0.data"), ""), previous);
    EXPECT_FALSE(fs::exists(arch("circuit_backup_5.data")));
    EXPECT_EQ(read_state(arch("circuit.data")).schematic.components.size(), 0u);
}

TEST_F(SaveCircuit, HundredthSaveWithoutACircuitMakesNoBackup) {
    // The next save is the hundredth, but there is no circuit.data yet that could be backed up.
    save_count() = 99;
    save(circuit, state, services);
    EXPECT_TRUE(fs::exists(arch("circuit.data")));
    EXPECT_FALSE(fs::exists(arch("circuit_backup_0.data")));
}

// A save commits with one rename onto "circuit.data": killed at any point, the folder holds the old or the new
// circuit there, never the new one under a name that nothing reads.
TEST_F(SaveCircuit, TheOnlyRenameOfASaveIsOntoTheCircuitFile) {
    // The first save creates the folder that is watched next, and its own rename happens before
    // the watch starts, so it is not recorded.
    save(circuit, state, services);
    // Without IN_NONBLOCK the last read would wait forever; with it, read returns -1 once the
    // queue is empty and ends the loop.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, global_save_arch_path.c_str(), IN_MOVED_TO), 0);
    save(circuit_with({}), state, services);
    std::vector<std::string> renamed_onto;
    // The buffer is read as inotify_event records, so it needs their alignment.
    alignas(inotify_event) char events[4096];
    for (ssize_t length; (length = ::read(watch, events, sizeof events)) > 0;) {
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            renamed_onto.emplace_back(event->len > 0 ? event->name : "");
            // Records vary in length: len counts the bytes of the name with its padding, which
            // follow the fixed header.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    // Exactly one rename is allowed. A second entry would mean a moment at which the circuit
    // exists under another name only.
    EXPECT_EQ(renamed_onto, std::vector<std::string>{"circuit.data"});
    EXPECT_EQ(read_state(arch("circuit.data")).schematic.components.size(), 0u);
}

// A rotation killed while it writes the backup (here by the file size limit's signal half-way through the
// copy) leaves no torn backup behind: "circuit_backup_0.data" is missing or whole, and the circuit is as it was.
TEST_F(SaveCircuit, ABackupKilledHalfWayIsNeverLeftTorn) {
    save(circuit, state, services);
    const ByteString previous = file_get_bytes(arch("circuit.data"), "");
    // With fewer than two bytes, half the size would be zero and the copy could not be cut off in
    // its middle.
    ASSERT_GE(previous.size(), 2u);
    // One below the limit, so the save in the child process is the one that rotates.
    save_count() = BACKUP_EVERY_SAVES - 1;

    // The size limit and the signal must hit a separate process, or they would end the test
    // program. The child inherits the prepared globals and works on the same folder.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit no_core{0, 0};
        // For a file of 200 bytes the limit is 100: a write that starts at the limit raises
        // SIGXFSZ, whose default action ends the process. The other limit keeps that from leaving
        // a core file.
        const rlimit half{previous.size() / 2, previous.size() / 2};
        ::setrlimit(RLIMIT_CORE, &no_core);
        ::setrlimit(RLIMIT_FSIZE, &half);
        save(circuit_with({}), state, services);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // If the child got through its save, it exits with 0 and the checks below would prove nothing,
    // so the test stops here.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the save was never cut off";
    // A missing backup is fine; one that exists must equal the previous circuit byte for byte.
    if (fs::exists(arch("circuit_backup_0.data"))) {
        EXPECT_EQ(file_get_bytes(arch("circuit_backup_0.data"), ""), previous);
    }
    EXPECT_EQ(file_get_bytes(arch("circuit.data"), ""), previous);
}

TEST_F(SaveCircuit, LevelPinsBecomeCustomComponentPins) {
    // The pins land in slots 1 to 3. The first two have no rotation and word size 0; the third is
    // turned once and has word size 8.
    Schematic pins = circuit_with({component(com_cc_level_input, p(5, 5)), component(com_cc_level_output, p(5, 5)),
                                   component(com_cc_level_input, p(5, 5), 1, 8)});
    convert_level_pins_to_custom_pins(pins);
    EXPECT_EQ(pins.components[1].kind, com_cc_input);
    // An unrotated input moves by (1, 0), from (5, 5) to (6, 5).
    EXPECT_EQ(pins.components[1].position, p(6, 5));
    // Word size 0 becomes 1, while the 8 of the third pin is kept.
    EXPECT_EQ(pins.components[1].word_size, Bits{1});
    EXPECT_NE(pins.components[1].permanent_id, PermanentId{42});
    EXPECT_EQ(pins.components[2].kind, com_cc_output);
    // An output moves by (-2, -1), from (5, 5) to (3, 4).
    EXPECT_EQ(pins.components[2].position, p(3, 4));
    EXPECT_EQ(pins.components[3].position, p(5, 6));  // (1, 0) turned once is (0, 1)
    EXPECT_EQ(pins.components[3].word_size, Bits{8});
}

class SaveAs : public SaveCircuit {
protected:
    std::string foundry(const std::string& name) const { return scratch.path("schematics/foundry/" + name); }
    // Puts an encoded circuit with the given custom id into a folder, so a test can follow which
    // circuit ends up where.
    void make_folder(const std::string& path, int64_t custom_id) const {
        fs::create_directories(path);
        ByteString bytes = services.encode_circuit(custom_id, circuit, 1);
        write_file_bytes(path + "/circuit.data", bytes);
    }
};

TEST_F(SaveAs, CheckReportsAClashAndWritesNothing) {
    make_folder(foundry("N"), 5);
    SaveAsResult result = backend_save_as(circuit, state, "foundry", "N", sam_check, services);
    // For a clash the result names the existing folder without a trailing slash; folders that were
    // really saved are listed with one.
    EXPECT_EQ(result, (SaveAsResult{true, {{foundry("N"), "N"}}}));
    EXPECT_FALSE(fs::exists(foundry("N 2")));
    EXPECT_EQ(read_state(foundry("N") + "/circuit.data").custom_id, 5);
}

TEST_F(SaveAs, KeepBothTakesTheFirstFreeName) {
    make_folder(foundry("N"), 5);
    make_folder(foundry("N 2"), 6);
    SaveAsResult result = backend_save_as(circuit, state, "foundry", "N", sam_keep_both, services);
    EXPECT_EQ(result, (SaveAsResult{false, {{foundry("N 3") + "/", "N 3"}}}));
    EXPECT_TRUE(fs::exists(foundry("N 3/circuit.data")));
    // Without a clash, sam_check saves right away and needs no second call.
    EXPECT_EQ(backend_save_as(circuit, state, "foundry", "Free", sam_check, services).saved,
              (std::vector<std::pair<std::string, std::string>>{{foundry("Free") + "/", "Free"}}));
}

TEST_F(SaveAs, OverwriteMovesTheOldFolderAsideAndTakesItsIdentity) {
    make_folder(foundry("N"), 5);
    Schematic pins = circuit_with({component(com_cc_level_input, p(5, 5))});
    SaveAsResult result = backend_save_as(pins, state, "foundry", "N", sam_overwrite, services);
    // The order shows the steps: the old folder is listed first under its new name, then the new
    // circuit under the wanted one.
    EXPECT_EQ(result, (SaveAsResult{false, {{foundry("N 2") + "/", "N 2"}, {foundry("N") + "/", "N"}}}));
    SchematicState moved = read_state(foundry("N 2") + "/circuit.data");
    SchematicState fresh = read_state(foundry("N") + "/circuit.data");
    // The old circuit gets a new custom id and counts as never uploaded, so that the id 5 belongs
    // to the new circuit alone.
    EXPECT_NE(moved.custom_id, 5);
    EXPECT_EQ(moved.sync_state, ss_never_uploaded);
    EXPECT_EQ(fresh.custom_id, 5);
    // Saving into the foundry converts level pins on the way, with the same move from (5, 5) to
    // (6, 5) as in the pin test.
    EXPECT_EQ(fresh.schematic.components.at(0).kind, com_cc_input);
    EXPECT_EQ(fresh.schematic.components.at(0).position, p(6, 5));
}

TEST_F(SaveAs, ProgramsNeverTravelAndComponentsKeepNoSpec) {
    scratch.write("schematics/architecture/current/spec.isa", "spec");
    scratch.write("schematics/architecture/current/main.asm", "prog");
    scratch.write("schematics/architecture/current/notes.txt", "notes");
    // Programs are held back only when they lie directly in the folder; this one in a subfolder is
    // copied.
    scratch.write("schematics/architecture/current/sub/inner.asm", "kept below");
    // A name that is nothing but the ending counts as a program as well.
    scratch.write("schematics/architecture/current/.asm", "an empty program name");
    scratch.write("schematics/architecture/current/._circuit.data.tmp-a1B2c3", "left by a killed save");
    backend_save_as(circuit, state, "architecture", "A", sam_keep_both, services);
    std::string a = scratch.path("schematics/architecture/A/");
    EXPECT_TRUE(fs::exists(a + "spec.isa"));
    EXPECT_FALSE(fs::exists(a + "main.asm"));
    EXPECT_FALSE(fs::exists(a + ".asm"));
    EXPECT_FALSE(fs::exists(a + "._circuit.data.tmp-a1B2c3"));
    EXPECT_TRUE(fs::exists(a + "notes.txt"));
    EXPECT_TRUE(fs::exists(a + "sub/inner.asm"));
    backend_save_as(circuit, state, "foundry", "F", sam_keep_both, services);
    // The specification went along to an architecture but must not go into a foundry component.
    EXPECT_FALSE(fs::exists(foundry("F/spec.isa")));
    EXPECT_FALSE(fs::exists(foundry("F/main.asm")));
    EXPECT_TRUE(fs::exists(foundry("F/circuit.data")));
}

TEST_F(SaveAs, UnknownKindAndUnsafeNames) {
    EXPECT_EQ(backend_save_as(circuit, state, "no_such_level", "N", sam_keep_both, services),
              (SaveAsResult{false, {{"Default", "Default"}}}));
    // The ".." parts are dropped and "escape" remains, so the folder lands below the architecture
    // folder.
    SaveAsResult climbing = backend_save_as(circuit, state, "architecture", "../../../escape", sam_keep_both, services);
    EXPECT_EQ(climbing.saved,
              (std::vector<std::pair<std::string, std::string>>{{scratch.path("schematics/architecture/escape/"), "escape"}}));
    // Nothing is left of ".." as a name, so the result is empty.
    EXPECT_EQ(backend_save_as(circuit, state, "architecture", "..", sam_keep_both, services), SaveAsResult{});
}

}  // namespace
}  // namespace korvella
