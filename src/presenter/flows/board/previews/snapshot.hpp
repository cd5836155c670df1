// snapshot: the geometry of component preview images. Which part of the board the picture of a kind (or a
// custom component) covers, and where on the picture each shown pin lies, so that panels can write pin
// names beside it. The rectangle keeps the body in the middle with one grid unit of margin; the preview is
// rendered at 20 pixels per grid unit. Pure functions over the catalogue.
#pragma once

#include <cstdint>
#include <vector>

#include "model/core/geometry.hpp"
#include "model/core/model_types.hpp"
#include "model/core/prototype_list.hpp"
#include "model/core/translations.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

inline constexpr int SNAPSHOT_PIXELS_PER_UNIT = 20;

struct PinLabel {
    TranslatableText name{};  // translated by the caller
    uint8_t facing = 0;       // quarter turns: 0 towards +x, 1 +y, 2 -x, 3 -y
    Vector2 offset{};         // the pin's position as a fraction of the snapshot rectangle, per axis
    Point position{};         // relative to the component origin, unrotated
    bool operator==(const PinLabel&) const = default;
};

// In grid units, relative to a component of the kind placed unrotated at the origin. The custom id
// matters only for com_custom.
VectorRect get_snapshot_rect(ComponentKind kind, int64_t custom_id);
// Shown pins in the order inputs, late inputs, outputs; each offset lies strictly between 0 and 1.
std::vector<PinLabel> get_label_offsets(ComponentKind kind, int64_t custom_id);

// The rectangle of a prototype whose widgets span `widgets` (an axis without extent is ignored).
VectorRect snapshot_rect(const Prototype& prototype, VectorRect widgets);

}  // namespace korvella
