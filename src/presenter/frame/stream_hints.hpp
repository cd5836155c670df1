// stream_hints: the fading hover hint of the board: the pin names of a component, or a wire's value under the
// pointer, each on a rounded plate, shown once the pointer has rested on the same object for more than a
// second. Which object is hovered, and since when, the board input decides; this turns it into instances
// of the two fading meshes, whose shaders fade them in from the stored start. Main thread.
#pragma once

#include <optional>
#include <vector>

#include "model/core/model_types.hpp"
#include "presenter/drawing/meshes/fading_label_mesh.hpp"
#include "presenter/drawing/meshes/fading_rounded_rect_mesh.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

inline constexpr double HINT_REST_SECONDS = 1.0;

// What this frame does with the hint: nothing, or redraw `next` (none: only clear) with a new fade start
// when `fade_start` is set.
struct HintStep {
    bool redraw = false;
    std::optional<HintObject> next{};
    std::optional<double> fade_start{};  // seconds since the program started
};
HintStep next_hint_step(const HoverHint& hover, double now, double start_time);

void redraw_hints(const std::vector<Component>& components, HoverHint& hover, double now, double start_time,
                  FadingRoundedRectMesh& background_mesh, FadingLabelMesh& label_mesh);

}  // namespace korvella
