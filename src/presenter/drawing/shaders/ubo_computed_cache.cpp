/*
 * Fills the constant uniform block with the trigonometry table at start-up, and passes start-up,
 * push and pop on to the blocks that change during a run. The view-model and misc blocks each keep
 * their own context stack, and the push and pop here move both stacks together, so each push wants
 * one matching pop. The computed cache has no stack.
 */
#include "ubo_computed_cache.hpp"

#include <string>

#include "model/core/globals.hpp"
#include "platform/engine/game_engine.hpp"
#include "presenter/drawing/shaders/ubo_misc.hpp"
#include "presenter/drawing/shaders/ubo_view_model.hpp"
#include "presenter/values/c_ffi.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

UboComputedCache& ubo_computed_cache() {
    static UboComputedCache cache;
    return cache;
}

void init_ubo_computed_cache() {
    const TrigCache& table = get_trig_cache();
    // The table goes up as raw bytes, so a table of another size stops the build here.
    static_assert(sizeof(TrigCache) == 256);
    ubo_computed_cache().block = game_engine().shader_allocate_ubo(COMPUTED_CACHE_BINDING, sizeof(TrigCache),
                                                                   static_cast<int32_t>(BufferUsage::StaticDraw));
    int32_t status = game_engine().shader_define_ubo(ubo_computed_cache().block, 0, sizeof(TrigCache), table.data());
    if (status != SUCCESS) log("Failed to set computed cache UBO " + std::to_string(status));
}

void init_ubos() {
    init_ubo_view_model();
    init_ubo_misc();
    init_ubo_computed_cache();
}

void push_new_ubo_context() {
    push_new_ubo_view_model_context();
    push_new_ubo_misc();
}

void pop_ubo_context() {
    pop_ubo_view_model_context();
    pop_ubo_misc();
}

}  // namespace korvella
