/* The tight loop of the simulation-language benchmark, written in C and built with gcc -O2,
 * as the yardstick for the code that libtcc makes of the same loop. */
#include <stdint.h>

__attribute__((noinline)) uint64_t simlang_reference_loop(int64_t n) {
    uint64_t a = 1, b = 2, c = 3, d = 4;
    for (int64_t i = 0; i < n; ++i) {
        a = a * 6364136223846793005ULL + (uint64_t)i;
        b ^= a >> 29;
        c += (uint8_t)(b + (uint64_t)i);
        d = (d << 3) | (c >> 61);
    }
    return a ^ b ^ c ^ d;
}
