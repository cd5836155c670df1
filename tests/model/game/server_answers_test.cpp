/*
 * Checks how answers from the server change local records, saved files and the log. Each test
 * builds a ServerResponse by hand and passes it to the matching apply or unpack function; no
 * network is involved. Level syncs and validations feed level_progress, the cost store and
 * levels.txt, uploads mark a saved circuit file and perhaps the board, and downloads unpack into
 * preview folders. The success flag matters throughout, since a failed answer must leave the
 * stored state as it was.
 */
#include "model/game/utilities/server_answers.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "model/board/board_fixture.hpp"
#include "model/board/schematics.hpp"
#include "model/board/scores.hpp"
#include "model/core/globals.hpp"
#include "model/files/pk_save_monger/pk_save_monger.hpp"
#include "model/game/utilities/level_records.hpp"
#include "model/networking/proofs.hpp"
#include "model/simulation/worker/build_requests_fixture.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;
using Scores = std::vector<Score>;

class ServerAnswers : public test::BuildRequestsTest {
protected:
    void SetUp() override {
        BuildRequestsTest::SetUp();
        global_save_base_path = scratch.path("save");
        fs::create_directories(global_save_base_path);
        level_progress.clear();
        // The cost store is shared by the whole program, so it is emptied before and after each
        // test; costs left over from another test would distort the frontier.
        replace_cost_store(CostStore{});
    }
    void TearDown() override {
        global_save_base_path.clear();
        level_progress.clear();
        loaded_level.clear();
        loaded_architecture.clear();
        replace_cost_store(CostStore{});
        BuildRequestsTest::TearDown();
    }

    std::string saved(const std::string& name) const { return global_save_base_path + "/" + name; }
    // The presence of levels.txt is how the tests tell that the level records were saved, since
    // the save folder starts empty.
    bool records_written() const { return fs::exists(saved("levels.txt")); }

    std::string logged(const std::function<void()>& action) {
        testing::internal::CaptureStdout();
        action();
        return testing::internal::GetCapturedStdout();
    }

    // The expected score is the one the answer is about, in the order gate, delay, cycle. Its
    // default of 2, 5, 1 also selects the proof file in the deletion test below.
    static ServerResponse validation(const std::string& level, Scores frontier, Score expected = {2, 5, 1}) {
        ServerResponse answer;
        answer.kind = req_validate_schematic;
        answer.success = true;
        answer.validation_level = level;
        answer.validation_frontier = std::move(frontier);
        answer.validation_expected_gate = expected.gate;
        answer.validation_expected_delay = expected.delay;
        answer.validation_expected_cycle = expected.cycle;
        return answer;
    }
};

TEST_F(ServerAnswers, LevelSyncStoresListedLevelsAndMarksTheRest) {
    level_progress["adder"] = LevelProgress{};
    level_progress["not_gate"] = LevelProgress{};
    ServerResponse answer;
    answer.kind = req_get_level_sync_states;
    answer.level_frontiers = {{"adder", {{3, 5, 1}, {2, 10, 1}, {2, 5, 1}, {4, 4, 1}}}, {"unknown", {{1, 1, 1}}}};

    // The success flag has not been set yet, so this first call stands for a failed answer.
    apply_level_sync(answer);  // failed: nothing changes
    EXPECT_FALSE(level_progress["adder"].needs_sync);
    EXPECT_FALSE(records_written());

    answer.success = true;
    apply_level_sync(answer);
    const LevelProgress& adder = level_progress["adder"];
    // Beaten scores are dropped. {3, 5, 1} and {2, 10, 1} are each no better than {2, 5, 1} in any
    // value and worse in one, while {4, 4, 1} stays because its delay of 4 is lower than 5.
    EXPECT_EQ(adder.scores, (Scores{{2, 5, 1}, {4, 4, 1}}));
    EXPECT_EQ((Score{adder.best_gate, adder.best_delay, adder.best_cycle}), (Score{2, 5, 1}));
    EXPECT_FALSE(adder.needs_sync);
    // "not_gate" has a local record but is not in the answer, so it is marked as still to be
    // synced.
    EXPECT_TRUE(level_progress["not_gate"].needs_sync);
    // The answer names a level without a local record, and none is made for it. contains() is used
    // because operator[] would insert the very record it looks for.
    EXPECT_FALSE(level_progress.contains("unknown"));
    EXPECT_TRUE(records_written());
}

TEST_F(ServerAnswers, LevelSyncWithAnEmptyFrontierClearsTheBest) {
    level_progress["adder"] = {true, "", 2, 5, 1, {{2, 5, 1}}, false};
    ServerResponse answer;
    answer.kind = req_get_level_sync_states;
    answer.success = true;
    answer.level_frontiers = {{"adder", {}}};
    apply_level_sync(answer);
    const LevelProgress& adder = level_progress["adder"];
    EXPECT_TRUE(adder.scores.empty());
    // -1 in all three values stands for no best score.
    EXPECT_EQ((Score{adder.best_gate, adder.best_delay, adder.best_cycle}), (Score{-1, -1, -1}));
}

TEST_F(ServerAnswers, OnlyASuccessfulValidationDeletesItsProof) {
    add_level("adder", LevelKind::combinational);
    // The file name is built from the level and the score, and both match what validation() puts
    // into the answer; otherwise the proof would not be found.
    const std::string proof = saved(proof_file_name({"adder", 2, 5, 1}));
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // answer is applied.
    std::ofstream(proof) << "proof";
    ServerResponse answer = validation("adder", {{2, 5, 1}});
    answer.success = false;
    EXPECT_EQ(logged([&] { apply_validation(answer); }), "Got no proper validation response from server\n");
    EXPECT_TRUE(fs::exists(proof));
    EXPECT_FALSE(level_progress.contains("adder"));
    answer.success = true;
    EXPECT_EQ(logged([&] { apply_validation(answer); }), "");
    EXPECT_FALSE(fs::exists(proof));
}

TEST_F(ServerAnswers, ValidationStoresTheFrontierAndTheCostsItUnlocks) {
    add_level("adder", LevelKind::combinational);
    campaign.levels["adder"].unlocks_components = {com_add};
    apply_validation(validation("adder", {{3, 5, 1}, {2, 10, 1}, {2, 5, 1}, {4, 4, 1}}));
    // at() throws when the record is missing, so it cannot create the record this test expects the
    // validation to have made.
    const LevelProgress& adder = level_progress.at("adder");  // made here
    EXPECT_FALSE(adder.completed);
    EXPECT_EQ(adder.selected_schematic, "");
    EXPECT_EQ(adder.scores, (Scores{{2, 5, 1}, {4, 4, 1}}));
    EXPECT_EQ(adder.best_gate, 2);
    // A cost is a score without its cycle: {2, 5, 1} becomes {2, 5} and {4, 4, 1} becomes {4, 4}.
    // They belong to com_add because the level unlocks that component.
    EXPECT_EQ(get_frontier(*cost_store_snapshot(), com_add), (std::vector<Cost>{{2, 5}, {4, 4}}));
    EXPECT_TRUE(records_written());
}

TEST_F(ServerAnswers, ValidationCodesAreLoggedAndUnjudgedAnswersKeepTheLocalScores) {
    add_level("adder", LevelKind::combinational);
    // The codes fall into two groups. After 7, 17 and 3 the server's frontier replaces the local
    // scores, even where a message is logged; after 1, 2, 255 and the empty answer with code 0 the
    // local scores stay.
    const struct {
        uint8_t code;
        Scores frontier;
        const char* log;
        bool stored;
    } cases[] = {
        {7, {{2, 5, 1}}, "", true},
        {17, {{2, 5, 1}}, "Solution is not a highscore\n", true},
        {3, {{2, 5, 1}}, "Solution failed tests\n", true},
        {1, {{9, 9, 9}}, "Server had problem parsing the schematic\n", false},
        {2, {{9, 9, 9}}, "Server cannot find level\n", false},
        {255, {{9, 9, 9}}, "Internal server error\n", false},
        {0, {}, "", false},
    };
    for (const auto& c : cases) {
        // The cast makes the trace print a number; a uint8_t would be printed as a character.
        SCOPED_TRACE(static_cast<int>(c.code));
        // The record is set afresh in each round because an earlier case may have replaced it. Its
        // 7, 7, 7 differs from each frontier in the table, so the check below can tell which one
        // was kept.
        level_progress["adder"] = {true, "mine", 7, 7, 7, {{7, 7, 7}}, false};
        ServerResponse answer = validation("adder", c.frontier);
        answer.validation_error_code = c.code;
        EXPECT_EQ(logged([&] { apply_validation(answer); }), c.log);
        const Scores kept{{7, 7, 7}};
        EXPECT_EQ(level_progress["adder"].scores, c.stored ? c.frontier : kept);
    }
}

// The server's only score has cycle 3. Expecting cycle 1 passes for the combinational level, where
// the cycle is not compared, and is logged for the architecture. Cycle 3 passes there too, and so
// does a level marked as having no score.
TEST_F(ServerAnswers, AnArchitectureScoreNeedsItsCycleOnTheFrontier) {
    add_level("cpu", LevelKind::architecture);
    add_level("adder", LevelKind::combinational);
    const Scores frontier{{2, 5, 3}};
    EXPECT_EQ(logged([&] { apply_validation(validation("adder", frontier, {2, 5, 1})); }), "");
    EXPECT_EQ(logged([&] {
                  apply_validation(validation("cpu", frontier, {2, 5, 1}));
              }),
              "Schematic on level cpu failed validation\n"
              "(gate: 2, delay: 5, cycle: 1) not found in server records @[(gate: 2, delay: 5, cycle: 3)]\n");
    EXPECT_EQ(logged([&] { apply_validation(validation("cpu", frontier, {2, 5, 3})); }), "");
    campaign.levels["cpu"].no_score = true;
    EXPECT_EQ(logged([&] { apply_validation(validation("cpu", frontier, {2, 5, 1})); }), "");
}

// Nor is any record made for it that the next save of the level records would keep.
TEST_F(ServerAnswers, AValidationOfALevelTheCampaignLacksIsLogged) {
    EXPECT_EQ(logged([&] {
                  apply_validation(validation("gone", {{2, 5, 1}}));
              }),
              "Got a validation answer for the unknown level gone\n");
    EXPECT_FALSE(records_written());
    EXPECT_FALSE(level_progress.contains("gone"));
    // A known level gives the save something to write, so the absence of "gone" below is not just
    // the result of an empty file.
    level_progress["adder"] = LevelProgress{};
    save_level_data();
    std::ifstream records(saved("levels.txt"));
    const std::string written{std::istreambuf_iterator<char>(records), std::istreambuf_iterator<char>()};
    EXPECT_NE(written.find("adder"), std::string::npos) << written;
    EXPECT_EQ(written.find("gone"), std::string::npos) << written;
}

class UploadAnswer : public ServerAnswers {
protected:
    void SetUp() override {
        ServerAnswers::SetUp();
        // As the campaign has it: the sandbox is sequential and keeps its schematics in its own folder.
        add_level("sandbox", LevelKind::sequential);
        loaded_level = "sandbox";
        // "cpu" is the schematic on the board and "other" is only saved, which separates changes
        // to the file from changes to the context.
        level_progress["sandbox"].selected_schematic = "cpu";
        for (const char* name : {"cpu", "other"}) {
            fs::create_directories(file_of(name).parent_path());
            // Both files start with clock speed 5, no hub id and the state ss_changed, so each
            // field the upload answer touches has a visible old value.
            save_state(file_of(name).string(), board_test::empty_schematic(), 0, 0, "", 5, ss_changed);
        }
    }
    fs::path file_of(const std::string& name) const {
        return global_save_base_path + "/schematics/sandbox/" + name + "/circuit.data";
    }
    static ServerResponse upload(const std::string& name) {
        ServerResponse answer;
        answer.kind = req_upload_schematic;
        answer.success = true;
        answer.upload_hub_id = 42;
        answer.upload_schematic_name = name;
        answer.upload_description = "shared";
        return answer;
    }
    ModelContext model_ctx{};
};

TEST_F(UploadAnswer, TheFileTakesTheHubIdAndSoDoesTheBoardWhenItIsThatSchematic) {
    apply_upload_answer(model_ctx, upload("other"));
    // The answer was for "other", which is not on the board, so the context keeps hub id 0.
    EXPECT_EQ(model_ctx.hub_id, 0u);
    const SchematicState other = get_schematic_safe(file_of("other").string(), false).second;
    EXPECT_EQ(other.hub_id, 42u);
    EXPECT_EQ(other.hub_description, "shared");
    EXPECT_EQ(other.sync_state, ss_uploaded);
    // The clock speed was not part of the answer and has to survive the rewrite of the file.
    EXPECT_EQ(other.clock_speed, 5u);

    apply_upload_answer(model_ctx, upload("cpu"));
    EXPECT_EQ(model_ctx.hub_id, 42u);
    EXPECT_EQ(model_ctx.uploaded_description, "shared");
}

TEST_F(UploadAnswer, FailedAndEscapingAnswersWriteNothing) {
    // The write time is compared as well as the hub id, because rewriting the file with unchanged
    // contents would otherwise go unnoticed.
    const auto before = fs::last_write_time(file_of("other"));
    ServerResponse failed = upload("other");
    failed.success = false;
    apply_upload_answer(model_ctx, failed);
    // This name leads back to the existing file of "other". It is refused for leaving the
    // schematic folder on the way, not because nothing is there.
    EXPECT_EQ(logged([&] { apply_upload_answer(model_ctx, upload("../sandbox/other")); }),
              "Failed to mark the uploaded schematic: its name leaves the schematic folder\n");
    EXPECT_EQ(fs::last_write_time(file_of("other")), before);
    EXPECT_EQ(get_schematic_safe(file_of("other").string(), false).second.hub_id, 0u);
}

class DownloadAnswer : public ServerAnswers {
protected:
    // A package of the architecture "cpu" without custom components.
    ByteString package_of_cpu() {
        const std::string folder = scratch.path("shared/cpu");
        fs::create_directories(folder);
        save_state(folder + "/circuit.data", board_test::empty_schematic(), 0, 0, "", 5, ss_never_uploaded);
        const PkSerResult package =
            serialize_hub_package(folder, "sandbox", scratch.path("shared/foundry"), board_package_sources());
        // EXPECT is used because an ASSERT cannot return from a function that has a return value.
        // On failure the package's own message is printed.
        EXPECT_EQ(package.kind, PkSer_Success) << package.message;
        return package.data;
    }
    ServerResponse download(HubCategory category, const std::string& name) {
        ServerResponse answer;
        answer.kind = req_download_schematic;
        answer.success = true;
        answer.download_hub_id = 42;
        answer.download_schematic_type = category;
        answer.download_name = name;
        // The package always holds the circuit saved as "cpu", whatever name the answer carries.
        answer.download_package = package_of_cpu();
        return answer;
    }
};

TEST_F(DownloadAnswer, APackageGoesBelowThePreviewLevel) {
    const std::optional<HubDownload> architecture = unpack_download(download(hc_arch, "cpu"));
    ASSERT_TRUE(architecture);
    // The folder is made of the hub id and the name in the answer: 42 and "cpu" give "42/cpu".
    EXPECT_EQ(architecture->main_folder.value, "42/cpu");
    EXPECT_TRUE(architecture->is_architecture);
    EXPECT_TRUE(architecture->component_names.empty());
    EXPECT_TRUE(fs::exists(saved("schematics/preview_architecture/42/cpu/circuit.data")));

    const std::optional<HubDownload> component = unpack_download(download(hc_comp, "adder"));
    ASSERT_TRUE(component);
    EXPECT_FALSE(component->is_architecture);
    // The category picks the preview level, and the folder takes the answer's name "adder"
    // although the package was made from a folder called "cpu".
    EXPECT_TRUE(fs::exists(saved("schematics/preview_foundry/42/adder/circuit.data")));
}

TEST_F(DownloadAnswer, FailedRefusedAndDamagedDownloadsOpenNothing) {
    ServerResponse failed = download(hc_arch, "cpu");
    failed.success = false;
    // The package itself is intact here; only the success flag stops it from being unpacked.
    EXPECT_FALSE(unpack_download(failed));
    std::string log_text = logged([&] { EXPECT_FALSE(unpack_download(download(hc_arch, "../../escape"))); });
    EXPECT_EQ(log_text, "Failed to open the hub download: its name leaves the schematic folder\n");
    ServerResponse damaged = download(hc_arch, "cpu");
    // Cutting the package to 5 bytes leaves the name and the success flag valid, so the unpacking
    // itself has to fail.
    damaged.download_package.resize(5);
    log_text = logged([&] { EXPECT_FALSE(unpack_download(damaged)); });
    // Only the start of the message is fixed; the reason that follows is not pinned down by this
    // test.
    EXPECT_TRUE(log_text.starts_with("Failed to open the hub download: ")) << log_text;
    // Checked after all three attempts, so none of them may have left a circuit behind, at the
    // proper place or at the escaped one.
    EXPECT_FALSE(fs::exists(saved("schematics/preview_architecture/42/cpu/circuit.data")));
    EXPECT_FALSE(fs::exists(saved("escape")));
}

}  // namespace
}  // namespace korvella
