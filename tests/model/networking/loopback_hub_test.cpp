// The loopback server's serving mode against the real network thread: a canned hub answers a run's requests,
// changes as they ask, and records each request with its fields.
#include <gtest/gtest.h>

#include "model/networking/client.hpp"
#include "model/networking/loopback_server.hpp"
#include "model/networking/network_test_support.hpp"

namespace korvella {
namespace {

// The final answer of the next exchange; its progress answers are passed over.
ServerResponse final_answer() {
    // Progress can be replaced by newer progress before it is read, so the number of such answers
    // is not fixed and they are skipped by kind.
    ServerResponse answer = await_response();
    while (answer.kind == req_progress || answer.kind == req_download_progress_update) answer = await_response();
    return answer;
}

// Entry 7 belongs to someone else and can be downloaded; entry 8 is the player's own and has no
// download yet. The tests also call this again to get an unchanged copy to compare with.
CannedHub two_entry_hub() {
    CannedHub hub{};
    hub.items = {
        ListItem{.id = 7, .name = "Red computer", .username = "nine", .votes = 3, .image_data = {0x89, 'P'}},
        ListItem{.id = 8, .category = hc_comp, .name = "Adder", .can_delete = true, .upload_time = 5},
    };
    hub.downloads[7] = {hc_arch, "red", "A [b]red[/b] one", {1, 2, 3}};
    hub.level_frontiers = {{"nand_gate", {{1, 2, 0}}}};
    return hub;
}

TEST_F(NetworkThreadTest, AServingServerAnswersFromItsHubAndRecordsTheRequests) {
    LoopbackServer server(two_entry_hub());
    start(server.address());

    send_network_request(request_of(req_list_schematics));
    const ServerResponse list = final_answer();
    EXPECT_TRUE(list.success);
    EXPECT_EQ(list.items, two_entry_hub().items) << "every field as canned, the picture's bytes too";

    send_network_request(download_request(7));
    const ServerResponse download = final_answer();
    ASSERT_TRUE(download.success);
    EXPECT_EQ(download.download_name, "red");
    EXPECT_EQ(download.download_description, "A [b]red[/b] one");
    EXPECT_EQ(download.download_package, (ByteString{1, 2, 3}));
    send_network_request(download_request(99));
    EXPECT_FALSE(final_answer().success) << "an id the hub has no download for is refused";

    ServerRequest sync = request_of(req_get_level_sync_states);
    // The hub has a frontier for nand_gate only, so the answer leaves out not_gate.
    sync.level_sync_completed = {"nand_gate", "not_gate"};
    send_network_request(sync);
    EXPECT_EQ(final_answer().level_frontiers, two_entry_hub().level_frontiers);

    send_network_request(validation_request("not_gate", 4, 6, 1));
    const ServerResponse validated = final_answer();
    // The frontier starts with the 4 and 6 of the request, while its last number is 0 and not the
    // 1 that was sent.
    EXPECT_EQ(validated.validation_frontier, (std::vector<Score>{{4, 6, 0}})) << "the costs sent, taken as they are";
    EXPECT_EQ(validated.validation_error_code, 0);

    const std::vector<ServedRequest> served = server.served();
    // The list, two downloads, the sync and the validation: the refused download is recorded as
    // well, at index 2.
    ASSERT_EQ(served.size(), 5u);
    EXPECT_EQ(served[0].kind, req_list_schematics);
    EXPECT_EQ(served[0].token, TEST_TOKEN);
    EXPECT_EQ(served[1].hub_id, 7u);
    EXPECT_EQ(served[3].levels, (std::vector<std::string>{"nand_gate", "not_gate"}));
    EXPECT_EQ(served[4].levels, (std::vector<std::string>{"not_gate"}));
    // Changes are made to the server's own hub, so they are read from there and not from a new
    // two_entry_hub.
    EXPECT_EQ(server.hub().items[0].download_count, 1) << "the download counted";
}

TEST_F(NetworkThreadTest, UploadsVotesAndDeletionsChangeTheServedHub) {
    LoopbackServer server(two_entry_hub());
    start(server.address());

    ServerRequest upload = request_of(req_upload_schematic);
    upload.upload_schematic_type = hc_comp;
    upload.upload_name = "Multiplier";
    upload.upload_description = "multiplies";
    upload.upload_image = {0x89, 'P', 'N', 'G'};
    upload.upload_package = {4, 5};
    send_network_request(upload);
    // Taken with await_response because final_answer would pass over the progress that is checked
    // here.
    ServerResponse progress = await_response();
    EXPECT_EQ(progress.kind, req_progress);
    EXPECT_EQ(progress.progress_percent, 50);
    EXPECT_EQ(final_answer().upload_hub_id, 1000u) << "a new entry";
    // The same request is sent again with an id set, which turns the upload from a new entry into
    // a replacement.
    upload.upload_hub_id = 8;  // the player's own: replaced
    upload.upload_name = "Adder 2";
    send_network_request(upload);
    EXPECT_EQ(final_answer().upload_hub_id, 8u);

    ServerRequest vote = request_of(req_cast_vote);
    vote.vote_schematic_id = 7;
    vote.vote = -1;
    send_network_request(vote);
    ServerRequest deletion = request_of(req_delete_schematic);
    deletion.delete_schematic_id = 1000;
    send_network_request(deletion);
    deletion.delete_schematic_id = 7;  // not the player's
    // The server answers this deletion with success too, so only the list requested below can show
    // that entry 7 is still there.
    send_network_request(deletion);
    // One answer each for the vote and the two deletions; they must be taken before the list, as
    // answers come in the order of the requests.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(final_answer().success);

    send_network_request(request_of(req_list_schematics));
    const std::vector<ListItem> items = final_answer().items;
    // Entry 1000 was added and deleted again, which leaves 7 and 8.
    ASSERT_EQ(items.size(), 2u);
    // The canned 3 votes and the -1 cast make 2.
    EXPECT_EQ(items[0].votes, 2);
    EXPECT_EQ(items[0].vote_cast, -1);
    // The replacement keeps the place and the id of the entry it replaces.
    EXPECT_EQ(items[1].name, "Adder 2");
    EXPECT_EQ(items[1].image_data, upload.upload_image);
    // The size is that of the uploaded package, the two bytes 4 and 5.
    EXPECT_EQ(items[1].size, 2u);
    // Entry 8 had no download in the canned hub, so this package can only come from the upload.
    send_network_request(download_request(8));
    EXPECT_EQ(final_answer().download_package, (ByteString{4, 5})) << "an upload can be downloaded again";

    // Both uploads are recorded apart, in the order sent, although the second one replaced an
    // existing entry.
    const std::vector<ServedRequest> uploads = server.await_served(req_upload_schematic, 2);
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].category, hc_comp);
    EXPECT_EQ(uploads[0].name, "Multiplier");
    EXPECT_EQ(uploads[0].description, "multiplies");
    EXPECT_EQ(uploads[0].image, upload.upload_image);
    // The id tells the two apart on the wire: the second upload names the entry to replace.
    EXPECT_EQ(uploads[1].hub_id, 8u);
    EXPECT_EQ(server.await_served(req_cast_vote)[0].vote, -1);
}

}  // namespace
}  // namespace korvella
