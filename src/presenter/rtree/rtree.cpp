/*
 * Supplies the box arithmetic for the tree: unions, hit tests, areas, distances and sort bounds,
 * along with the fault raised when a node's field does not match its kind. A box is two intervals,
 * one per axis, each running from a to b. The functions share no state.
 */
#include "presenter/rtree/rtree.hpp"

#include "model/core/enum_text.hpp"

namespace korvella {

Box union_of(const Box& x, const Box& y) {
    Box u{};
    for (size_t d = 0; d < 2; ++d) u[d] = {std::min(x[d].a, y[d].a), std::max(x[d].b, y[d].b)};
    return u;
}

// Both ends belong to the box, so a point on an edge is inside.
bool intersect(const Box& box, TreePoint point) {
    for (size_t d = 0; d < 2; ++d) {
        if (point[d] > box[d].b || point[d] < box[d].a) return false;
    }
    return true;
}

bool intersect(const Box& x, const Box& y) {
    for (size_t d = 0; d < 2; ++d) {
        if (x[d].b < y[d].a || y[d].b < x[d].a) return false;
    }
    return true;
}

float overlap(const Box& x, const Box& y) {
    float product = 1.0f;
    for (size_t d = 0; d < 2; ++d) {
        product *= std::min(x[d].b, y[d].b) - std::max(x[d].a, y[d].a);
        // Leaving at the first side that is not positive matters: gaps of -1 and -2 on the two
        // axes would otherwise multiply to an overlap of 2. Boxes that only touch give 0, though
        // intersect accepts them.
        if (product <= 0.0f) return 0.0f;
    }
    return product;
}

float area(const Box& x) { return (x[0].b - x[0].a) * (x[1].b - x[1].a); }

float margin(const Box& x) { return (x[0].b - x[0].a) + (x[1].b - x[1].a); }

// The area x gains by growing to take in e; 0 when e already lies inside x.
float enlargement(const Box& x, const Box& e) { return area(union_of(x, e)) - area(x); }

TreePoint center(const Box& x) { return {0.5f * (x[0].a + x[0].b), 0.5f * (x[1].a + x[1].b)}; }

// The squared distance: (0, 0) to (3, 4) gives 25. It orders points as the true distance does, but
// must not be mixed with plain lengths.
float distance(TreePoint u, TreePoint v) {
    const float dx = u[0] - v[0];
    const float dy = u[1] - v[1];
    return dx * dx + dy * dy;
}

int three_way(float x, float y) {
    if (x == y) return 0;
    return x < y ? -1 : 1;
}

// Keys 0 to 3 mean x low, x high, y low, y high; key 3 takes interval 1 and its b.
float bound(const Box& box, int key) {
    const Interval& d = box[static_cast<size_t>(key / 2)];
    return key % 2 == 0 ? d.a : d.b;
}

std::string to_text(NodeKind kind) { return enum_text(std::array{"Leaf", "Internal"}, static_cast<size_t>(kind)); }

namespace rtree_detail {

void fail_slot_access(const char* field, NodeKind kind) {
    internal_fault(std::string("field '") + field + "' is not accessible for type 'Node' using 'kind = " +
                   to_text(kind) + "'");
}

}  // namespace rtree_detail

}  // namespace korvella
