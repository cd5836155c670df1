/*
 * Keeps compiled objects as open descriptors in a list searched linearly by source text, under one
 * lock. Finding and keeping both draw from the same use counter, and its stamps decide which part
 * is closed first when a bound is passed. Descriptors are duplicated on the way in and out, so
 * caller and list each close their own.
 */
#include "kept_parts.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace simlang {
namespace {

uint64_t kept_bytes(const KeptParts& kept) {
    uint64_t bytes = 0;
    for (const KeptPart& part : kept.parts) bytes += part.bytes;
    return bytes;
}

// The caller holds the lock and has made sure the list is not empty, since the minimum is
// dereferenced unchecked. With last uses 3, 7 and 5, the part stamped 3 goes.
void free_least_lately_used(KeptParts& kept) {
    const auto least = std::min_element(kept.parts.begin(), kept.parts.end(),
                                        [](const KeptPart& a, const KeptPart& b) { return a.last_use < b.last_use; });
    close(least->fd);
    kept.parts.erase(least);
}

}  // namespace

KeptParts& process_kept_parts() {
    static KeptParts kept;
    return kept;
}

bool keeps_parts() {
    const char* setting = std::getenv("SIMLANG_KEEP_PARTS");
    // Only the exact value "0" turns keeping off; unset or "00" leaves it on.
    return setting == nullptr || std::strcmp(setting, "0") != 0;
}

int find_kept_part(KeptParts& kept, const std::string& text) {
    std::lock_guard<std::mutex> guard(kept.lock);
    for (KeptPart& part : kept.parts) {
        if (part.text != text) continue;
        const int fd = fcntl(part.fd, F_DUPFD_CLOEXEC, 0);
        // A failed duplication looks like a miss, and the part's stamp stays as it was.
        if (fd < 0) return -1;
        part.last_use = ++kept.uses;
        ++kept.found;
        return fd;
    }
    return -1;
}

void keep_part(KeptParts& kept, std::string text, int object_fd) {
    struct stat status {};
    if (fstat(object_fd, &status) != 0) return;
    std::lock_guard<std::mutex> guard(kept.lock);
    for (const KeptPart& part : kept.parts)
        if (part.text == text) return;
    const int fd = fcntl(object_fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return;
    // Taken before the text is moved from below, while its size still counts.
    const uint64_t bytes = text.size() + uint64_t(status.st_size);
    kept.parts.push_back({std::move(text), fd, bytes, ++kept.uses});
    ++kept.kept;
    // The part just kept stays, even alone above the bytes bound: the next build most likely wants it.
    while (kept.parts.size() > 1 && (kept.parts.size() > KEPT_PARTS_MAX || kept_bytes(kept) > KEPT_PARTS_MAX_BYTES))
        free_least_lately_used(kept);
}

void forget_kept_parts(KeptParts& kept) {
    std::lock_guard<std::mutex> guard(kept.lock);
    for (KeptPart& part : kept.parts) close(part.fd);
    kept.parts.clear();
}

}  // namespace simlang
