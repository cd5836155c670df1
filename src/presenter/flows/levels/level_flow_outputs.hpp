// level_flow_outputs: where the level flow's sound effects and server requests go: the game's sound output
// and the network thread's request channel, unless a test puts its recorders in. Main thread.
#pragma once

#include <functional>

#include "model/networking/client.hpp"
#include "model/networking/networking.hpp"
#include "presenter/services/sound/audio.hpp"

namespace korvella {

struct LevelFlowOutputs {
    std::function<void(Sound sound)> play_sound = korvella::play_sound;
    std::function<void(const ServerRequest& request)> send_request = send_network_request;
};

inline LevelFlowOutputs level_flow_outputs{};

}  // namespace korvella
