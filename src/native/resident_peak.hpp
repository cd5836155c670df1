#pragma once
// resident_peak: the most memory the process has held resident since the last look, for measuring the steps of
// a build one by one. The kernel keeps one peak for the whole process; each look reads it and starts it again from
// what is resident now. Header only, so that libsimlang.so, which links nothing of ours, measures with it too.
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace korvella {

// The peak resident bytes since the last call (or since the process began), and the peak started again; 0 where
// the system does not say.
inline size_t take_resident_peak() {
    size_t peak_kb = 0;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr) {
            if (std::strncmp(line, "VmHWM:", 6) == 0 && std::sscanf(line + 6, "%zu", &peak_kb) == 1) break;
        }
        std::fclose(status);
    }
    // "5" restarts the peak from the resident size (proc(5), clear_refs).
    if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", clear);
        std::fclose(clear);
    }
    return peak_kb * 1024;
}

}  // namespace korvella
