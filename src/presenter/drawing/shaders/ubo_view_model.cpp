/*
 * Holds the camera record behind the view-model block and sends its current context to the
 * platform library. init_ubo_view_model allocates the block and installs upload_view_model_context
 * as the record's hook, so it has to run before a push or pop. Besides the block, the hook passes
 * the scale and view on to the meshes, so that what they leave out matches the camera the shaders
 * read.
 */
#include "ubo_view_model.hpp"

#include <cmath>

#include "model/core/globals.hpp"
#include "platform/engine/game_engine.hpp"
#include "presenter/values/c_ffi.hpp"

namespace korvella {

ViewModel& ubo_view_model() {
    static ViewModel view_model;
    return view_model;
}

void upload_view_model_context(const ViewModel& view_model, std::string_view label) {
    const ViewModelContext& context = current_context(view_model);
    int32_t status = game_engine().shader_define_ubo(view_model.block, 0, sizeof(ViewModelContext), &context);
    if (status != SUCCESS) log("Failed to set view model UBO (" + std::to_string(status) + "):", label);
    // Meshes of marks too small to see at this scale are then left out of the draws.
    game_engine().multi_mesh_2d_set_view_scale(std::abs(context.scale.x));
    // And meshes that cull their instances draw those that may reach this view.
    game_engine().multi_mesh_2d_set_view(context.translation.x, context.translation.y, context.scale.x,
                                         context.scale.y);
}

void init_ubo_view_model() {
    ViewModel& view_model = ubo_view_model();
    view_model.contexts = {ViewModelContext{}};
    view_model.bounding_min = {-DEFAULT_BOUNDING_EXTENT, -DEFAULT_BOUNDING_EXTENT};
    view_model.bounding_max = {DEFAULT_BOUNDING_EXTENT, DEFAULT_BOUNDING_EXTENT};
    view_model.block = game_engine().shader_allocate_ubo(VIEW_MODEL_BINDING, sizeof(ViewModelContext),
                                                         static_cast<int32_t>(BufferUsage::DynamicDraw));
    // Block and hook must both be in place before the upload below.
    view_model.upload = upload_view_model_context;
    upload_context(view_model, "init");
}

void push_new_ubo_view_model_context() {
    ViewModel& view_model = ubo_view_model();
    view_model.contexts.push_back(ViewModelContext{});
    upload_context(view_model, "push context");
}

void pop_ubo_view_model_context() {
    ViewModel& view_model = ubo_view_model();
    // The first context is the base camera and stays, so a surplus pop changes nothing and uploads
    // nothing.
    if (view_model.contexts.size() <= 1) return;
    view_model.contexts.pop_back();
    upload_context(view_model, "pop context");
}

}  // namespace korvella
