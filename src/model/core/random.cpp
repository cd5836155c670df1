/*
 * Draws uniform integers from one lazily built Mersenne Twister; each draw checks its range first,
 * then holds the mutex while the engine advances.
 */
#include "model/core/random.hpp"

#include <mutex>
#include <random>

#include "model/core/errors.hpp"

namespace korvella {

namespace {

struct SharedGenerator {
    std::mutex mutex{};
    std::mt19937_64 engine{};
};

std::mt19937_64 seeded_engine() {
    std::random_device source;
    std::seed_seq seed{source(), source(), source(), source(), source(), source(), source(), source()};
    return std::mt19937_64(seed);
}

SharedGenerator& shared_generator() {
    // A function-local static is initialised once even when several threads arrive together, so
    // the seeding needs no lock.
    static SharedGenerator generator{{}, seeded_engine()};
    return generator;
}

}  // namespace

int64_t random_int(int64_t low, int64_t high) {
    KV_CHECK(low <= high, "an empty range has no random member");
    SharedGenerator& generator = shared_generator();
    std::lock_guard lock(generator.mutex);
    return std::uniform_int_distribution<int64_t>(low, high)(generator.engine);
}

}  // namespace korvella
