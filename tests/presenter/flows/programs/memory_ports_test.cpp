/*
 * Writes an enable byte and the flag byte before it into the shared simulation state, then checks
 * whether the port counts as enabled.
 */
#include "presenter/flows/programs/memory_ports.hpp"

#include <gtest/gtest.h>

#include "model/simulation/host/shared_areas.hpp"

namespace korvella {
namespace {

struct PortCase {
    const char* name;
    bool can_be_z;
    uint8_t z_flag;  // the byte before the enable
    uint8_t enable;
    bool enabled;
};

TEST(IsPortEnabled, TheEnablesBitZeroUnlessItFloats) {
    ASSERT_TRUE(init_shared_areas());
    // The flag matters only for a port that can float: the first case is enabled with a flag of 0.
    // An enable of 2 has bit 0 clear, so it reads as off.
    const PortCase cases[] = {
        {"enable 1", false, 0, 1, true},           {"enable 0", false, 1, 0, false},
        {"only bit 0 counts", false, 1, 2, false}, {"a flag of 0 floats whatever the enable holds", true, 0, 1, false},
        {"driven and 1", true, 1, 1, true},        {"driven and 0", true, 1, 0, false},
    };
    for (const PortCase& c : cases) {
        SCOPED_TRACE(c.name);
        restart_shared_areas();
        sim_state_write(299, c.z_flag, 1);
        sim_state_write(300, c.enable, 1);
        EXPECT_EQ(is_port_enabled(PortData{.enable_pointer = 300, .can_enable_be_z = c.can_be_z}), c.enabled);
    }
    restart_shared_areas();
}

}  // namespace
}  // namespace korvella
