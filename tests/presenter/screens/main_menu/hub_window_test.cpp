// The community hub in a real window under an X server against the in-process loopback server serving a
// canned hub: a list with pictures drawn on its cards, and a component upload that carries its rendered
// preview as PNG. The screenshot is left in the build folder.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "model/board/board_fixture.hpp"
#include "model/board/schematics.hpp"
#include "model/core/globals.hpp"
#include "model/game/utilities/hub_requests.hpp"
#include "model/networking/client.hpp"
#include "model/networking/loopback_server.hpp"
#include "model/store/progress_store.hpp"
#include "model/store/token_store.hpp"
#include "presenter/screens/main_menu/hub/hub_pictures.hpp"
#include "presenter/screens/main_menu/hub/network_answers.hpp"
#include "presenter/screens/main_menu/main_menu_ui.hpp"
#include "presenter/screens/main_menu/services.hpp"
#include "presenter/values/asset_paths/io.hpp"
#include "support/scratch_folder.hpp"
#include "support/window_session.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

// CARD is looked for in the screenshot as it stands. RED and BLUE both fill the canned pictures
// and are looked for afterwards, so one constant has to serve both ends.
constexpr Rgb CARD = rgb_of(0x2E2E30FF);
constexpr Rgb RED{220, 30, 30};
constexpr Rgb BLUE{30, 60, 220};

// Encodes a single-coloured, fully opaque picture in memory, so the tests need no image files. The
// row stride is width * 4 because each pixel takes four bytes.
ByteString png_of(int width, int height, Rgb color) {
    std::vector<unsigned char> rgba;
    for (int i = 0; i < width * height; ++i) {
        rgba.insert(rgba.end(), {uint8_t(color[0]), uint8_t(color[1]), uint8_t(color[2]), 255});
    }
    int size = 0;
    unsigned char* png = stbi_write_png_to_mem(rgba.data(), width * 4, width, height, 4, &size);
    // The encoder hands over a buffer that the caller owns, so the bytes are copied out before it
    // is freed.
    ByteString bytes(png, png + size);
    STBIW_FREE(png);
    return bytes;
}

// The upload time equals the id, so a larger id is also a newer entry: 2 counts as uploaded after
// 1.
ListItem list_entry(uint32_t id, const std::string& name, const ByteString& picture) {
    return ListItem{.id = id,
                    .name = name,
                    .user_id = 9,
                    .username = "player nine",
                    .description = "A [b]shared[/b] circuit",
                    .votes = 12,
                    .download_count = 30,
                    .image_data = picture,
                    .upload_time = id,
                    .size = 4096};
}

CannedHub two_pictures() {
    CannedHub hub{};
    hub.items = {list_entry(2, "Red computer", png_of(64, 48, RED)), list_entry(1, "Blue adder", png_of(32, 32, BLUE))};
    return hub;
}

// The window, the settings and the services are shared by the whole suite, while the contexts, the
// scratch folder and the network thread belong to one test. A test starts its own server, points
// the thread at it with start_network, issues a request and then draws frames, because answers
// reach presenter_ctx only inside draw_frame.
class HubWindow : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!has_display()) return;
        progress_values() = default_progress_values();
        // Only the sound service is replaced; the hub calls still go through the network thread.
        main_menu_services().play_sound = [](Sound) {};
        open_window_session({false, 0, 0, 1920, 1080}, "English");
    }
    static void TearDownTestSuite() {
        close_window_session();
        main_menu_services() = default_main_menu_services();
        progress_values() = default_progress_values();
    }
    void SetUp() override {
        if (!has_display()) GTEST_SKIP() << NO_DISPLAY;
        ::setenv("TMPDIR", scratch.path().c_str(), 1);
        global_save_base_path = scratch.path("save");
        set_progress_string(setting_server_token, "token");
        share_server_token("token");
    }
    // GoogleTest runs this after a skipped SetUp too, when no thread was started.
    void TearDown() override {
        stop_networking_thread();
        // The thread is stopped first so that nothing new can arrive; answers left in the queue
        // would otherwise be handled by the next test's first frame.
        while (recv_network_response().kind != req_none) {
        }
        remove_hub_picture_folder(presenter_ctx.hub);
        share_server_token("");
        global_save_base_path.clear();
        ::unsetenv("TMPDIR");
    }

    void start_network(const std::string& address) {
        NetworkThreadOptions options;
        options.save_folder = scratch.path("save") + "/";
        options.server_address = address;
        start_networking_thread(options);
    }
    // Answers are taken in before the page is built, so they show in the same frame. A failed
    // ASSERT here leaves only this method, not the test that called it.
    void draw_frame() {
        ASSERT_EQ(pre_render(), SUCCESS);
        process_network_responses(model_ctx, presenter_ctx);
        build_main_menu_ui(model_ctx, presenter_ctx);
        EXPECT_EQ(post_render(VIEWPORT_COLOR, false), SUCCESS);
    }
    // Frames until the condition holds, for at most five seconds.
    bool frames_until(const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The condition is tested before any drawing, so one that already holds costs no frame.
        // The pause below gives the network thread time between frames.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            draw_frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    ScratchFolder scratch{};
    ModelContext model_ctx{};
    PresenterContext presenter_ctx{};
};

TEST_F(HubWindow, AListFromTheServerShowsItsPictures) {
    LoopbackServer server(two_pictures());
    start_network(server.address());
    presenter_ctx.main_menu_page = MAIN_MENU_HUB_PAGE;
    presenter_ctx.hub.hub_search.assign(HUB_SEARCH_BYTES, '\0');
    main_menu_services().hub_get_list(presenter_ctx);
    ASSERT_TRUE(frames_until([&] { return presenter_ctx.hub.hub_items.has_value(); }));
    // The list having arrived does not mean it is on screen, so a few more frames are drawn before
    // the capture.
    for (int f = 0; f < 3; ++f) draw_frame();
    const std::string path = std::string(KORVELLA_SCREENSHOT_FOLDER) + "/hub_page.png";
    // A picture left by an earlier run must not pass for this one.
    fs::remove(path);
    request_window_screenshot(path);
    draw_frame();
    const Pixels shot = read_png(path);
    ASSERT_EQ(shot.width, 1920);
    // The list column starts right of the filter (192 + 384) and its cards 50 below the panel's top (54).
    const int x0 = 192 + 384;
    // The searched area is 1152 x 400 = 460800 pixels, so the card colour has to cover a little
    // over a fifth of it.
    EXPECT_GT(pixels_near(shot, x0, 100, 1728, 500, CARD), 100000) << "two cards";
    // Newest first: the red picture (64 × 48, drawn 160 × 120) on the first card, the blue one below.
    EXPECT_GT(pixels_near(shot, x0, 100, x0 + 200, 280, RED, 8), 15000);
    // The blue picture is square: at the same width of 160 it would fill 160 x 160 = 25600 pixels,
    // against 19200 for the red one, hence the higher bound.
    EXPECT_GT(pixels_near(shot, x0, 280, x0 + 200, 470, BLUE, 8), 20000);
}

TEST_F(HubWindow, AComponentUploadCarriesItsPreviewAsPng) {
    const std::string folder = global_save_base_path + "/schematics/foundry/adder";
    fs::create_directories(folder);
    // The same 777 goes to get_captured_path below, which ties the preview texture to this
    // schematic.
    save_state(folder + "/circuit.data", board_test::empty_schematic(), 777, 0, "", 5, ss_never_uploaded);
    const std::string drawn = scratch.path("preview.png");
    const ByteString preview = png_of(40, 20, BLUE);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the texture is loaded from it.
    std::ofstream(drawn, std::ios::binary).write(reinterpret_cast<const char*>(preview.data()), preview.size());
    ASSERT_TRUE(create_texture_unsafe(drawn, FILTER_LINEAR, WRAP_CLAMP_TO_BORDER));
    ASSERT_TRUE(clone_texture(drawn, get_captured_path(777)));  // as the preview renderer leaves it

    CannedHub hub{};
    hub.next_upload_id = 4321;
    LoopbackServer server(std::move(hub));
    start_network(server.address());
    hub_request_hooks.component_picture_png = &component_preview_png;
    // Any value but -1 will do: the wait below ends on -1 and would otherwise stop before a single
    // answer was handled.
    presenter_ctx.hub.hub_upload_progress = 0;
    hub_upload(0, "adder", "Adder", "adds", hc_comp);
    ASSERT_TRUE(frames_until([&] { return presenter_ctx.hub.hub_upload_progress == -1; }));
    hub_request_hooks.component_picture_png = nullptr;

    const std::vector<ServedRequest> uploads = server.await_served(req_upload_schematic);
    ASSERT_EQ(uploads.size(), 1u);
    const ByteString signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Guards the read of the first eight bytes below.
    ASSERT_GT(uploads[0].image.size(), signature.size());
    EXPECT_EQ(ByteString(uploads[0].image.begin(), uploads[0].image.begin() + 8), signature) << "a PNG picture";
    const Pixels sent = decode_png(std::string(uploads[0].image.begin(), uploads[0].image.end()));
    // Width and height differ, so swapped sides would be noticed.
    EXPECT_EQ(sent.width, 40);
    EXPECT_EQ(sent.height, 20);
    EXPECT_EQ(uploads[0].category, hc_comp);
    EXPECT_EQ(uploads[0].name, "Adder");
    EXPECT_EQ(uploads[0].description, "adds");
    EXPECT_FALSE(uploads[0].package.empty());
    // Reads the circuit back from disk: the id the server gave out, 4321, must have been written
    // into the local file.
    EXPECT_EQ(get_schematic_safe(folder + "/circuit.data", false).second.hub_id, 4321u) << "the file takes its id";
}

}  // namespace
}  // namespace korvella
