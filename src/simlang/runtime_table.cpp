#include "runtime_table.hpp"

#include <cstddef>
#include <cstdio>

namespace simlang {

// The C text below relies on this layout: 8-byte fields in this order.
static_assert(offsetof(SimlangRuntime, stop_requested) == 0);
static_assert(offsetof(SimlangRuntime, context) == 8);
static_assert(offsetof(SimlangRuntime, clock_ns) == 16);
static_assert(offsetof(SimlangRuntime, sleep_ns) == 24);
static_assert(offsetof(SimlangRuntime, report_fault) == 32);
static_assert(offsetof(SimlangRuntime, stack_bytes) == 40);
static_assert(offsetof(SimlangRuntime, segments) == 48);
static_assert(offsetof(SimlangRuntime, segments_taken) == 56);
static_assert(sizeof(SimlangRuntime) == 64);

const char* runtime_table_declaration() {
    return "typedef struct SlRuntime {\n"
           "    volatile u64 stop_requested;\n"
           "    void* context;\n"
           "    i64 (*clock_ns)(void*);\n"
           "    void (*sleep_ns)(void*, i64);\n"
           "    void (*report_fault)(void*, const char*, i64);\n"
           "    u64 stack_bytes;\n"
           "    void* volatile segments;\n"
           "    void* volatile segments_taken;\n"
           "} SlRuntime;\n";
}

std::string runtime_table_address(const SimlangRuntime* runtime) {
    char text[80];
    std::snprintf(text, sizeof text, "#define RT ((SlRuntime*)0x%llxULL)\n",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(runtime)));
    return text;
}

}  // namespace simlang
