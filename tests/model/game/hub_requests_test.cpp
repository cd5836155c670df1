/*
 * Checks what the hub functions send, without a network. The fixture swaps the global request
 * hooks for fakes: one appends each request to a list, the other stands in for the rendered
 * component picture. A test saves schematics below a scratch save folder, calls a hub function and
 * then reads the list. The upload folder depends on the sandbox level in the global campaign, so
 * the fixture puts that level in before each test and takes it out afterwards.
 */
#include "model/game/utilities/hub_requests.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/board/board_fixture.hpp"
#include "model/board/schematics.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/store/progress_store.hpp"
#include "model/store/settings_fixture.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

// The list has static storage so that the send hook, a lambda without captures, can reach it. It
// outlives a test, which is why SetUp clears it.
std::vector<ServerRequest>& sent_hub_requests() {
    static std::vector<ServerRequest> sent;
    return sent;
}

class HubRequests : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        global_save_base_path = scratch.path() + "/save";
        sent_hub_requests().clear();
        // The hooks are global: they are kept here before the fakes go in, and TearDown puts them
        // back so that later tests in the process do not send into this list.
        saved_hooks = hub_request_hooks;
        hub_request_hooks.send = [](const ServerRequest& request) { sent_hub_requests().push_back(request); };
        // Custom id 77 alone has a picture; any other id gets empty bytes, as a component that was
        // never drawn.
        hub_request_hooks.component_picture_png = [](int64_t custom_id) {
            return custom_id == 77 ? ByteString{'p', 'n', 'g'} : ByteString{};
        };
        set_progress_string(setting_server_token, "token one");
        use_sandbox(LevelKind::sequential);  // as the campaign has it
    }
    void TearDown() override {
        hub_request_hooks = saved_hooks;
        campaign.levels.erase("sandbox");
        global_save_base_path.clear();
        SettingsTest::TearDown();
    }

    // Replaces the whole level entry, so a test can call it again to change the kind halfway
    // through.
    static void use_sandbox(LevelKind kind) {
        Level sandbox{};
        sandbox.level_id = "sandbox";
        sandbox.kind = kind;
        campaign.levels["sandbox"] = sandbox;
    }

    // The custom id goes into the saved file, and an upload of a component has it from there: no
    // hub_upload call passes the 77 that the picture hook is asked for.
    void save_schematic(const std::string& folder, int64_t custom_id) const {
        fs::create_directories(global_save_base_path + folder);
        save_state(global_save_base_path + folder + "/circuit.data", board_test::empty_schematic(), custom_id, 0, "", 5,
                   ss_never_uploaded);
    }

    HubRequestHooks saved_hooks{};
};

TEST_F(HubRequests, EachCarriesItsFieldsAndTheTokenOfTheMoment) {
    hub_get_list();
    hub_vote(9, 0);
    // The token changes between the second and third request. The first two must keep "token one"
    // and the last two carry "token two", so it is read at each call and not once at the start.
    set_progress_string(setting_server_token, "token two");
    hub_load(10);
    hub_delete(11);
    const std::vector<ServerRequest>& sent = sent_hub_requests();
    ASSERT_EQ(sent.size(), 4u);
    ServerRequest list{.account_token = "token one", .kind = req_list_schematics};
    EXPECT_EQ(sent[0], list);
    ServerRequest vote{.account_token = "token one", .kind = req_cast_vote, .vote = 0, .vote_schematic_id = 9};
    EXPECT_EQ(sent[1], vote);
    ServerRequest load{.account_token = "token two", .kind = req_download_schematic, .download_hub_id = 10};
    EXPECT_EQ(sent[2], load);
    ServerRequest deletion{.account_token = "token two", .kind = req_delete_schematic, .delete_schematic_id = 11};
    EXPECT_EQ(sent[3], deletion);
}

TEST_F(HubRequests, AnUploadCarriesThePackageNameAndPicture) {
    save_schematic("/schematics/sandbox/sub/cpu", 0);
    hub_upload(3, "sub/cpu", "", "my CPU", hc_arch);
    ASSERT_EQ(sent_hub_requests().size(), 1u);
    // A reference into the list: the next upload appends to it and may move its elements, so all
    // checks on the first request come before that call.
    const ServerRequest& first = sent_hub_requests()[0];
    EXPECT_EQ(first.kind, req_upload_schematic);
    EXPECT_EQ(first.account_token, "token one");
    EXPECT_EQ(first.upload_hub_id, 3u);
    EXPECT_EQ(first.upload_schematic_type, hc_arch);
    EXPECT_EQ(first.upload_schematic_name, "sub/cpu");
    EXPECT_EQ(first.upload_name, "sub/cpu");  // no name given: the path
    EXPECT_EQ(first.upload_description, "my CPU");
    EXPECT_TRUE(first.upload_image.empty());  // no icon.png
    EXPECT_FALSE(first.upload_package.empty());

    std::ofstream(global_save_base_path + "/schematics/sandbox/sub/cpu/icon.png") << "icon";
    hub_upload(0, "sub/cpu", "CPU", "", hc_arch);
    // Unlike [1], at(1) throws when the second request is missing, so the test fails instead of
    // reading past the end.
    const ServerRequest& second = sent_hub_requests().at(1);
    EXPECT_EQ(second.upload_name, "CPU");
    EXPECT_EQ(second.upload_schematic_name, "sub/cpu");
    EXPECT_EQ(second.upload_image, (ByteString{'i', 'c', 'o', 'n'}));
}

TEST_F(HubRequests, AComponentCarriesItsRenderedPreview) {
    // Both schematics are saved alike and differ in their custom id: 77 has a picture, 78 has
    // none. The upload without a picture is still sent.
    save_schematic("/schematics/foundry/adder", 77);
    save_schematic("/schematics/foundry/never_drawn", 78);
    hub_upload(0, "adder", "", "", hc_comp);
    hub_upload(0, "never_drawn", "", "", hc_comp);
    ASSERT_EQ(sent_hub_requests().size(), 2u);
    EXPECT_EQ(sent_hub_requests()[0].upload_image, (ByteString{'p', 'n', 'g'}));
    EXPECT_TRUE(sent_hub_requests()[1].upload_image.empty());
    EXPECT_EQ(sent_hub_requests()[1].upload_schematic_type, hc_comp);
}

TEST_F(HubRequests, NothingIsSentWithoutASchematicInsideTheFolder) {
    fs::create_directories(global_save_base_path + "/schematics/sandbox/empty");
    save_schematic("/schematics/foundry/adder", 77);
    testing::internal::CaptureStdout();
    hub_upload(0, "empty", "", "", hc_arch);
    // This schematic does exist on disk, so it is the path that gets it refused and not a missing
    // file.
    hub_upload(0, "../foundry/adder", "", "", hc_arch);
    // Without the sandbox level there is no folder to look in, so the upload stops before the path
    // matters.
    campaign.levels.erase("sandbox");
    hub_upload(0, "sub/cpu", "", "", hc_arch);
    const std::string log_text = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(sent_hub_requests().empty());
    EXPECT_NE(log_text.find("Failed to upload ../foundry/adder: the path leaves the schematic folder"),
              std::string::npos);
    EXPECT_NE(log_text.find("Failed to upload sub/cpu: the campaign has no sandbox"), std::string::npos);
}

// The schematic browser shares from the folder the sandbox lists, whatever kind the campaign gives it; so
// do the upload's answer and a saved hub preview, which take the same folder.
TEST_F(HubRequests, ArchitecturesAreSharedFromTheSandboxsOwnFolder) {
    const std::string save = global_save_base_path;
    EXPECT_EQ(hub_category_folder(hc_arch), save + "/schematics/sandbox");
    EXPECT_EQ(hub_category_folder(hc_comp), save + "/schematics/foundry");
    EXPECT_EQ(hub_category_folder(hc_level), std::nullopt);
    save_schematic("/schematics/sandbox/cpu", 0);
    save_schematic("/schematics/architecture/cpu", 0);
    // The two folders hold a schematic of the same name; the icon's text shows which of them an
    // upload was read from.
    std::ofstream(save + "/schematics/sandbox/cpu/icon.png") << "sandbox";
    std::ofstream(save + "/schematics/architecture/cpu/icon.png") << "architecture";
    hub_upload(0, "cpu", "", "", hc_arch);
    use_sandbox(LevelKind::architecture);
    EXPECT_EQ(hub_category_folder(hc_arch), save + "/schematics/architecture");
    hub_upload(0, "cpu", "", "", hc_arch);
    ASSERT_EQ(sent_hub_requests().size(), 2u);
    EXPECT_EQ(sent_hub_requests()[0].upload_image, (ByteString{'s', 'a', 'n', 'd', 'b', 'o', 'x'}));
    // The length is enough to tell the icons apart: "architecture" has 12 bytes, "sandbox" has 7.
    EXPECT_EQ(sent_hub_requests()[1].upload_image.size(), std::string("architecture").size());
}

}  // namespace
}  // namespace korvella
