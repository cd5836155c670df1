// digest: a 64-bit digest of a sequence of words and texts, to tell whether what a pass draws from changed
// since the pass before. Each step is a bijection of the running value, so a change of any one word changes
// the digest; two changes cancel only by chance.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace korvella {

struct Digest {
    uint64_t value = 0x243F6A8885A308D3ull;

    void add(uint64_t word) {
        value ^= word;
        value *= 0x9E3779B97F4A7C15ull;
        value ^= value >> 29;
    }
    void add(std::string_view text) {
        add(text.size());
        for (size_t at = 0; at < text.size(); at += 8) {
            uint64_t word = 0;
            std::memcpy(&word, text.data() + at, std::min<size_t>(8, text.size() - at));
            add(word);
        }
    }
};

}  // namespace korvella
