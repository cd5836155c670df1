// memory_ports: whether a load or store port of a RAM is enabled in the running simulation, read from the
// simulation state without a lock (a value may come from the middle of a cycle). The stream pass colours the
// ports with it each frame.
#pragma once

#include "model/core/model_types.hpp"

namespace korvella {

// Bit 0 of the enable. An enable that may float is off while its high-impedance flag (the byte before it)
// reads 0, whatever the enable holds.
bool is_port_enabled(const PortData& port);

}  // namespace korvella
