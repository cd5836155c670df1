/*
 * Feeds palette text to the parser, line by line and as longer texts, then reloads a palette file
 * from a scratch save folder. The parser tests compare slots with the built-in defaults and
 * capture standard output, since that is where a rejected line is reported. The reload tests go
 * through a global save path and a fake GUI, and check that the presenter context and the widgets
 * end up with the same colours.
 */
#include "presenter/flows/programs/ide_palette_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/core/model_state.hpp"
#include "support/fake_platform.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

using Slot = ImEditorPaletteIndex;

uint32_t slot_of(const EditorPalette& palette, Slot slot) { return palette[static_cast<size_t>(slot)]; }
uint32_t default_of(Slot slot) { return slot_of(default_editor_palette(), slot); }

struct PaletteLineCase {
    const char* text;
    Slot slot;
    // The bytes run alpha, blue, green, red from the top, so #ff8000 becomes 0xFF0080FF. An opaque
    // colour has 0xFF on top and is never 0, which leaves 0 free as the marker.
    uint32_t color;   // 0: the default stays
    const char* log;  // "" when the line is taken
};

TEST(ParseIdePalette, ALineSetsAnOpaqueColourOrIsLoggedAndLost) {
    // Underscores in a name are skipped but the case of its first letter counts, so KEY_WORD is
    // taken and keyword is not. Background is refused although the enumeration has such a slot,
    // and a byte order mark counts as part of the name. A colour needs the # and exactly six hex
    // digits.
    const PaletteLineCase cases[] = {
        {"Keyword = #ff8000", Slot::Keyword, 0xFF0080FF, ""},
        {"  Keyword=#FF8000\r", Slot::Keyword, 0xFF0080FF, ""},
        {"KEY_WORD = #FF8000", Slot::Keyword, 0xFF0080FF, ""},
        {"Isainstructionoperand5 = #010203", Slot::Isainstructionoperand5, 0xFF030201, ""},
        {"Background = #123456", Slot::Background, 0, "Invalid index in ide_palette.txt: Background = #123456"},
        {"keyword = #ff8000", Slot::Keyword, 0, "Invalid index in ide_palette.txt: keyword = #ff8000"},
        {"\xEF\xBB\xBFKeyword = #ff8000", Slot::Keyword, 0,
         "Invalid index in ide_palette.txt: \xEF\xBB\xBFKeyword = #ff8000"},
        {"Keyword = #ff8000 = x", Slot::Keyword, 0, "Invalid line in ide_palette.txt: Keyword = #ff8000 = x"},
        {"Keyword #ff8000", Slot::Keyword, 0, "Invalid line in ide_palette.txt: Keyword #ff8000"},
        {"Keyword = ff8000", Slot::Keyword, 0, "Invalid color in ide_palette.txt: Keyword = ff8000"},
        {"Keyword = #ff800", Slot::Keyword, 0, "Invalid color in ide_palette.txt: Keyword = #ff800"},
        {"Keyword = #ff80000", Slot::Keyword, 0, "Invalid color in ide_palette.txt: Keyword = #ff80000"},
        {"Keyword = #ff80g0", Slot::Keyword, 0, "Invalid color in ide_palette.txt: Keyword = #ff80g0"},
        {"Keyword = #-f8000", Slot::Keyword, 0, "Invalid color in ide_palette.txt: Keyword = #-f8000"},
    };
    for (const PaletteLineCase& c : cases) {
        SCOPED_TRACE(c.text);
        testing::internal::CaptureStdout();
        const EditorPalette palette = parse_ide_palette(c.text);
        // The capture ends before the checks, because their failure messages also go to standard
        // output and would be swallowed.
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(slot_of(palette, c.slot), c.color != 0 ? c.color : default_of(c.slot));
        EXPECT_EQ(log, *c.log != '\0' ? std::string(c.log) + "\n" : "");
    }
}

TEST(ParseIdePalette, BlankLinesSayNothingABadLineLosesOnlyItselfAndTheLastLineWins) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(parse_ide_palette(""), default_editor_palette());
    EXPECT_EQ(parse_ide_palette("\n \r\n\t\n"), default_editor_palette());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    testing::internal::CaptureStdout();
    // The last line counts although no newline ends it. It sets Comment again, so the blue byte
    // ends as 2 and not 1.
    const EditorPalette palette =
        parse_ide_palette("Comment = #000001\r\nnonsense\r\nNumber = #0000ff\nComment = #000002");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid line in ide_palette.txt: nonsense\n");
    EXPECT_EQ(slot_of(palette, Slot::Comment), 0xFF020000u);
    EXPECT_EQ(slot_of(palette, Slot::Number), 0xFFFF0000u);
    EXPECT_EQ(slot_of(palette, Slot::Keyword), default_of(Slot::Keyword));
}

class ReloadIdePalette : public testing::Test {
protected:
    void SetUp() override { global_save_base_path = save.path(); }
    // The path is global and would otherwise still name this test's folder in later tests.
    void TearDown() override { global_save_base_path.clear(); }

    FakeGuiScope gui{};
    ScratchFolder save{};
    PresenterContext presenter_ctx{};
};

TEST_F(ReloadIdePalette, TheFilesPaletteGoesToTheContextAndTheWidgetsAndEachReloadStartsFromTheDefaults) {
    save.write("ide_palette.txt", "Keyword = #ff8000\n");
    EXPECT_TRUE(reload_ide_color_palette(presenter_ctx));
    EXPECT_EQ(slot_of(presenter_ctx.ide_palette, Slot::Keyword), 0xFF0080FFu);
    EXPECT_EQ(fake_platform().palette,
              std::vector<uint32_t>(presenter_ctx.ide_palette.begin(), presenter_ctx.ide_palette.end()));

    // A missing file is no failure: the reload succeeds, and the Keyword colour set above falls
    // back to its default.
    std::filesystem::remove(save.path("ide_palette.txt"));
    EXPECT_TRUE(reload_ide_color_palette(presenter_ctx));
    EXPECT_EQ(presenter_ctx.ide_palette, default_editor_palette());
    EXPECT_EQ(fake_platform().calls, (std::vector<std::string>{"igEditorSetPalette()", "igEditorSetPalette()"}));
}

TEST_F(ReloadIdePalette, AFileThatCannotBeReadIsLoggedAndChangesNothing) {
    // A marker value, so that a failed reload that still touched the first slot would show.
    presenter_ctx.ide_palette.fill(7);
    // A folder under the file's name exists but cannot be read as a file, unlike the missing file,
    // which is accepted.
    std::filesystem::create_directories(save.path("ide_palette.txt"));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(reload_ide_color_palette(presenter_ctx));
    EXPECT_TRUE(testing::internal::GetCapturedStdout().starts_with("Failed to read ide_palette.txt: "));
    EXPECT_EQ(presenter_ctx.ide_palette[0], 7u);
    EXPECT_TRUE(fake_platform().calls.empty());
}

}  // namespace
}  // namespace korvella
