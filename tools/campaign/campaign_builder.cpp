// campaign_builder: writes the circuit files of the campaign into a campaign folder, the language file of the
// campaign's and the manual's texts and, given the game's sources, the English file of every text:
//   korvella_campaign_builder <campaign folder> [<manual folder> <debug language file> [<sources> <English file>]]
// Every level with a template gets "circuit.data" (its fixed, labelled inputs and outputs),
// "main/circuit.data" is the level map, and the levels whose panels show pictures get them as PNG files. The texts of
// the levels are copied by the build beside them. Permanent ids are given, never drawn, so two builds write the same
// bytes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <string>

#include "campaign_map.hpp"
#include "campaign_pictures.hpp"
#include "code_texts.hpp"
#include "level_circuits.hpp"
#include "model/board/schematics.hpp"
#include "model/store/text_files.hpp"
#include "text_marks.hpp"

namespace {

using namespace korvella;

// The list that the language list's "(N% done)" counts each language file against.
constexpr const char* ENGLISH_HEADING =
    "English: every text of the game with its id, the campaign's and the manual's "
    "included; each language's share of these is shown in the language list.";

// As fast as the simulation goes.
constexpr uint64_t CAMPAIGN_CYCLE_SPEED = ~uint64_t{0};

void write_circuit(const std::filesystem::path& folder, const Schematic& schematic) {
    std::filesystem::create_directories(folder);
    save_state((folder / "circuit.data").string(), schematic, 0, 0, "", CAMPAIGN_CYCLE_SPEED, ss_never_uploaded);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4 && argc != 6) {
        std::fprintf(stderr,
                     "usage: korvella_campaign_builder <campaign folder> [<manual folder> <debug file> "
                     "[<source folder> <English file>]]\n");
        return 2;
    }
    const std::filesystem::path campaign = argv[1];
    try {
        for (const campaign_builder::LevelCircuit& level : campaign_builder::level_circuits()) {
            write_circuit(campaign / level.level_id, campaign_builder::build_level_circuit(level));
        }
        write_circuit(campaign / "main", campaign_builder::build_campaign_map(campaign_builder::map_gates()));
        campaign_builder::write_campaign_pictures(campaign);
        if (argc >= 4) {
            std::map<int64_t, std::string> texts{};
            campaign_builder::collect_folder_marks(campaign, texts);
            campaign_builder::collect_folder_marks(argv[2], texts);
            write_file_atomically(argv[3], campaign_builder::debug_language_file(texts));
            if (argc == 6) {
                campaign_builder::collect_folder_code_texts(argv[4], texts);
                write_file_atomically(argv[5], campaign_builder::language_file(ENGLISH_HEADING, texts));
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "korvella_campaign_builder: %s\n", error.what());
        return 1;
    }
    return 0;
}
