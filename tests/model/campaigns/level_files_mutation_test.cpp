// Random mutations of well-formed level files and language files: whatever
// the bytes, the readers return normally, and a level UI never hands out a
// slot outside the UI buffer.
#include <gtest/gtest.h>

#include <random>

#include "model/campaigns/level_labels.hpp"
#include "model/campaigns/level_text.hpp"
#include "model/campaigns/level_ui.hpp"
#include "model/store/language_files.hpp"
#include "model/store/localized_files.hpp"

namespace korvella {
namespace {

// Applies to each of the four seeds, so one run reads 12000 mutated texts.
constexpr int ROUNDS_PER_SEED = 3000;

// Each seed is well formed for a different reader: level text, localized labels, level UI and
// language file, in that order. The test hands every mutated text to all four, so each reader also
// meets foreign formats.
const std::vector<std::string> SEEDS = {
    "title = (31337_1, `Adder`)\nkind = architecture\nsize = 40\nunlocks_components = [com_xor_word]\n"
    "components_available = {com_and_bit: 3,}\ndialogue = [(mentor_left, `Hi`), (info_left)]\n"
    "test_instruction_count = [1, 2]\ncycle_past_fail = 3\nshared_data_folder = `data`\n",
    "{`In`: `Wej\\x41`, \"Out\": 'Wy',\n `Z`: ``,}\n",
    "[text id=\"a\" x=5 y=-3 bold size=20 color=0xFFFFFFFF text=\"Hi\\n\"]\n"
    "[image file=\"pic.png\" h_align=left v_align=top]\n[disassembly_text_description width=4 default_text=`x`]\n"
    "[table full_history _z=\"Z\" _1=\"one\"]\n\"A\", \"B\"\n\"0\", \"1\"\n\"o\"\n[/table]\n"
    "[disassembly_table size=18]\n\"h\", \"a\", \"b\"\n\"r\"\n\"x\", \"y\", \"z\"\n[/disassembly_table]\n",
    "=== Menu ===\n# comment\n$11567406591202 1 bajt\n$5\nline one\n\\$ line two\n$6 a\\nb[nbsp]\n",
};

// Mainly characters the seeds use as syntax, so that one change is likely to disturb the
// structure. The null byte is appended separately because building a string from a literal stops
// at its first null.
const std::string ALPHABET = std::string("[]\"'`\\\n\r\t =,:(){}/*;_$#-+0129xazZ\xFF") + std::string(1, '\0');

std::string mutate(std::string text, std::mt19937_64& random) {
    int steps = 1 + static_cast<int>(random() % 4);
    for (int step = 0; step < steps; ++step) {
        // The position may equal the length, so an insertion can append. Overwriting and erasing
        // need a byte at the position and do nothing at the end.
        size_t at = text.empty() ? 0 : random() % (text.size() + 1);
        char c = ALPHABET[random() % ALPHABET.size()];
        switch (random() % 5) {
        case 0: if (at < text.size()) text[at] = c; break;
        case 1: text.insert(at, 1, c); break;
        case 2: if (at < text.size()) text.erase(at, 1 + random() % 4); break;
        // Repeats up to 15 bytes of the text elsewhere, which can double keys or brackets. A start
        // equal to the length is valid for substr and gives an empty piece.
        case 3: text.insert(at, text.substr(random() % (text.size() + 1), random() % 16)); break;
        case 4: text.resize(at); break;
        }
    }
    return text;
}

void check_ui_bounds(const LevelUi& ui) {
    if (!ui.error.empty()) {
        EXPECT_TRUE(ui.ui_elements.empty());
        EXPECT_EQ(ui.error.rfind("Line ", 0), 0u) << ui.error;
        return;
    }
    for (const UiElement& element : ui.ui_elements) {
        EXPECT_GE(element.hidden.offset, 0);
        // Adding the slot size keeps the whole slot below the text area, not just its first byte.
        EXPECT_LE(element.hidden.offset + UI_WORD_SLOT_SIZE, UI_TEXT_AREA_START);
        for (const auto& row : element.table.cells) {
            for (const UiTableText& cell : row) {
                EXPECT_LE(cell.text.offset + UI_TEXT_SLOT_SIZE, UI_BUFFER_SIZE);
                EXPECT_LE(static_cast<int64_t>(cell.text.value.size()), UI_MAX_TEXT_LENGTH);
            }
        }
        for (const UiInstruction& instruction : element.disassembly_table.instructions) {
            EXPECT_LE(instruction.ip.offset + UI_WORD_SLOT_SIZE, UI_TEXT_AREA_START);
        }
    }
}

TEST(LevelFilesMutation, ReadersSurviveRandomBytes) {
    // The fixed seed repeats the same texts on the next run, so a failure can be reproduced.
    std::mt19937_64 random(20240607);
    testing::internal::CaptureStdout();  // the readers log freely
    for (const std::string& seed : SEEDS) {
        for (int round = 0; round < ROUNDS_PER_SEED; ++round) {
            std::string text = mutate(seed, random);
            // Even and odd rounds give each flag value 1500 texts per seed. The language file
            // reader gets the text as it was before this step.
            std::string localized = preprocess_translation(text, round % 2 == 0);
            Level level{};
            parse_level_text(level, "fuzz", localized);
            parse_level_localized_labels(level, "fuzz", localized);
            check_ui_bounds(parse_level_ui(localized));
            parse_language_file(text);
        }
    }
    testing::internal::GetCapturedStdout();
}

}  // namespace
}  // namespace korvella
