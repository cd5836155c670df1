#include "model/game/utilities/hub_requests.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/board/board_fixture.hpp"
#include "model/board/schematics.hpp"
#include "model/core/globals.hpp"
#include "model/store/progress_store.hpp"
#include "model/store/settings_fixture.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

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
        saved_hooks = hub_request_hooks;
        hub_request_hooks.send = [](const ServerRequest& request) { sent_hub_requests().push_back(request); };
        hub_request_hooks.component_picture_png = [](int64_t custom_id) {
            return custom_id == 77 ? ByteString{'p', 'n', 'g'} : ByteString{};
        };
        set_progress_string(setting_server_token, "token one");
    }
    void TearDown() override {
        hub_request_hooks = saved_hooks;
        SettingsTest::TearDown();
    }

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
    save_schematic("/schematics/architecture/sub/cpu", 0);
    hub_upload(3, "sub/cpu", "", "my CPU", hc_arch);
    ASSERT_EQ(sent_hub_requests().size(), 1u);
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

    std::ofstream(global_save_base_path + "/schematics/architecture/sub/cpu/icon.png") << "icon";
    hub_upload(0, "sub/cpu", "CPU", "", hc_arch);
    const ServerRequest& second = sent_hub_requests().at(1);
    EXPECT_EQ(second.upload_name, "CPU");
    EXPECT_EQ(second.upload_schematic_name, "sub/cpu");
    EXPECT_EQ(second.upload_image, (ByteString{'i', 'c', 'o', 'n'}));
}

TEST_F(HubRequests, AComponentCarriesItsRenderedPreview) {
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
    fs::create_directories(global_save_base_path + "/schematics/architecture/empty");
    save_schematic("/schematics/foundry/adder", 77);
    testing::internal::CaptureStdout();
    hub_upload(0, "empty", "", "", hc_arch);
    hub_upload(0, "../foundry/adder", "", "", hc_arch);
    const std::string log_text = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(sent_hub_requests().empty());
    EXPECT_NE(log_text.find("Failed to upload ../foundry/adder: the path leaves the schematic folder"),
              std::string::npos);
}

}  // namespace
}  // namespace korvella
