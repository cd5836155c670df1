// ubo_computed_cache: the "GlobalComputedCache" uniform block (binding point 2, 256 bytes, static): the
// rotation table, uploaded once at start-up. Also the start-up of all three blocks and the context stacks
// that preview renders push and pop. Main thread only.
#pragma once

#include <cstdint>

namespace korvella {

inline constexpr uint32_t COMPUTED_CACHE_BINDING = 2;

struct UboComputedCache {
    uint32_t block = 0;
};

UboComputedCache& ubo_computed_cache();

void init_ubo_computed_cache();
// The view-model block, the misc block, then this one.
void init_ubos();
// A fresh camera and neutral display values for a preview render, and back.
void push_new_ubo_context();
void pop_ubo_context();

}  // namespace korvella
