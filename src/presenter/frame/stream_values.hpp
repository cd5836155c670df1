// stream_values: the live values the stream pass writes every frame into instances the static pass made: the
// enabled marks of RAM ports, the hover and press colours of static values and component buttons, the values
// of probes and value displays, the segment displays' bytes and the probe-link line. Instances are addressed
// through the component's draw_index_* fields; nothing is added or removed here. What to write is worked out
// apart from the writing, so it can be checked without a window. Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/core/model_types.hpp"
#include "presenter/drawing/meshes/bit_watchee_mesh.hpp"
#include "presenter/drawing/meshes/byte_port_color_mesh.hpp"
#include "presenter/drawing/meshes/component_button_mesh.hpp"
#include "presenter/drawing/meshes/link_drone_mesh.hpp"
#include "presenter/drawing/meshes/segment_display_mesh.hpp"
#include "presenter/drawing/meshes/static_value_bg_mesh.hpp"
#include "presenter/drawing/meshes/word_watchee_mesh.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/color.hpp"

namespace korvella {

// Button looks.
inline constexpr uint8_t BUTTON_NORMAL = 0;
inline constexpr uint8_t BUTTON_HOVERED = 1;
inline constexpr uint8_t BUTTON_PRESSED = 2;
inline constexpr uint8_t BUTTON_ALTERNATIVE = 3;

// Plates behind static values.
inline constexpr Color STATIC_VALUE_COLOR_A{0.102f, 0.322f, 0.51f, 1.0f};
inline constexpr Color STATIC_VALUE_COLOR_B{0.0f, 0.0f, 0.0f, 0.34f};
inline constexpr Color STATIC_VALUE_HOVERED{1.0f, 1.0f, 1.0f, 0.34f};
inline constexpr Color STATIC_VALUE_PRESSED{0.0f, 0.0f, 0.0f, 0.5f};

// Whether a stored component index still names one of the components.
bool is_listed(int64_t index, const std::vector<Component>& components);

// The instance of a component's button of kind `button`: draw_index_button plus the shown kinds before it in
// BUTTON_EMISSION_ORDER.
uint32_t button_instance_index(const Component& component, uint8_t button);

// The resting plate of a component's own static value.
Color static_value_resting_color(const Component& component);
// The plate's instance: the component's own, or that of the static value with `part_id` inside its custom
// prototype; none when no static value has that id.
std::optional<uint32_t> static_value_instance_index(const Component& component, PermanentId part_id);

// One write of a probe's value into the bit or the word probe mesh.
enum WatcheeWriteKind : uint8_t {
    ww_bit = 0,             // a bit probe's state
    ww_word = 1,            // a value, clearing the override
    ww_word_override = 2,   // an override code (WordOverride) instead of the value
    ww_word_no_override = 3,  // a value, the override untouched
    ww_word_size = 4,       // the value's width
};

struct WatcheeWrite {
    WatcheeWriteKind kind = ww_word;
    uint32_t index = 0;  // the instance
    uint64_t value = 0;
    bool operator==(const WatcheeWrite&) const = default;
};

// What a probe or value display shows now, read from the running simulation; kinds without a value give none.
std::vector<WatcheeWrite> watchee_writes(const Component& component);

// Redraws.
void redraw_port_colors(const BytePortColorMesh& mesh, const std::vector<Component>& components);
// The marks' `current` is the frame before's highlight, which returns to rest; `next` is this frame's, pressed
// while `held`.
void redraw_static_values(const CycledAction<StaticValueRef>& mark, const std::vector<Component>& components,
                          const StaticValueBgMesh& mesh);
void redraw_component_buttons(const CycledAction<ComponentButton>& mark, const std::vector<Component>& components,
                              const ComponentButtonMesh& mesh);
void redraw_component_button(const ComponentButtonMesh& mesh, const Component& component, uint8_t button,
                             uint8_t look);
void redraw_watchees(const std::vector<Component>& components, const std::vector<int64_t>& probes,
                     const BitWatcheeMesh& bit_mesh, const WordWatcheeMesh& word_mesh);
void redraw_segment_displays(const std::vector<Component>& components, const std::vector<int64_t>& displays,
                             const SegmentDisplayMesh& mesh);
void redraw_link_drone(const LinkDroneMesh& mesh, const LinkPath& path);

}  // namespace korvella
