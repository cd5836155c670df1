// hub_package: files of small circuits as the game writes them, for the window tests that give the game a save
// folder or serve it a hub: a file's bytes in place, a circuit packed as a hub upload packs it, and the hub of one
// shared CPU that those tests download.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "model/files/pk_save_monger/pk_save_monger.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "model/networking/loopback_server.hpp"
#include "support/game_window.hpp"

namespace korvella {

inline void write_bytes(const std::filesystem::path& path, const ByteString& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The schematic saved in a folder of `scratch`, packed with its custom components (none) as an upload does.
inline ByteString hub_package_of(const std::filesystem::path& scratch, const Schematic& schematic) {
    const std::filesystem::path folder = scratch / "shared" / "cpu";
    write_bytes(folder / "circuit.data",
                state_to_binary(0, schematic, Design{}, 0, 0, false, 0, "", 0, "", ss_never_uploaded, {}));
    PackageSources sources{};
    sources.get_schematic_safe = [](const std::string& path, bool header_only) {
        const std::string bytes = read_file(path);
        return std::pair{false, parse_state(ByteString(bytes.begin(), bytes.end()), header_only)};
    };
    const PkSerResult package =
        serialize_hub_package(folder.string(), "sandbox", (scratch / "shared" / "foundry").string(), sources);
    EXPECT_EQ(package.kind, PkSer_Success) << package.message;
    return package.data;
}

// The hub of one shared architecture, "Shared CPU" (id 31, a red picture): an AND gate between an on bit and a
// probe, as an upload packs it. The level sync answers a frontier for "xor_gate".
inline CannedHub hub_with_one_cpu(const std::filesystem::path& scratch) {
    Schematic circuit{};
    circuit.components = {
        Component{.kind = com_on, .position = {-6, 0}, .permanent_id = PermanentId{1}},
        Component{.kind = com_and_bit, .position = {0, 0}, .permanent_id = PermanentId{2}},
        Component{.kind = com_probe_wire_bit, .position = {6, 0}, .permanent_id = PermanentId{3}},
    };
    CannedHub hub{};
    hub.items = {ListItem{.id = 31,
                          .name = "Shared CPU",
                          .user_id = 9,
                          .username = "player nine",
                          .description = "Three parts",
                          .votes = 4,
                          .download_count = 8,
                          .image_data = solid_png(64, 48, {230, 20, 20}),
                          .upload_time = 100,
                          .size = 2048}};
    hub.downloads[31] = {hc_arch, "cpu", "A shared CPU of three parts", hub_package_of(scratch, circuit)};
    hub.level_frontiers = {{"xor_gate", {{5, 3, 0}}}};
    return hub;
}

}  // namespace korvella
