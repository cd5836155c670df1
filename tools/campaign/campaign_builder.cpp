// campaign_builder: writes the circuit files of the campaign into a campaign folder:
// korvella_campaign_builder <campaign folder>. Every level with a template gets "circuit.data" (its fixed,
// labelled inputs and outputs) and "main/circuit.data" is the level map. The texts of the levels are copied
// by the build beside them. Permanent ids are given, never drawn, so two builds write the same bytes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "campaign_map.hpp"
#include "level_circuits.hpp"
#include "model/board/schematics.hpp"

namespace {

using namespace korvella;

// As fast as the simulation goes.
constexpr uint64_t CAMPAIGN_CYCLE_SPEED = ~uint64_t{0};

void write_circuit(const std::filesystem::path& folder, const Schematic& schematic) {
    std::filesystem::create_directories(folder);
    save_state((folder / "circuit.data").string(), schematic, 0, 0, "", CAMPAIGN_CYCLE_SPEED, ss_never_uploaded);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvella_campaign_builder <campaign folder>\n");
        return 2;
    }
    const std::filesystem::path campaign = argv[1];
    try {
        for (const campaign_builder::LevelCircuit& level : campaign_builder::level_circuits()) {
            write_circuit(campaign / level.level_id, campaign_builder::build_level_circuit(level));
        }
        write_circuit(campaign / "main", campaign_builder::build_campaign_map(campaign_builder::map_gates()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "korvella_campaign_builder: %s\n", error.what());
        return 1;
    }
    return 0;
}
