// widget_placements: where the small clickable widgets sit on their component and how large they are, in
// board units before the component turns: the probe-link button, the push button's face, the keyboard's
// record button, the memory's address-jump, edit, scroll-bar, byte-order and memory-type widgets, the
// short-circuit marker, and the corner of a word component's static value label. One table shared by the
// drawing of the widgets, their hit areas and the bounding rectangle of a component with its widgets.
#pragma once

#include <optional>

#include "model/core/geometry.hpp"
#include "model/core/model_types.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

// The widget's centre relative to the component's position, and its width and height.
struct WidgetPlacement {
    Vector2 offset{};
    Vector2 size{};
    bool operator==(const WidgetPlacement&) const = default;
};

// A static value label, a component's own or a custom component's part, is this large.
inline constexpr Vector2 STATIC_VALUE_LABEL_SIZE{1.1f, 0.65f};

// None for every kind the widget does not belong to.
std::optional<WidgetPlacement> get_watcher_button_offset(ComponentKind kind);
std::optional<WidgetPlacement> get_push_button_offset(ComponentKind kind);
std::optional<WidgetPlacement> get_keyboard_record_button_offset(ComponentKind kind);
std::optional<WidgetPlacement> get_address_jump_button_offset(ComponentKind kind);
std::optional<WidgetPlacement> get_buffer_edit_button_offset(ComponentKind kind);
std::optional<WidgetPlacement> get_buffer_scroll_bar_offset(ComponentKind kind);
std::optional<WidgetPlacement> get_endian_button_offset(ComponentKind kind);  // drawn, never hit
std::optional<WidgetPlacement> get_dram_button_offset(ComponentKind kind);    // drawn, never hit
// Above the pin, never turned with its component.
WidgetPlacement get_short_circuit_pin_offset();

// The top-left corner of the kind's static value label, in twentieths of a board unit relative to the
// component's position before it turns; (0, 0) for the kinds without one.
Point get_static_value_offset(ComponentKind kind);

}  // namespace korvella
