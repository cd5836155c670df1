// kept_parts: the objects of the C parts compiled lately, kept by their whole text. An edit changes the C
// text of some parts only; a part whose text is the same as in one of the last builds joins its kept object
// instead of being compiled again. The whole text is compared, never a hash of it alone, since a kept object
// taken for a text it was not compiled from would run the wrong program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "c_parts.hpp"

namespace simlang {

// A few builds' worth of parts: their texts and objects come to some 15 MB for six builds of 10,000
// components, 80 MB for three of 100,000.
constexpr size_t KEPT_PARTS_MAX = 3 * C_PARTS_MAX;
constexpr uint64_t KEPT_PARTS_MAX_BYTES = uint64_t(96) << 20;

struct KeptPart {
    std::string text{};
    int fd = -1;         // the object, an in-memory file of the kept parts' own
    uint64_t bytes = 0;  // the text's and the object's
    uint64_t last_use = 0;
};

struct KeptParts {
    std::mutex lock{};
    std::vector<KeptPart> parts{};
    uint64_t uses = 0;   // counts finds and keeps: the order of last use
    uint64_t found = 0;  // parts found kept, since the start
    uint64_t kept = 0;   // parts kept, since the start
};

// The process's kept parts, which every compile in parts uses unless SIMLANG_KEEP_PARTS is 0 (read at every
// compile: tests and benchmarks that want every part compiled set it).
KeptParts& process_kept_parts();
bool keeps_parts();

// Finding and keeping. A found object comes as a file descriptor of the caller's own (to close), -1 when no
// part of that text is kept. Keeping copies the descriptor and frees the least lately used parts beyond the
// bounds.
int find_kept_part(KeptParts& kept, const std::string& text);
void keep_part(KeptParts& kept, std::string text, int object_fd);
void forget_kept_parts(KeptParts& kept);

}  // namespace simlang
