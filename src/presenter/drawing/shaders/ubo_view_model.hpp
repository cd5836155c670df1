// ubo_view_model: the "GlobalViewModel" uniform block (binding point 0, 16 bytes): the camera's current
// context, uploaded whole whenever the camera or the context stack changes. The record is the camera's
// ViewModel; this module creates its block and sets its upload hook. Main thread only.
#pragma once

#include <string_view>

#include "presenter/values/camera.hpp"

namespace korvella {

inline constexpr uint32_t VIEW_MODEL_BINDING = 0;

ViewModel& ubo_view_model();

// One context, translation (0, 0) and scale (0.02, -0.02), the default bounding area; uploaded as "init".
void init_ubo_view_model();
// A fresh context (not a copy of the current one), uploaded as "push context".
void push_new_ubo_view_model_context();
// Drops the last context when there are two or more and uploads the new current one as "pop context".
void pop_ubo_view_model_context();
// The hook: uploads the current context, logging a refusal with the status and the label.
void upload_view_model_context(const ViewModel& view_model, std::string_view label);

}  // namespace korvella
