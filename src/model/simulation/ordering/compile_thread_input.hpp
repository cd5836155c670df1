// compile_thread_input: a request from the main thread to the build worker
// and the worker's answer, both sent as deep copies. The worker orders and
// builds the circuit of a compile-and-run request, forwards a do request's
// command to the running simulation, parses instruction-set texts and
// assembles programs into the memories that hold them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/board/memory_manager.hpp"
#include "model/core/level_types.hpp"
#include "model/core/model_state.hpp"
#include "model/core/model_types.hpp"
#include "model/core/preorder_types.hpp"
#include "model/core/schematic.hpp"
#include "model/core/simulator_types.hpp"
#include "model/isa_spec/asm_types.hpp"
#include "model/isa_spec/isa_types.hpp"

namespace korvella {

// One program to assemble into the memory `permanent_id`.
struct ProgramAsmInput {
    uint32_t index = 0;  // the code editor's undo index, handed back in the answer
    PermanentId permanent_id = NO_ID;
    AsmSource assembly{};
    std::string base_path{};  // unused: the worker takes the one of `assembly`
    bool need_reset = false;
    bool operator==(const ProgramAsmInput&) const = default;
};

// An instruction-set text, with every program on the board to assemble under it.
struct ProgramIsaInput {
    uint32_t index = 0;  // the instruction-set editor's undo index, handed back in the answer
    std::string source{};
    std::string file_name{};
    bool overwrite_always = false;
    std::map<PermanentId, AsmSource> asm_source{};
    bool operator==(const ProgramIsaInput&) const = default;
};

struct ProgramAsmResult {
    uint32_t index = 0;
    AssemblyResult parse_info{};  // its machine code already sits in the memories, so it travels empty
    bool need_reset = false;
    bool operator==(const ProgramAsmResult&) const = default;
};

struct ProgramIsaResult {
    uint32_t index = 0;
    SpecParseResult parse_info{};
    bool need_reset = false;
    bool operator==(const ProgramIsaResult&) const = default;
};

struct CompileThreadInput {
    int64_t build_id = 0;  // assigned by the sender
    CompileThreadInputKind kind = tm_compile_and_run;
    std::string campaign_name{};                      // tm_compile_and_run
    Level level{};                                    // tm_compile_and_run
    std::vector<Component> components{};              // tm_compile_and_run, index 0 the reserved component
    std::vector<Wire> wires{};                        // tm_compile_and_run, tombstones included
    std::vector<int64_t> breakpoint_component_ids{};  // tm_compile_and_run
    bool is_foundry = false;                          // tm_compile_and_run
    bool is_custom_component = false;                 // tm_compile_and_run
    std::string save_data_path{};                     // tm_compile_and_run
    std::string language{};                           // tm_compile_and_run
    int64_t tests = 0;                                // tm_compile_and_run
    std::string save_path{};                          // tm_compile_and_run: the schematic's save folder
    std::string level_source{};                       // tm_compile_and_run: the level scripts, translated
    SimCommand command = SimCommand::run;             // tm_do
    int64_t target_cycle = 0;                         // tm_do
    ProgramAsmInput assembly{};                       // tm_asm
    ProgramIsaInput isa{};                            // tm_isa
    bool operator==(const CompileThreadInput&) const = default;
};

struct CompileThreadResult {
    int64_t build_id = 0;  // tr_sync, tr_preordered: the request's; tr_asm, tr_isa: the request's plus 1
    CompileThreadResultKind kind = tr_sync;
    PreorderResult preorder_result{};  // tr_preordered
    std::string error_message{};       // tr_preordered: why it does not run; tr_sync: why the simulation stopped
    ProgramAsmResult assembly{};       // tr_asm
    ProgramIsaResult isa{};            // tr_isa
    bool operator==(const CompileThreadResult&) const = default;
};

}  // namespace korvella
