/*
 * Samples up to two bits of the simulation state to decide whether a port is on.
 */
#include "presenter/flows/programs/memory_ports.hpp"

#include "model/simulation/host/controller.hpp"

namespace korvella {

bool is_port_enabled(const PortData& port) {
    if (port.can_enable_be_z && sim_state_read_bits(port.enable_pointer - 1, 1) == 0) return false;
    return sim_state_read_bits(port.enable_pointer, 1) == 1;
}

}  // namespace korvella
