// The campaign the build wrote, read as the game reads it at start-up: every folder is a level and loads
// without a complaint, the level map gives the unlock graph and the bands below, text ids are unique, and the
// builder writes the same bytes again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "campaign/campaign_fixture.hpp"
#include "model/board/memory_manager.hpp"
#include "model/core/added_texts.hpp"
#include "model/core/translations.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "model/game/utilities/load_morph.hpp"
#include "model/store/language_files.hpp"
#include "presenter/flows/board/queries/io_states.hpp"
#include "presenter/frame/component_redraw.hpp"
#include "presenter/screens/main_menu/credits_page.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

std::string file_text(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> level_folders() {
    std::vector<std::string> folders{};
    for (const fs::directory_entry& entry : fs::directory_iterator(KORVELLA_CAMPAIGN_DIR)) {
        if (entry.is_directory()) folders.push_back(entry.path().filename().string());
    }
    return folders;
}

class CampaignContent : public campaign_test::BuiltCampaignTest {};

TEST_F(CampaignContent, EveryFolderLoadsAsALevelWithoutAComplaint) {
    start_without_threads();
    EXPECT_EQ(campaign.levels.size(), level_folders().size());
    for (const char* complaint :
         {"not used", "UI error", "Invalid component", "unknown text level property", "COULD NOT PARSE", "not found"}) {
        EXPECT_EQ(log_text.find(complaint), std::string::npos) << complaint << " in:\n" << log_text;
    }
    for (const std::string& id : level_folders()) {
        EXPECT_TRUE(fs::exists(fs::path(KORVELLA_CAMPAIGN_DIR) / id / "test.si")) << id;
        EXPECT_FALSE(campaign.levels.at(id).title.empty()) << id;
    }
}

enum class Band { boolean_logic, arithmetic, memory, computer, programming, computer_2, programming_2, optional };

// Bands of the level map, by the gate's place: Boolean logic between its line at y 110 and the legend and pan
// keys, whose titles start at y 186 (a gate reaches 3 cells either way and stands on neither); arithmetic left
// and memory right of x = 3 from y -22.1 to 110; the computer from -97.5 to -155 and programming on to -363.5; the
// optional levels near (63, -272), the second computer on to -433.5 and programming 2 beyond.
Band band_at(Point at) {
    if (at.y - 3 > 110 && at.y + 3 < 186) return Band::boolean_logic;
    if (at.y > -22.1 && at.y < 110) return at.x < 3 ? Band::arithmetic : Band::memory;
    if (at.y < -97.5 && at.y > -155) return Band::computer;
    if (at.y < -155 && at.y > -363.5 && std::abs(at.x - 63) > 20) return Band::programming;
    if (at.y < -363.5 && at.y > -433.5) return Band::computer_2;
    if (at.y < -433.5) return Band::programming_2;
    EXPECT_LT(std::abs(at.x - 63) + std::abs(at.y + 272), 40) << "a gate outside every band";
    return Band::optional;
}

struct MapEntry {
    std::string level_id;
    std::vector<std::string> prerequisites;
    Band band;
};

const std::vector<MapEntry> MAP = {
    {"introduction", {}, Band::boolean_logic},
    {"nand_gate", {"introduction"}, Band::boolean_logic},
    {"not_gate", {"nand_gate"}, Band::boolean_logic},
    {"always_on", {"not_gate"}, Band::boolean_logic},
    {"and_gate", {"not_gate"}, Band::boolean_logic},
    {"or_gate", {"and_gate"}, Band::boolean_logic},
    {"xor_gate", {"always_on", "or_gate"}, Band::boolean_logic},
    {"full_adder", {"xor_gate"}, Band::arithmetic},
    {"binary_racer", {"xor_gate"}, Band::arithmetic},
    {"logic_gate_racer", {"xor_gate"}, Band::arithmetic},
    {"odd_number_of_signals", {"logic_gate_racer"}, Band::arithmetic},
    {"score", {"full_adder"}, Band::arithmetic},
    {"byte_adder", {"full_adder", "binary_racer"}, Band::arithmetic},
    {"hex_racer", {"binary_racer"}, Band::arithmetic},
    {"bitwise_bytes", {"binary_racer"}, Band::arithmetic},
    {"negative_numbers", {"byte_adder"}, Band::arithmetic},
    {"multiply", {"byte_adder"}, Band::arithmetic},
    {"byte_divide", {"multiply"}, Band::arithmetic},
    {"dependency", {"full_adder"}, Band::memory},
    {"counter", {"dependency", "byte_adder"}, Band::memory},
    {"rivoruvu_decoder", {"counter"}, Band::memory},
    {"overture_conditions", {"negative_numbers", "bitwise_bytes"}, Band::computer},
    {"overture_alu_1", {"overture_conditions"}, Band::computer},
    {"overture_1_registers", {"overture_alu_1", "counter"}, Band::computer},
    {"overture_2_alu", {"overture_1_registers"}, Band::computer},
    {"overture_3_immediates", {"overture_2_alu"}, Band::computer},
    {"overture_4_program", {"overture_3_immediates"}, Band::computer},
    {"overture_5_conditionals", {"overture_4_program"}, Band::computer},
    {"first_program", {"overture_alu_1"}, Band::programming},
    {"binary_programming", {"overture_5_conditionals"}, Band::programming},
    {"instruction_encoding", {"first_program"}, Band::programming},
    {"assembly_programming", {"binary_programming"}, Band::programming},
    {"keyboard_reader", {"assembly_programming", "byte_adder"}, Band::computer_2},
    {"typewriter", {"keyboard_reader"}, Band::computer_2},
    {"tower", {"typewriter"}, Band::programming_2},
    {"foundry", {}, Band::optional},
};

TEST_F(CampaignContent, TheMapGivesEachLevelItsPrerequisitesAndBand) {
    start_without_threads();
    std::map<std::string, Point> gates{};
    for (const Component& component : model_ctx.schematic.components) {
        if (component.kind != com_level_gate && component.kind != com_level_delay_gate) continue;
        EXPECT_TRUE(gates.emplace(component.user_label, component.position).second) << component.user_label;
    }
    EXPECT_EQ(gates.size(), MAP.size());
    for (const MapEntry& entry : MAP) {
        SCOPED_TRACE(entry.level_id);
        ASSERT_TRUE(gates.contains(entry.level_id));
        EXPECT_EQ(campaign.levels.at(entry.level_id).prerequisites, entry.prerequisites);
        EXPECT_EQ(band_at(gates.at(entry.level_id)), entry.band);
    }
    // The folders that are no gate are the ones the game opens by itself.
    for (const std::string& id : level_folders()) {
        if (gates.contains(id)) continue;
        EXPECT_TRUE(id == "main" || id == "sandbox" || id == "preview_architecture" || id == "preview_foundry") << id;
    }
}

// Every id of every level's unlocks_components unlocks it in no other level (the loading would stop), and the
// guided levels come in the order the guidance panels lead through.
TEST_F(CampaignContent, UnlocksFollowThePath) {
    start_without_threads();
    EXPECT_EQ(campaign.component_unlock_level.at(com_nand_bit), "nand_gate");
    EXPECT_EQ(campaign.component_unlock_level.at(com_not_bit), "not_gate");
    EXPECT_EQ(campaign.component_unlock_level.at(com_xor_bit), "xor_gate");
    EXPECT_EQ(campaign.levels.at("not_gate").unlocks_special, std::vector<std::string>{"level_map"});
    EXPECT_EQ(campaign.levels.at("xor_gate").unlocks_special, std::vector<std::string>{"profile"});
    EXPECT_TRUE(campaign.levels.at("foundry").complete_on_load);
    EXPECT_EQ(campaign.component_unlock_level.at(com_keyboard), "keyboard_reader");
    EXPECT_EQ(campaign.component_unlock_level.at(com_screen), "typewriter");
    // The sandbox opens the player's computers: its schematics are the architectures'.
    EXPECT_EQ(campaign.levels.at("sandbox").kind, LevelKind::architecture);
    EXPECT_EQ(campaign.levels.at("sandbox").size, 255);
}

// The panels of the levels use every kind of element between them, and the ones with hint pages get them in order.
TEST_F(CampaignContent, LevelPanelsUseEveryElementKindAndHintPagesLoad) {
    start_without_threads();
    std::set<UiElementKind> kinds{};
    for (const auto& [id, level] : campaign.levels) {
        EXPECT_EQ(level.level_ui.error, "") << id;
        for (const UiElement& element : level.level_ui.ui_elements) kinds.insert(element.kind);
        for (const LevelUi& page : level.hint_uis) EXPECT_FALSE(page.ui_elements.empty()) << id;
        // No level ships its solution.
        EXPECT_FALSE(level.solution_ui.has_value()) << id;
    }
    EXPECT_EQ(kinds,
              (std::set<UiElementKind>{ui_text, ui_disassembly_text, ui_disassembly_text_address,
                                       ui_disassembly_text_description, ui_image, ui_table, ui_disassembly_table}));
    EXPECT_EQ(campaign.levels.at("xor_gate").hint_uis.size(), 2u);
    EXPECT_EQ(campaign.levels.at("tower").hint_uis.size(), 2u);
    EXPECT_EQ(campaign.levels.at("not_gate").hint_uis.size(), 1u);
    // A picture a panel names lies beside the level's files.
    for (const auto& [id, level] : campaign.levels) {
        for (const UiElement& element : level.level_ui.ui_elements) {
            if (element.kind != ui_image) continue;
            EXPECT_TRUE(fs::exists(fs::path(KORVELLA_CAMPAIGN_DIR) / id / element.image.file.value)) << id;
        }
    }
}

// A text id names one text wherever it stands in the campaign and the manual, ours lie in our range, and the
// debug language file lists each with its English text.
TEST(CampaignTexts, EachTextIdNamesOneTextAndTheDebugFileListsThemAll) {
    const std::regex mark(R"(\((31337[0-9]*),\s*`([^`]*)`\))");
    TranslationEntries texts{};
    for (const char* folder : {KORVELLA_CAMPAIGN_DIR, KORVELLA_MANUAL_DIR}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || entry.path().extension() == ".data" || entry.path().extension() == ".png") {
                continue;
            }
            const std::string text = file_text(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), mark), end; it != end; ++it) {
                const int64_t id = std::stoll((*it)[1]);
                EXPECT_GE(id, 3133799800000000000) << entry.path();
                const auto [known, added] = texts.emplace(id - TEXT_ID_BASE, (*it)[2]);
                EXPECT_EQ(known->second, (*it)[2]) << "id " << id << " in " << entry.path();
            }
        }
    }
    EXPECT_GT(texts.size(), 100u);
    EXPECT_EQ(parse_language_file(file_text(fs::path(KORVELLA_TRANSLATIONS_DIR) / "_debug.txt")), texts);
}

// "_english.txt" lists every text of the game: the campaign's and the manual's, and those the sources write,
// joined, raw or with escapes as the compiler reads them.
TEST(CampaignTexts, TheEnglishFileListsEveryTextOfTheGame) {
    const fs::path folder = KORVELLA_TRANSLATIONS_DIR;
    testing::internal::CaptureStdout();
    const TranslationEntries english = parse_language_file(file_text(folder / ENGLISH_TEXTS_FILE));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    for (const auto& [entry, text] : parse_language_file(file_text(folder / "_debug.txt"))) {
        EXPECT_EQ(english.at(entry), text) << "$" << entry;
    }
    auto trimmed = [](std::string text) {
        while (text.ends_with('\n')) text.pop_back();
        return text;
    };
    for (const TranslatableText& text :
         {TEXT_CREDITS_TITLE, TEXT_CREDITS_BODY, TEXT_CIRCUIT_DAMAGED_BACKUP_LOADED, TEXT_SOLUTION_NOT_COPIED}) {
        SCOPED_TRACE(text.default_text);
        ASSERT_TRUE(english.contains(text.id - TEXT_ID_BASE));
        EXPECT_EQ(english.at(text.id - TEXT_ID_BASE), trimmed(text.default_text));
    }
    EXPECT_GT(english.size(), 700u);
    EXPECT_FALSE(fs::exists(folder / "English.txt")) << "start-up in English would load it as the texts";
}

// The pages the levels unlock and the ones the game opens by name are there, each with its title and text,
// below topics that have titles.
TEST_F(CampaignContent, EveryNamedManualPageExists) {
    start_without_threads();
    std::set<std::string> pages = {"Circuits/Short circuit", "Circuits/The screen", "Circuits/The keyboard"};
    for (const auto& [id, level] : campaign.levels)
        pages.insert(level.unlocks_pages.begin(), level.unlocks_pages.end());
    EXPECT_GT(pages.size(), 10u);
    for (const std::string& page : pages) {
        const fs::path folder = fs::path(KORVELLA_MANUAL_DIR) / page;
        EXPECT_TRUE(fs::exists(folder / "doc.txt")) << page;
        for (fs::path topic = folder; topic != fs::path(KORVELLA_MANUAL_DIR); topic = topic.parent_path()) {
            EXPECT_TRUE(fs::exists(topic / "title.txt")) << topic;
        }
    }
}

// The language files parse whole and translate the restart note, the main menu, the options' labels and the
// credits.
TEST(CampaignTexts, TheLanguageFilesTranslateTheMenus) {
    const std::vector<int64_t> ids = {
        3133729594613477534,  // restart note
        3133766967233942803, 3133716857608955464, 3133713921098180953, 3133732835651830157, 3133749251062339706,
        3133715234594767991, 3133712639868461113,  // main menu
        3133736195388998735, 3133753266310714298, 3133793981778736076, 3133724145565754506, 3133749806848871093,
        3133755047615798435, 3133754328660964287, 3133795307230990123, 3133730910326565868,  // options
        3133721717110565858, 3133715872341864658,                                            // credits
    };
    for (const char* language : {"German", "French", "Polish"}) {
        SCOPED_TRACE(language);
        testing::internal::CaptureStdout();
        const TranslationEntries entries = read_language_entries(language, KORVELLA_TRANSLATIONS_DIR "/");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        for (int64_t id : ids) EXPECT_TRUE(entries.contains(id - TEXT_ID_BASE)) << id;
        const std::string credits = entries.at(3133715872341864658 - TEXT_ID_BASE);
        for (const char* placeholder : {"{translators}", "{beta_testers}", "{font_work}", "{soundtrack}"}) {
            EXPECT_NE(credits.find(placeholder), std::string::npos) << placeholder;
        }
        EXPECT_NE(credits.find(" Korvella[/b]\n"), std::string::npos) << "the heading names the game: " << credits;
    }
}

// The game itself, started on a fresh save folder without a window: it reads every level folder of the campaign
// beside it and complains about none of them.
TEST(CampaignStartUp, TheGameLoadsEveryLevelFolderWithoutAComplaint) {
    ScratchFolder scratch{};
    const std::string out = scratch.path("game.txt");
    const std::string command =
        "cd '" KORVELLA_EXECUTABLE_FOLDER "' && USERPROFILE='" + scratch.path("profile") +
        "' ASAN_OPTIONS=detect_leaks=0 timeout -k 5 120 ./korvella --no-ui --no-draw --frames 3 > '" + out + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << file_text(out);
    const std::string log = file_text(out);
    EXPECT_NE(log.find("Campaign loaded: " + std::to_string(level_folders().size()) + " levels\n"), std::string::npos)
        << log;
    for (const char* complaint :
         {"not used", "UI error", "Invalid component", "unknown text level property", "COULD NOT PARSE", "not found"}) {
        EXPECT_EQ(log.find(complaint), std::string::npos) << complaint << " in:\n" << log;
    }
}

// A level that asks the player for a program leaves its program memory's data to the player (a fixed memory with
// fixed data opens read-only in the program editor); a level that ships its own test programs keeps them fixed.
TEST(CampaignTemplates, AProgramMemoryIsThePlayersWhereTheLevelShipsNoProgram) {
    size_t players = 0;
    for (const std::string& id : level_folders()) {
        const std::string bytes = file_text(fs::path(KORVELLA_CAMPAIGN_DIR) / id / "circuit.data");
        if (bytes.empty()) continue;
        const bool ships_programs = fs::exists(fs::path(KORVELLA_CAMPAIGN_DIR) / id / "0.asm");
        for (const Component& part : parse_state(ByteString(bytes.begin(), bytes.end()), false).schematic.components) {
            if (part.kind != com_ram || get_init_data(part) != ini_assembler) continue;
            EXPECT_EQ(is_immutable_data(part), ships_programs) << id;
            if (!ships_programs) ++players;
        }
    }
    EXPECT_GE(players, 4u) << "first_program, the computer's programming levels and the tower";
}

// Every level pin of every level is called on the board, and beside the mouse, by the text its level's
// label.txt gives for its label.
TEST_F(CampaignContent, EveryLevelPinShowsTheNameItsLabelGives) {
    start_without_threads();
    const std::regex entry(R"re("([^"]*)":\s*\(\d+,\s*`([^`]*)`\))re");
    size_t pins = 0;
    for (const std::string& id : level_folders()) {
        const fs::path folder = fs::path(KORVELLA_CAMPAIGN_DIR) / id;
        const std::string bytes = file_text(folder / "circuit.data");
        if (bytes.empty()) continue;
        std::map<std::string, std::string> names{};
        const std::string labels = file_text(folder / "label.txt");
        for (std::sregex_iterator it(labels.begin(), labels.end(), entry), end; it != end; ++it) {
            names[(*it)[1]] = (*it)[2];
        }
        loaded_level = id;
        model_ctx.schematic = parse_state(ByteString(bytes.begin(), bytes.end()), false).schematic;
        for (size_t index = 0; index < model_ctx.schematic.components.size(); ++index) {
            const Component& pin = model_ctx.schematic.components[index];
            if (!is_level_pin_kind(pin.kind)) continue;
            SCOPED_TRACE(id + ": " + pin.user_label);
            ASSERT_TRUE(names.contains(pin.user_label)) << "label.txt names the pin";
            EXPECT_EQ(component_label_text(pin, NO_IO_NUMBER), names.at(pin.user_label)) << "on the board";
            EXPECT_EQ(get_hover_name(model_ctx, int64_t(index)), names.at(pin.user_label)) << "beside the mouse";
            ++pins;
        }
    }
    EXPECT_GT(pins, 40u);
}

TEST(CampaignBuilder, WritesTheSameBytesAgain) {
    ScratchFolder scratch{};
    const std::string again = scratch.path("campaign");
    // The level texts as the build copies them, without the circuits.
    fs::copy(KORVELLA_CAMPAIGN_DIR, again, fs::copy_options::recursive);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(again)) {
        if (entry.path().filename() == "circuit.data" || entry.path().extension() == ".png") fs::remove(entry.path());
    }
    const std::string debug_file = scratch.path("_debug.txt");
    const std::string command =
        std::string(CAMPAIGN_BUILDER) + " '" + again + "' '" + KORVELLA_MANUAL_DIR + "' '" + debug_file + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    int circuits = 0;
    int pictures = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(again)) {
        pictures += entry.path().extension() == ".png";
        if (entry.path().filename() != "circuit.data" && entry.path().extension() != ".png") continue;
        ++circuits;
        const fs::path built = fs::path(KORVELLA_CAMPAIGN_DIR) / fs::relative(entry.path(), again);
        EXPECT_EQ(file_text(entry.path()), file_text(built)) << built;
    }
    EXPECT_GT(circuits, 10);
    EXPECT_EQ(pictures, 2);
    EXPECT_EQ(file_text(debug_file), file_text(fs::path(KORVELLA_TRANSLATIONS_DIR) / "_debug.txt"));
}

}  // namespace
}  // namespace korvella
