/*
 * Feeds hand-made server answers to process_network_responses and checks what they leave in the
 * hub and console state. The tests append answers to a static queue, and the fixture points
 * network_answer_source at a function that pops that queue, so an answer travels from the queue
 * through one processed frame into presenter_ctx. The queue outlives the single test and is
 * emptied before each one, while both contexts are fresh members of the fixture. Text printed
 * during a frame comes back as the frame's result, which lets a test compare the log word for
 * word.
 */
#include "presenter/screens/main_menu/hub/network_answers.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/core/globals.hpp"
#include "model/store/settings_fixture.hpp"
#include "presenter/screens/main_menu/hub/hub_pictures.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;
using Indexes = std::vector<int64_t>;

// Lives outside the fixture because next_queued_answer takes no arguments and so has no way to
// reach a fixture member.
std::deque<ServerResponse>& queued_answers() {
    static std::deque<ServerResponse> answers;
    return answers;
}

// An empty queue gives a value-initialised answer, which stands for "nothing has arrived". The
// front is copied before the pop, since the pop destroys it.
ServerResponse next_queued_answer() {
    if (queued_answers().empty()) return {};
    ServerResponse answer = queued_answers().front();
    queued_answers().pop_front();
    return answer;
}

// The head of a PNG of the given size: enough for its size to be read.
ByteString png_head(uint32_t width, uint32_t height) {
    // In a PNG the bytes 0, 0, 0, 13 are the big-endian length of the IHDR data: two sizes of four
    // bytes and five fields of one byte.
    ByteString bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t value : {width, height}) {
        // PNG numbers are big-endian, so the highest byte goes first: 4097 becomes 0, 0, 16, 1.
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
    // Five one-byte fields and four CRC bytes. The CRC is left at zero and does not match the
    // chunk, so this head serves a reader of the size, not one that verifies checksums.
    for (uint8_t byte : {8, 6, 0, 0, 0, 0, 0, 0, 0}) bytes.push_back(byte);  // depth, colour type, …, CRC
    return bytes;
}

// Built from the range and not from a C string, so a terminating zero byte stays in the text and
// takes part in the comparison.
std::string text_of(const ByteString& bytes) { return std::string(bytes.begin(), bytes.end()); }

ServerResponse answer_of(ServerRequestKind kind, bool success = true) {
    ServerResponse answer;
    answer.kind = kind;
    answer.success = success;
    return answer;
}

// An empty picture stands for an entry that the server sent without one.
ListItem entry(uint32_t id, HubCategory category, ByteString picture = {}) {
    ListItem item;
    item.id = id;
    item.category = category;
    item.image_data = std::move(picture);
    return item;
}

class NetworkAnswers : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        ::setenv("TMPDIR", scratch.path().c_str(), 1);
        // A test that stopped at a failed assertion may have left answers behind, which the next
        // test would otherwise receive.
        queued_answers().clear();
        network_answer_source = &next_queued_answer;
    }
    void TearDown() override {
        // Runs after every test, also when no list arrived or the test has already removed the
        // folder itself, so a repeated removal has to be harmless.
        remove_hub_picture_folder(presenter_ctx.hub);
        network_answer_source = &recv_network_response;
        ::unsetenv("TMPDIR");
        SettingsTest::TearDown();
    }

    // Processes one frame and returns all it printed. GoogleTest allows one stdout capture at a
    // time, so a test must not start its own around this call.
    std::string frame() {
        testing::internal::CaptureStdout();
        process_network_responses(model_ctx, presenter_ctx);
        return testing::internal::GetCapturedStdout();
    }

    ModelContext model_ctx{};
    PresenterContext presenter_ctx{};
};

// The first frame takes 40, 80 and then the list, which is the one other answer it may take. The
// failed upload waits for the second frame, so the upload progress is still 30 after the first.
TEST_F(NetworkAnswers, AllProgressAndOneOtherAnswerPerFrame) {
    HubState& hub = presenter_ctx.hub;
    hub.hub_upload_progress = 30;
    for (int64_t percent : {40, 80}) {
        ServerResponse progress = answer_of(req_download_progress_update);
        progress.download_progress = percent;
        queued_answers().push_back(progress);
    }
    queued_answers().push_back(answer_of(req_list_schematics));
    queued_answers().push_back(answer_of(req_upload_schematic, false));
    frame();
    EXPECT_EQ(hub.hub_download_progress, 80);
    EXPECT_TRUE(hub.hub_items);
    EXPECT_EQ(hub.hub_upload_progress, 30);
    frame();
    EXPECT_EQ(hub.hub_upload_progress, -1) << "an upload's answer ends its progress, failed or not";
    EXPECT_TRUE(queued_answers().empty());
}

// A req_progress answer counts as the one other answer of a frame, unlike
// req_download_progress_update, hence the two frames. The first answer belongs to a download and
// its 55 is dropped; both fields keep -1, the value for no transfer.
TEST_F(NetworkAnswers, OnlyUploadProgressIsKept) {
    ServerResponse progress = answer_of(req_progress);
    progress.progress_request = req_download_schematic;
    progress.progress_percent = 55;
    queued_answers().push_back(progress);
    progress.progress_request = req_upload_schematic;
    queued_answers().push_back(progress);
    frame();
    EXPECT_EQ(presenter_ctx.hub.hub_upload_progress, -1);
    EXPECT_EQ(presenter_ctx.hub.hub_download_progress, -1);
    frame();
    EXPECT_EQ(presenter_ctx.hub.hub_upload_progress, 55);
}

// Entry 17 has a readable picture, 18 and 19 have none, 20 is 4097 pixels wide and 21 holds two
// bytes that are no PNG. Entries without a usable picture get a stock one by category: the
// architecture preview for hc_arch, the component picture for hc_level and hc_comp.
TEST_F(NetworkAnswers, ListPicturesGoToAPrivateFolder) {
    ServerResponse list = answer_of(req_list_schematics);
    list.items = {entry(17, hc_arch, png_head(2, 3)), entry(18, hc_level), entry(19, hc_arch),
                  entry(20, hc_comp, png_head(4097, 1)), entry(21, hc_arch, {'n', 'o'})};
    queued_answers().push_back(list);
    frame();
    const std::vector<ListItem>& items = *presenter_ctx.hub.hub_items;
    const std::string folder = presenter_ctx.hub.hub_picture_folder;
    ASSERT_TRUE(folder.starts_with(scratch.path() + "/korvella-hub-")) << folder;
    EXPECT_EQ((fs::status(folder).permissions() & fs::perms::all), fs::perms::owner_all);
    // After processing, image_data no longer holds the picture but the path of its file, closed by
    // a zero byte.
    EXPECT_EQ(text_of(items[0].image_data), folder + "/17.png" + '\0');
    std::ifstream written(folder + "/17.png", std::ios::binary);
    EXPECT_EQ(ByteString(std::istreambuf_iterator<char>(written), {}), png_head(2, 3));
    EXPECT_EQ((fs::status(folder + "/17.png").permissions() & fs::perms::all),
              fs::perms::owner_read | fs::perms::owner_write);
    const std::string component = get_asset_path("file_explorer/component.png") + '\0';
    const std::string architecture = get_asset_path("file_explorer/architecture_preview.png") + '\0';
    EXPECT_EQ(text_of(items[1].image_data), component);
    EXPECT_EQ(text_of(items[2].image_data), architecture);
    EXPECT_EQ(text_of(items[3].image_data), component) << "too large";
    EXPECT_EQ(text_of(items[4].image_data), architecture) << "no picture";
    remove_hub_picture_folder(presenter_ctx.hub);
    EXPECT_FALSE(fs::exists(folder));
}

// The first list creates the folder and 17.png, the second writes the same name in the same
// folder. Opening the name for writing would follow the link and overwrite outside.png, so the
// text "keep" shows that the link itself was replaced.
TEST_F(NetworkAnswers, APlantedLinkIsReplacedNotWrittenThrough) {
    const std::string outside = scratch.path() + "/outside.png";
    std::ofstream(outside) << "keep";
    ServerResponse list = answer_of(req_list_schematics);
    list.items = {entry(17, hc_arch, png_head(2, 3))};
    queued_answers().push_back(list);
    frame();
    const std::string picture = presenter_ctx.hub.hub_picture_folder + "/17.png";
    fs::remove(picture);
    fs::create_symlink(outside, picture);
    queued_answers().push_back(list);
    frame();
    EXPECT_FALSE(fs::is_symlink(picture));
    std::ifstream kept(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
}

TEST_F(NetworkAnswers, TheListKeepsTheOwnUploadsAndFilters) {
    ServerResponse list = answer_of(req_list_schematics);
    list.items.assign(6, entry(1, hc_comp));
    // Byte order puts "B" (66) before "a" (97) and "b" (98), which gives the expected indexes 5,
    // 3, 0. The three entries without can_delete must not appear among the own items.
    for (auto [index, name] : {std::pair{0, "b"}, {3, "a"}, {5, "B"}}) {
        list.items[static_cast<size_t>(index)].name = name;
        list.items[static_cast<size_t>(index)].can_delete = true;
    }
    presenter_ctx.hub.hub_category = hc_comp;
    presenter_ctx.hub.hub_pending = hp_delete_confirmation;
    presenter_ctx.hub.hub_active_index = 2;
    queued_answers().push_back(list);
    frame();
    EXPECT_EQ(presenter_ctx.hub.hub_own_items[hc_comp], (Indexes{5, 3, 0}));
    EXPECT_EQ(presenter_ctx.hub.hub_shown.size(), 6u);
    EXPECT_EQ(presenter_ctx.hub.hub_active_index, -1) << "a new list ends a pending confirmation";
}

// A failed list (no server reached) is told apart from an empty one, and logged; the next good list clears it.
TEST_F(NetworkAnswers, AFailedListIsMarkedAndLogged) {
    queued_answers().push_back(answer_of(req_list_schematics, false));
    EXPECT_EQ(frame(), "Failed to get the hub list from the score server\n");
    EXPECT_TRUE(presenter_ctx.hub.hub_list_failed);
    // The list is set but empty, just as after a good answer without items; hub_list_failed alone
    // carries the difference.
    ASSERT_TRUE(presenter_ctx.hub.hub_items.has_value());
    EXPECT_TRUE(presenter_ctx.hub.hub_items->empty());

    queued_answers().push_back(answer_of(req_list_schematics));
    frame();
    EXPECT_FALSE(presenter_ctx.hub.hub_list_failed);
}

TEST_F(NetworkAnswers, TranslationAnswersAreKeptWhole) {
    for (ServerRequestKind kind : {req_check_translation, req_fetch_translation, req_upload_translation}) {
        // The fetch answer is the failed one, which shows that failures are kept as well.
        ServerResponse answer = answer_of(kind, kind != req_fetch_translation);
        answer.fetch_lang_name = "French";
        queued_answers().push_back(answer);
        frame();
        EXPECT_EQ(presenter_ctx.console.response, answer);
    }
}

// The player stays on the hub page, which a preview would have left.
TEST_F(NetworkAnswers, AFailedOrRefusedDownloadFreesTheCards) {
    // Keeps the schematic folder, and with it all a download could write, inside the scratch
    // folder.
    global_save_base_path = scratch.path();
    presenter_ctx.main_menu_page = MAIN_MENU_HUB_PAGE;
    HubState& hub = presenter_ctx.hub;
    hub.hub_active_index = 4;
    hub.hub_download_progress = 70;
    queued_answers().push_back(answer_of(req_download_schematic, false));
    EXPECT_EQ(frame(), "Failed to download the hub schematic\n");
    EXPECT_EQ(hub.hub_download_progress, -1);
    EXPECT_EQ(hub.hub_active_index, -1);

    // The first half has reset both fields to -1, so they are set again. A progress of 0 also
    // counts as a running download.
    hub.hub_active_index = 4;
    hub.hub_download_progress = 0;
    ServerResponse escaping = answer_of(req_download_schematic);
    // The answer itself reports success, so its name is the only ground for the refusal.
    escaping.download_name = "../../x";
    queued_answers().push_back(escaping);
    EXPECT_EQ(frame(), "Failed to open the hub download: its name leaves the schematic folder\n");
    EXPECT_EQ(hub.hub_download_progress, -1);
    EXPECT_EQ(hub.hub_active_index, -1);
    EXPECT_EQ(presenter_ctx.main_menu_page, MAIN_MENU_HUB_PAGE);
}

}  // namespace
}  // namespace korvella
