// A page of rich text in a real window under an X server (scripts/test starts Xvfb): symbols from the asset
// folder, a box, a highlight and a link. The screenshot is left in the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/engine/game_engine.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/frame/startup/renderer.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"
#include "presenter/services/window/frame.hpp"
#include "support/screenshot_pixels.hpp"

namespace korvella {
namespace {

const WindowSettings STORED_WINDOW{false, 40, 30, 800, 600};

const char* PAGE =
    "[large]Signals[/large]\n"
    "A wire carries [T] or [F], floats as [Z] or shows an error [E].\n"
    "[box]A boxed note with [highlight=info]highlighted words[/highlight] and a [link='manual']link[/link].[/box]"
    "[center]After the box, centred.[/center]";

// Pixels within a small distance of a colour.
int pixels_near(const Pixels& pixels, int r, int g, int b, int tolerance) {
    int count = 0;
    for (size_t i = 0; i + 3 < pixels.rgba.size(); i += 4) {
        count += std::abs(pixels.rgba[i] - r) <= tolerance && std::abs(pixels.rgba[i + 1] - g) <= tolerance &&
                 std::abs(pixels.rgba[i + 2] - b) <= tolerance;
    }
    return count;
}

TEST(MarkupWindow, APageWithSymbolsAndABoxDrawsWithoutGlErrors) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server (scripts/test starts one)";
    std::filesystem::path previous_folder = std::filesystem::current_path();
    std::filesystem::current_path(KORVELLA_EXECUTABLE_FOLDER);  // where the build puts asset/
    platform_initialize();
    renderer_initialize(STORED_WINDOW, "English", false, "");
    std::string screenshot = std::string(KORVELLA_SCREENSHOT_FOLDER) + "/markup_page.png";
    std::filesystem::remove(screenshot);
    MarkupSize size{};
    auto frame = [&] {
        ASSERT_EQ(pre_render(), SUCCESS);
        igSetNextWindowPos({50.0f, 50.0f});
        igSetNextWindowSize({700.0f, 420.0f});
        igBegin("Manual", nullptr, ImGuiWindowFlags_NoCollapse);
        size = get_markup_size(igGetWindowWidth(), to_markup_text(PAGE), 1.0, {.margin = {10.0f, 0.0f}});
        build_markup(to_markup_text(PAGE), 1.0, {.margin = {10.0f, 0.0f}});
        igEnd();
        EXPECT_EQ(post_render(VIEWPORT_COLOR, false), SUCCESS);  // no GL error
    };
    frame();
    request_window_screenshot(screenshot);
    frame();
    Pixels pixels = read_png(screenshot);
    deallocate_textures();
    renderer_destroy();
    platform_destroy();
    std::filesystem::current_path(previous_folder);

    ASSERT_EQ(pixels.width, 800);
    EXPECT_GT(size.size.y, 120.0f);  // four lines and a box
    EXPECT_GT(pixels_near(pixels, 255, 255, 255, 40), 500);  // text
    EXPECT_GT(pixels_near(pixels, 23, 148, 38, 12), 60);     // the lit lamp of [T]
    EXPECT_GT(pixels_near(pixels, 207, 87, 97, 12), 60);     // the red lamp of [F]
    EXPECT_GT(pixels_near(pixels, 60, 60, 68, 2), 3000);     // the box's fill
    EXPECT_GT(pixels_near(pixels, 28, 48, 76, 2), 300);      // the highlight's fill
}

}  // namespace
}  // namespace korvella
