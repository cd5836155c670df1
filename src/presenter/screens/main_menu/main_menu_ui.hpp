// main_menu_ui: the main menu scene: one full-screen window "Main menu" each frame, the page that the
// presenter context names (home, hub, options, credits) and the footnote on every page; the UI scale the
// pages get; one log line per change of the window's size. The hub page is empty until it is built.
// Main thread, once a frame while the scene is the main menu.
#pragma once

#include <string>

#include "presenter/state/presenter_context.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

struct ModelContext;

// Start-up, after the audio and the music are loaded: the options' values (and so the volumes).
void initialize_main_menu_ui(const std::string& save_folder);
void build_main_menu_ui(ModelContext& model_ctx, PresenterContext& presenter_ctx);

// min(W / 1920, H / 1080).
double main_menu_ui_scale(Vector2 display);
// "Resolution:  1920.0 x 1080.0": numbers in their shortest exact form with at least one decimal.
std::string resolution_line(Vector2 display);
std::string shortest_decimal(float value);

}  // namespace korvella
