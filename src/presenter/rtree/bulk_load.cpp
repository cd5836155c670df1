#include "presenter/rtree/bulk_load.hpp"

namespace korvella {

int64_t tgs_cmp(const TgsKey& x, const TgsKey& y) {
    if (x.bound < y.bound) return -1;
    if (x.bound > y.bound) return 1;
    return x.index - y.index;
}

// An integer loop: a float logarithm can land just below a whole number.
int64_t tree_height(int64_t n) {
    int64_t h = 0;
    for (int64_t capacity = CAP; n > capacity; capacity *= CAP) ++h;
    return h;
}

}  // namespace korvella
