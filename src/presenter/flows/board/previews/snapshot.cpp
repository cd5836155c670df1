#include "snapshot.hpp"

#include <algorithm>
#include <memory>

#include "model/board/custom_prototype_list.hpp"
#include "presenter/flows/board/widgets/interactables.hpp"

namespace korvella {

namespace {

constexpr float NOTHING_FOUND = 1000000.0f;

Vector2 to_vector(Point point) { return {static_cast<float>(point.x), static_cast<float>(point.y)}; }

void widen(VectorRect& box, Vector2 p) {
    box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
    box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
}

// The cells of a rectangle run from (x, y) to (x + w - 1, y + h - 1); an empty one has none.
void widen_by_body(VectorRect& box, const Prototype& prototype) {
    for (const Rect& rect : prototype.shape) {
        if (rect.w <= 0 || rect.h <= 0) continue;
        widen(box, {static_cast<float>(rect.x), static_cast<float>(rect.y)});
        widen(box, {static_cast<float>(rect.x + rect.w - 1), static_cast<float>(rect.y + rect.h - 1)});
    }
}

template <typename Visit>
void for_each_shown_pin(const Prototype& prototype, Visit visit) {
    for (const std::vector<Pin>* pins :
         {&prototype.early_input_pins, &prototype.late_input_pins, &prototype.output_pins}) {
        for (const Pin& pin : *pins) {
            if (!pin.hidden) visit(pin);
        }
    }
}

void widen_by_widgets(VectorRect& box, VectorRect widgets) {
    if (widgets.min.x < widgets.max.x) {
        box.min.x = std::min(box.min.x, widgets.min.x);
        box.max.x = std::max(box.max.x, widgets.max.x);
    }
    if (widgets.min.y < widgets.max.y) {
        box.min.y = std::min(box.min.y, widgets.min.y);
        box.max.y = std::max(box.max.y, widgets.max.y);
    }
}

// Whatever sticks out on one side widens the other side as much, so the body stays in the middle. Without
// body cells the body box keeps its starting values, which centres the rectangle on the origin.
VectorRect centre_on_body(VectorRect box, VectorRect body) {
    if (box.max.x < box.min.x || box.max.y < box.min.y) return {};
    Vector2 d{std::max(body.min.x - box.min.x, box.max.x - body.max.x),
              std::max(body.min.y - box.min.y, box.max.y - body.max.y)};
    return {body.min - d, body.max + d};
}

}  // namespace

VectorRect snapshot_rect(const Prototype& prototype, VectorRect widgets) {
    VectorRect box{{NOTHING_FOUND, NOTHING_FOUND}, {-NOTHING_FOUND, -NOTHING_FOUND}};
    widen_by_body(box, prototype);
    const VectorRect body = box;
    for_each_shown_pin(prototype, [&](const Pin& pin) { widen(box, to_vector(pin.position)); });
    widen_by_widgets(box, widgets);
    VectorRect centred = centre_on_body(box, body);
    return {centred.min - vec2(1.0), centred.max + vec2(1.0)};
}

VectorRect get_snapshot_rect(ComponentKind kind, int64_t custom_id) {
    std::shared_ptr<const Prototype> prototype = share_prototype(kind, custom_id);
    return snapshot_rect(*prototype, get_interactables_rect(kind, custom_id));
}

// The margin makes the rectangle at least 2 units on each axis, so the division is safe.
std::vector<PinLabel> get_label_offsets(ComponentKind kind, int64_t custom_id) {
    std::shared_ptr<const Prototype> prototype = share_prototype(kind, custom_id);
    VectorRect rect = snapshot_rect(*prototype, get_interactables_rect(kind, custom_id));
    Vector2 size = rect.max - rect.min;
    std::vector<PinLabel> labels;
    for_each_shown_pin(*prototype, [&](const Pin& pin) {
        labels.push_back({pin.label, pin.style, (to_vector(pin.position) - rect.min) / size, pin.position});
    });
    return labels;
}

}  // namespace korvella
