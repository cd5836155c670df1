// The code editor in the real window under an X server (scripts/test starts Xvfb), drawn through the
// presenter's wrappers in the game's fonts and default palette; the screenshot is left in the build folder.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/game_engine.hpp"
#include "platform/gui/editor_widgets.hpp"
#include "platform/gui/gui.hpp"
#include "platform/gui/gui_library.hpp"
#include "presenter/frame/startup/renderer.hpp"
#include "presenter/gui/editor_palette.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/services/window/frame.hpp"

namespace korvella {
namespace {

struct Token {
    const char* text = "";
    ImEditorPaletteIndex slot = ImEditorPaletteIndex::Default;
};

using enum ImEditorPaletteIndex;

// A short program as the assembler would colour it, with a comment in Japanese.
// clang-format off
const Token PROGRAM[] = {
    {"; count down from ten \xE5\x9B\x9E\xE8\xB7\xAF", Comment}, {"\n"},
    {"start", Asmlabel}, {":", Punctuation}, {"\n"},
    {"    "}, {"li", Asmmnemonic}, {" "}, {"r1", Asmfield}, {", ", Punctuation}, {"10", Number}, {"\n"},
    {"loop", Asmlabel}, {":", Punctuation}, {"\n"},
    {"    "}, {"sub", Asmmnemonic}, {" "}, {"r1", Asmfield}, {", ", Punctuation}, {"r1", Asmfield},
    {", ", Punctuation}, {"1", Number}, {"\n"},
    {"    "}, {"jnz", Asmmnemonic}, {" "}, {"r1", Asmfield}, {", ", Punctuation}, {"loop", Identifier}, {"\n"},
    {"    "}, {"out", Asmmnemonic}, {" "}, {"\"done", String}, {"\n"},
    {"    "}, {"halt", Asmmnemonic}, {"   ; stop here", Comment},
};
// clang-format on

// Each token's text ends a run in its colour, at the row and byte column reached.
void program_and_regions(std::string& text, std::vector<int32_t>& regions) {
    int32_t row = 0;
    int32_t column = 0;
    for (const Token& token : PROGRAM) {
        for (const char* c = token.text; *c != '\0'; ++c) {
            text += *c;
            row += *c == '\n' ? 1 : 0;
            column = *c == '\n' ? 0 : column + 1;
        }
        regions.insert(regions.end(), {row, column, static_cast<int32_t>(token.slot)});
    }
}

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba{};
    Rgb at(int x, int y) const {
        const unsigned char* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    // Pixels of the rectangle that pass the test.
    template <typename Test>
    int count(int x0, int y0, int x1, int y1, Test test) const {
        int found = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) found += test(at(x, y)) ? 1 : 0;
        }
        return found;
    }
};

Screenshot read_screenshot(const std::string& path) {
    Screenshot shot;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &shot.width, &shot.height, &channels, 4);
    if (data == nullptr) return shot;
    shot.rgba.assign(data, data + size_t(shot.width) * size_t(shot.height) * 4);
    stbi_image_free(data);
    return shot;
}

TEST(EditorWindow, ScreenshotOfAColouredProgramWithABreakpointAnErrorAndAHighlightedLine) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server (scripts/test starts one)";
    std::filesystem::path previous_folder = std::filesystem::current_path();
    std::filesystem::current_path(KORVELLA_EXECUTABLE_FOLDER);  // where the build puts asset/
    platform_initialize();
    renderer_initialize({false, 40, 30, 800, 400}, "English", false, "");

    EditorPalette palette = default_editor_palette();
    gui_library().igEditorSetPalette(palette.data());
    std::string text;
    std::vector<int32_t> regions;
    program_and_regions(text, regions);
    widget::igCodeEditorSetText(text.c_str(), 0);
    igCodeEditorSetHighlighting(regions, widget::igCodeEditorGetUndoIndex(), widget::igCodeEditorGetUndoId());
    igCodeEditorSetBreakpoints({3});
    const int32_t errors[] = {7};
    widget::igCodeEditorSetErrors(errors, 1);
    const int32_t highlighted[] = {5};
    widget::igCodeEditorSetHighlightedLines(highlighted, 1);

    std::string screenshot = std::string(KORVELLA_SCREENSHOT_FOLDER) + "/editor_widgets.png";
    std::filesystem::remove(screenshot);
    auto frame = [] {
        ASSERT_EQ(pre_render(), SUCCESS);
        // The program editor's styles around the widget.
        igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 5.0f});
        igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
        igPushStyleVar_Float(ImGuiStyleVar_ScrollbarRounding, 0.0f);
        igPushStyleColor_Vec4(ImGuiCol_Border, {0.94f, 0.94f, 0.94f, 0.5f});
        igSetNextWindowPos({0.0f, 0.0f});
        igSetNextWindowSize({800.0f, 400.0f});
        igBegin("##Editor", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove);
        igCodeEditor("#Ide", {0.0f, 0.0f}, 1.0f);
        igEnd();
        igPopStyleColor();
        igPopStyleVar(3);
        ASSERT_EQ(post_render(VIEWPORT_COLOR, false), SUCCESS);
    };
    frame();
    request_window_screenshot(screenshot);
    frame();
    Screenshot shot = read_screenshot(screenshot);

    renderer_destroy();
    platform_destroy();
    std::filesystem::current_path(previous_folder);

    ASSERT_EQ(shot.width, 800);
    ASSERT_EQ(shot.height, 400);
    // Rows of 27 pixels (45-pixel text at scale 1 / (5/3)) from y = 10; the gutter is 27 pixels of breakpoints
    // and four digit widths.
    constexpr int LINE = 27;
    auto row_top = [](int line) { return 10 + LINE * (line - 1); };
    auto band = [&](int line, auto test) {
        return shot.count(400, row_top(line) + 4, 790, row_top(line) + LINE - 4, test);
    };
    auto reddish = [](Rgb c) { return c.r > c.g + 40 && c.r > c.b + 40; };
    auto greenish = [](Rgb c) { return c.g > c.r + 10 && c.g > c.b + 20; };
    // The breakpoint's dot on line 3, none on line 4.
    auto dot = [&](int line) {
        return shot.count(2, row_top(line) + 4, 25, row_top(line) + LINE - 4,
                          [](Rgb c) { return c.r > 150 && c.g < 60; });
    };
    EXPECT_GT(dot(3), 100);
    EXPECT_EQ(dot(4), 0);
    // The error line's red fill and the highlighted line's green one, across the free part of their rows.
    EXPECT_GT(band(7, reddish), 5000);
    EXPECT_EQ(band(6, reddish), 0);
    EXPECT_GT(band(5, greenish), 5000);
    EXPECT_EQ(band(4, greenish), 0);
    // Text from x = 100, 14 pixels a character: mnemonics in their blue, labels in their purple, the comment
    // in grey, its two ideographs (drawn from the text font's fallback) after 22 characters.
    auto mnemonic = [](Rgb c) { return c.b > c.r + 60 && c.b > 150; };
    EXPECT_GT(shot.count(140, row_top(3), 180, row_top(4), mnemonic), 30);
    EXPECT_EQ(shot.count(90, row_top(3), 140, row_top(4), mnemonic), 0);
    auto label = [](Rgb c) { return c.r > 130 && c.b > 150 && c.g < 130; };
    EXPECT_GT(shot.count(90, row_top(2), 160, row_top(3), label), 30);
    auto grey_text = [](Rgb c) { return c.r > 110 && std::abs(c.r - c.g) < 8 && std::abs(c.g - c.b) < 8; };
    EXPECT_GT(shot.count(90, row_top(1), 400, row_top(2), grey_text), 200);
    EXPECT_GT(shot.count(405, row_top(1), 470, row_top(2), grey_text), 60);
}

}  // namespace
}  // namespace korvella
