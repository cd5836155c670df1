// game_state: the model's one record of the loaded circuit and its header
// values, handed to the model operations as `model_ctx`. Owned by the main
// thread for the whole run; loading a schematic replaces it field by field.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "model/core/model_state.hpp"
#include "model/core/preorder_types.hpp"
#include "model/core/schematic.hpp"
#include "model/core/serialize.hpp"
#include "model/isa_spec/asm_types.hpp"
#include "model/isa_spec/isa_types.hpp"

namespace korvella {

// The level test run the presenter drives; a new build starts it afresh.
struct TestRunState {
    bool running = false;
    bool failed = false;
    int64_t cycles = 0;
    int64_t tests_passed = 0;
    int64_t test_index = 0;
    bool operator==(const TestRunState&) const = default;
};

struct ModelContext {
    Schematic schematic{};  // the board being edited
    int64_t custom_id = 0;  // the circuit's own id, its custom id when placed elsewhere; never 0 after a load
    bool menu_visible = false;
    std::string description{};
    uint32_t hub_id = 0;  // 0 when not shared
    std::string hub_description{};
    SyncState sync_state = ss_never_uploaded;
    int64_t gate_score = 0;  // as last computed by circuit ordering
    int64_t delay_score = 0;
    ModelMessages messages{};

    // The latest build, as applied from the build worker's answers.
    std::string build_error{};      // the last failed build's error text; "" once a build of the level succeeds
    int64_t fallback_build_id = 0;  // the build sent under the level "main" after a failure; 0 when none
    CompileError compile_error = no_error;
    BusFlows bus_flows{};
    int64_t critical_path_custom = 0;
    std::map<PermanentId, std::pair<int64_t, int64_t>> live_buffer_refs{};
    // A custom component that holds itself: its board index and the text the board shows; 0 and "" when none.
    int64_t recursive_custom = 0;
    std::string recursive_custom_error{};
    TestRunState test_run{};

    // Board error flags.
    bool probe_overlap = false;  // "You have more than one probe in the same square."
    bool pin_overlap = false;    // "Two pins are on the same square."
    // Set while the shown circuit must not be written back (a level's solution, "logic_gate_racer").
    bool no_save = false;

    // The program editor's versions (undo id and index) and the answers awaited for them.
    uint32_t assembly_version = 0;
    uint32_t assembly_index = 0;
    bool assembly_pending = false;
    AssemblyResult last_assembly_result{};
    uint32_t spec_version = 0;
    uint32_t spec_index = 0;
    bool spec_pending = false;
    SpecParseResult last_spec_result{};
};

}  // namespace korvella
