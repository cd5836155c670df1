// areas_fixture: the shared areas reserved and zeroed, ids back at 1, for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "model/simulation/host/shared_areas.hpp"

namespace korvella::test {

class AreasTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(init_shared_areas());
        restart_shared_areas();
    }

    static void put_word(uint8_t* area, int64_t offset, uint64_t value) {
        std::memcpy(area + offset, &value, sizeof value);
    }
    static void put_state(int64_t offset, uint64_t value) { put_word(shared_areas().simulation_state, offset, value); }
};

}  // namespace korvella::test
