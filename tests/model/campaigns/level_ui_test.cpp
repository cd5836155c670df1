/*
 * Feeds short level UI sources to parse_level_ui and compares the returned LevelUi with exact
 * errors, element fields and buffer offsets. After an error the element list is expected to be
 * empty, while a source that merely stops looking like elements gives no error and keeps what came
 * before. Offsets are counted through the whole source: word values lie 8 apart from 0 and shared
 * texts 10000 apart from 10000, so adding or removing a slot in one kind moves the offsets of
 * later elements. The last test checks ui_image_path, which builds a path and parses nothing.
 */
#include "model/campaigns/level_ui.hpp"

#include <gtest/gtest.h>

namespace korvella {
namespace {

// name only labels a failing case through SCOPED_TRACE. error is compared as a whole string, so
// the wording and the line number both count.
struct ErrorCase {
    const char* name;
    std::string text;
    std::string error;
};

const ErrorCase FRAME_ERRORS[] = {
    {"blank before the kind word", "[ text]", "Line 1: UI kind should be either: 'image', 'text', 'sound' or 'table', not "},
    {"kind word with a capital", "[Text]", "Line 1: UI kind should be either: 'image', 'text', 'sound' or 'table', not Text"},
    {"blank before =", "[text x =5]", "Line 1: Was expecting '=' here"},
    {"blank after =", "[text x= 5]", "Line 1: Expected a signed number literal"},
    {"flag with a value", "[text bold=true]", "Line 1: Expected a closing ] here"},
    {"missing ]", "[text x=5\n[text]\n", "Line 1: Expected a closing ] here"},
    {"duplicate id across kinds", "[text id=\"a\"]\n[image id=\"a\"]", "Line 2: Duplicate id a"},
    {"line comment eats the ]", "[text x=1 ; note]", "Line 1: Expected a closing ] here"},
    {"disassembly_text has no x", "[disassembly_text x=5]", "Line 1: 'x' is not valid for disassembly_text"},
    {"text has no width", "[text width=5]", "Line 1: 'width' is not valid for text"},
    {"alignment word", "[text v_align=left]", "Line 1: Invalid alignment: left"},
    {"quoted alignment", "[text v_align=\"top\"]", "Line 1: Invalid alignment: "},
    {"negative size", "[text size=-1]", "Line 1: Expected an unsigned number literal"},
    {"description has no x", "[disassembly_text_description x=5]",
     "Line 1: 'x' is not valid for disassembly_text_description"},
    {"field name is no key", "[disassembly_text_address color_address=255]",
     "Line 1: 'color_address' is not valid for disassembly_text_address"},
    {"address has no width", "[disassembly_text_address width=5]",
     "Line 1: 'width' is not valid for disassembly_text_address"},
    {"image has no size", "[image size=3]", "Line 1: 'size' is not valid for image"},
    {"image has no bold", "[image bold]", "Line 1: 'bold' is not valid for image"},
    {"center is horizontal", "[image v_align=center]", "Line 1: Invalid alignment: center"},
    {"bool form", "[text hidden=yes]", "Line 1: Expected a bool here."},
    {"unclosed string", "[text text=\"abc\n\n", "Line 1: Unexpected EOF while parsing a string"},
    {"unknown escape", "[text text=\"\\q\"]", "Line 1: Invalid escape character 'q'"},
    {"an error drops earlier elements", "[text]\n[text]\n[text nope=1]", "Line 3: 'nope' is not valid for text"},
};

// Both checks matter: the last case reads two good elements before it fails, and they must not be
// left in the result.
TEST(ParseLevelUi, FrameErrors) {
    for (const ErrorCase& c : FRAME_ERRORS) {
        SCOPED_TRACE(c.name);
        LevelUi ui = parse_level_ui(c.text);
        EXPECT_EQ(ui.error, c.error);
        EXPECT_TRUE(ui.ui_elements.empty());
    }
}

// Text outside brackets ends parsing without an error, and the elements already read stay. In the
// source with "stray" between elements the count is 2, because the third element is not reached. A
// byte order mark before the first bracket stops parsing at once, which gives 0.
TEST(ParseLevelUi, WhatEndsTheFileQuietly) {
    const std::pair<std::string, size_t> cases[] = {
        {"", 0}, {"  ; comment\n/* block\n */\n", 0}, {"stray", 0}, {"\xEF\xBB\xBF[text]", 0},
        {"[text]\n[text] stray [text]", 2}, {"[text x=5][text y=6]", 2}, {"[text ]", 1},
    };
    for (const auto& [text, count] : cases) {
        SCOPED_TRACE(text);
        LevelUi ui = parse_level_ui(text);
        EXPECT_EQ(ui.error, "");
        EXPECT_EQ(ui.ui_elements.size(), count);
    }
}

// A text element takes six word slots, from hidden at 0 to color at 40, and one text slot. The
// next element therefore starts at 48, and its own eight word slots put the third at 48 + 8 * 8 =
// 112.
TEST(ParseLevelUi, TextDefaultsAndSlots) {
    LevelUi ui = parse_level_ui("[text]\n[disassembly_text]\n[text]");
    ASSERT_EQ(ui.ui_elements.size(), 3u);
    const UiElement& first = ui.ui_elements[0];
    EXPECT_EQ(first.kind, ui_text);
    EXPECT_EQ(first.id, "");
    EXPECT_EQ(first.hidden, (UiShared<bool>{false, 0}));
    EXPECT_EQ(first.text, (UiText{{Point{0, 0}, 8}, {ui_middle, 16}, {UiFont::font_normal, 24}, {30, 32}, {0xFFFFFFFF, 40}, {"", 10000}}));
    const UiElement& second = ui.ui_elements[1];
    EXPECT_EQ(second.kind, ui_disassembly_text);
    EXPECT_EQ(second.hidden.offset, 48);
    EXPECT_EQ(second.disassembly_text,
              (UiDisassemblyText{{Point{0, 0}, 56}, {0, 64}, {UiFont::font_normal, 72}, {30, 80}, {0xFFFFFFFF, 88}, {{96}, {104}}, ""}));
    EXPECT_EQ(ui.ui_elements[2].hidden.offset, 112);
    // The disassembly_text in between holds default_text as a plain string without an offset, so
    // this is the second text slot and not the third.
    EXPECT_EQ(ui.ui_elements[2].text.text.offset, 20000);
}

// Writing an attribute, leaving it out or repeating it changes values but not offsets, which
// follow from the kind alone.
TEST(ParseLevelUi, AttributesSetValuesNotSlots) {
    LevelUi ui = parse_level_ui(
        "[text id=\"score\" hidden=true x=70000 y=-1 v_align=top bold bold size=0x100000001 color=0x1FFFFFFFF "
        "text=\"a\\nb\"]\n"
        "[disassembly_text y=65535 width=3 default_text=\"a\\nb\" bold]\n"
        "[text id=\"a\" id=\"b\" /* spans\n lines */ x=1]");
    ASSERT_EQ(ui.error, "");
    const UiText& t = ui.ui_elements[0].text;
    EXPECT_EQ(ui.ui_elements[0].id, "score");
    EXPECT_TRUE(ui.ui_elements[0].hidden.value);
    // Coordinates keep their low 16 bits: 70000 - 65536 = 4464, and the y of 65535 in the second
    // element reads back as -1.
    EXPECT_EQ(t.position, (UiShared<Point>{Point{4464, -1}, 8}));
    EXPECT_EQ(t.v_align.value, ui_top);
    EXPECT_EQ(t.font.value, UiFont::font_bold);
    // Size and color keep their low 32 bits, so 0x100000001 becomes 1.
    EXPECT_EQ(t.size.value, 1u);
    EXPECT_EQ(t.color.value, 0xFFFFFFFFu);
    EXPECT_EQ(t.text, (UiShared<std::string>{"a\nb", 10000}));
    const UiDisassemblyText& d = ui.ui_elements[1].disassembly_text;
    EXPECT_EQ(d.position.value, (Point{0, -1}));
    EXPECT_EQ(d.width.value, 3u);
    // Both strings hold a backslash followed by n in the source. text turns the pair into a line
    // feed, default_text keeps the two characters.
    EXPECT_EQ(d.default_text, "a\\nb");
    EXPECT_EQ(d.font.value, UiFont::font_bold);
    EXPECT_EQ(ui.ui_elements[2].id, "b");
    EXPECT_EQ(ui.ui_elements[2].text.position.value.x, 1);
    // The later id wins for the element, yet the replaced one stays taken, so "a" is a duplicate
    // although no element ends up with it.
    EXPECT_EQ(parse_level_ui("[text id=\"a\" id=\"b\"]\n[text id=\"a\"]").error, "Line 2: Duplicate id a");
}

// An image takes 4 word slots, the address 8 and the description 10, so the four hidden values sit
// at 0, 32, 96 and 176.
TEST(ParseLevelUi, AddressDescriptionAndImage) {
    LevelUi ui = parse_level_ui(
        "[image]\n[disassembly_text_address address_color=255 x=2]\n[disassembly_text_description y=5 bold]\n"
        "[image v_align=top h_align=right file=\"a\\b\" x=3]");
    ASSERT_EQ(ui.error, "");
    EXPECT_EQ(ui.ui_elements[0].image,
              (UiImage{{Point{0, 0}, 8}, {ui_center, 16}, {ui_middle, 24}, {"", 10000}}));
    EXPECT_EQ(ui.ui_elements[1].hidden.offset, 32);
    EXPECT_EQ(ui.ui_elements[1].disassembly_text_address,
              (UiDisassemblyTextAddress{{Point{2, 0}, 40}, {UiFont::font_normal, 48}, {30, 56}, {255, 64}, {0xFFFFFFFF, 72},
                                        {{80}, {88}}}));
    EXPECT_EQ(ui.ui_elements[2].hidden.offset, 96);
    EXPECT_EQ(ui.ui_elements[2].disassembly_text_description,
              (UiDisassemblyTextDescription{{Point{0, 5}, 104}, {0, 112}, {UiFont::font_bold, 120}, {30, 128},
                                            {0xFFFFFFFF, 136}, {0xFFFFFFFF, 144}, {0xE49F44FF, 152},
                                            {{160}, {168}}, ""}));
    // The two elements between the images use no text slot, so this file gets the second one at
    // 20000. Its backslash is kept as written.
    EXPECT_EQ(ui.ui_elements[3].image,
              (UiImage{{Point{3, 0}, 184}, {ui_right, 192}, {ui_top, 200}, {"a\\b", 20000}}));
}

// Offsets must not carry over between calls, or the same source would get other slots when it is
// parsed again.
TEST(ParseLevelUi, EveryFileStartsItsSlotsAfresh) {
    EXPECT_EQ(parse_level_ui("[text]").ui_elements[0].text.text.offset, 10000);
    EXPECT_EQ(parse_level_ui("[text]").ui_elements[0].hidden.offset, 0);
}

// No file may place a value outside the UI buffer or a text beyond its slot.
TEST(ParseLevelUi, BufferBounds) {
    std::string words;
    for (int n = 0; n < 156; ++n) words += "[disassembly_text]\n";  // 8 word slots each: 1248 of 1250
    EXPECT_EQ(parse_level_ui(words).error, "");
    EXPECT_EQ(parse_level_ui(words + "[image]").error, "Line 157: Too many UI values");
    std::string texts;
    for (int n = 0; n < 203; ++n) texts += "[image]";  // one text slot each
    LevelUi full = parse_level_ui(texts);
    ASSERT_EQ(full.error, "");
    // The first text slot is at 10000, so the 203rd is at 203 * 10000.
    EXPECT_EQ(full.ui_elements.back().image.file.offset, 2030000);
    std::string text_slots;
    // These elements need 204 * 6 = 1224 word slots, which still fit, so the error comes from the
    // one text slot too many.
    for (int n = 0; n < 204; ++n) text_slots += "[text]";
    EXPECT_EQ(parse_level_ui(text_slots).error, "Line 1: Too many UI values");
    // This is one byte over the limit; substr(1) below drops a byte and gives the longest text
    // that still fits.
    std::string long_text(UI_MAX_TEXT_LENGTH + 1, 'x');
    EXPECT_EQ(parse_level_ui("[text text=\"" + long_text.substr(1) + "\"]").error, "");
    EXPECT_EQ(parse_level_ui("[text text=\"" + long_text + "\"]").error,
              "Line 1: UI text too long, at most 9992 bytes fit");
}

// A path that would climb or start at the root is rewritten, not refused: the ".." parts and the
// leading slash are dropped, a backslash becomes a slash and a colon disappears.
TEST(UiImagePath, StaysBelowTheLevelFolder) {
    EXPECT_EQ(ui_image_path("campaign", "tower", "pics/a.png"), "campaign/tower/pics/a.png");
    EXPECT_EQ(ui_image_path("campaign", "tower", "../../../etc/passwd"), "campaign/tower/etc/passwd");
    EXPECT_EQ(ui_image_path("campaign", "tower", "/abs\\x:y.png"), "campaign/tower/abs/xy.png");
}

}  // namespace
}  // namespace korvella
