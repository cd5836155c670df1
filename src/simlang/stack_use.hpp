// stack_use: how much stack compiled code needs. Each function's frame is read from the prologue
// libtcc writes (push rbp; mov rsp, rbp; sub $frame, rsp), each call from the object's
// relocations; the deepest chain of calls, with every cycle of recursive calls counted once, is
// what the entry needs. Functions that can recurse check the stack when they are entered: their
// needs go into a table the C text declares, written into the object before it is linked.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tcc_driver.hpp"

namespace simlang {

// Room below the deepest chain for what no relocation shows: the runtime's clock, sleep and fault
// report, which run on the program's stack.
constexpr uint64_t STACK_MARGIN_BYTES = 65536;

// "static const volatile u64 sl_stack_need[N]" in the C text; its entries are filled in the object.
constexpr const char* STACK_TABLE_NAME = "sl_stack_need";

struct StackTable {
    // Entry k of the table: what C function k needs below its own frame pointer.
    std::vector<std::string> functions{};
    // Bytes a call of the function may push for its arguments (records passed in memory).
    std::map<std::string, uint64_t> argument_bytes{};
};

struct StackUse {
    uint64_t entry_bytes = 0;  // stack a call of the entry uses below its caller, the margin included
    std::string error{};       // empty on success
};

// Reads the object, fills its table and returns what calling `entry_name` takes.
StackUse settle_stack_use(const TccObject& object, const StackTable& table, const char* entry_name);

}  // namespace simlang
