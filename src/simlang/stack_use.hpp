// stack_use: how much stack compiled code needs. Each function's frame is read from the prologue
// libtcc writes (push rbp; mov rsp, rbp; sub $frame, rsp), or from the unwinding table gcc writes;
// each call from the object's relocations and from the calls the compiler names; the deepest chain of
// calls, with every cycle of recursive calls counted once, is what the entry needs. Functions that can
// recurse are checked before their frames are used: their needs go into a table the program declares,
// written into the object before it is linked.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "elf_object.hpp"
#include "tcc_driver.hpp"

namespace simlang {

// Room below the deepest chain for what no relocation shows: the runtime's clock, sleep and fault
// report, which run on the program's stack.
constexpr uint64_t STACK_MARGIN_BYTES = 65536;

// "static const volatile u64 sl_stack_need[N]" in the C text; its entries are filled in the object.
constexpr const char* STACK_TABLE_NAME = "sl_stack_need";

// What an entry of the table holds for its function.
enum StackNeedKind : uint8_t {
    sn_below_frame,  // its frame and its deepest calls, below its frame pointer (checked when entered)
    sn_call,         // a call of it, below the caller's stack pointer (checked before the call)
    sn_frame,        // its own frame with the return address: from its stack pointer up to its caller's
    sn_below_stack,  // its deepest calls, below its stack pointer
};

struct StackNeed {
    std::string function{};
    StackNeedKind kind = sn_below_frame;
};

struct StackTable {
    std::vector<StackNeed> needs{};  // entry k of the table
    // Bytes a call of the function may push for its arguments (records passed in memory).
    std::map<std::string, uint64_t> argument_bytes{};
    // Calls the object's relocations do not show: through the segment table, or all of them in an object
    // whose compiler resolved its calls itself. A function named here that the object lacks was folded
    // into its callers and counts with no frame.
    std::vector<std::pair<std::string, std::string>> calls{};
};

struct StackUse {
    uint64_t entry_bytes = 0;  // stack a call of the entry uses below its caller, the margin included
    std::string error{};       // empty on success
    ElfObject object{};        // the object as read, its table filled: what it says of its functions stays true
};

// Reads the object, fills its table and returns what calling `entry_name` takes.
StackUse settle_stack_use(const TccObject& object, const StackTable& table, const char* entry_name);

}  // namespace simlang
