// level_flow_recorder: what the level flow sends out, kept for a test: the sounds it plays and the server
// requests it sends instead of the sound output and the network thread, and the store stand-in's
// achievements in a folder of the test's.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/networking/networking.hpp"
#include "platform/engine/store_standin.hpp"
#include "presenter/flows/levels/level_flow_outputs.hpp"
#include "presenter/services/sound/audio.hpp"
#include "support/scratch_folder.hpp"

namespace korvella::test {

struct LevelFlowRecorder {
    std::vector<Sound> sounds{};
    std::vector<ServerRequest> requests{};

    void install(const std::string& achievements_folder) {
        level_flow_outputs.play_sound = [this](Sound sound) { sounds.push_back(sound); };
        level_flow_outputs.send_request = [this](const ServerRequest& request) { requests.push_back(request); };
        configure_store({"English", {}, achievements_folder});
    }
    static void uninstall() {
        level_flow_outputs = LevelFlowOutputs{};
        configure_store({});
    }

    std::vector<ServerRequest> take_requests() { return std::exchange(requests, {}); }
    std::vector<Sound> take_sounds() { return std::exchange(sounds, {}); }
};

// The ids the store stand-in recorded, one a line.
inline std::string achievements_in(const ScratchFolder& folder) {
    return folder.exists(ACHIEVEMENTS_FILE) ? folder.read(ACHIEVEMENTS_FILE) : "";
}

}  // namespace korvella::test
