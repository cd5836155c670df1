// game_state: the model's one record of the loaded circuit and its header
// values, handed to the model operations as `model_ctx`. Owned by the main
// thread for the whole run; loading a schematic replaces it field by field.
#pragma once

#include <cstddef>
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

// The test state the win check last recorded: the simulation's verdict (pass, win, fail, as in
// TestResult) or none, which the simulation never writes: nothing recorded, or nothing changed.
enum class TestState : uint8_t { pass = 0, win = 1, fail = 2, none = 3 };

struct ModelContext {
    Schematic schematic{};  // the board being edited
    // Told a board's size once its file is read, before the board is placed: where a build worker runs, it
    // readies the board's first build while the board is placed and the first request is made. None elsewhere.
    void (*board_read)(size_t components, size_t wires) = nullptr;

    // Scores of the circuit as last ordered by the build worker.
    int64_t gate_score = 0;
    int64_t delay_score = 0;
    std::string build_error_text{};  // the last failed build's error text; "" once a build of the level succeeds

    // Header values of the loaded schematic's file.
    bool menu_visible = false;
    int64_t custom_id = 0;  // the circuit's own id, its custom id when placed elsewhere; never 0 after a load
    uint32_t hub_id = 0;    // 0 when never uploaded
    std::string uploaded_description{};  // the description it was uploaded to the hub with
    std::string description{};
    SyncState sync_state = ss_never_uploaded;

    // The win check: the state it last saw and when that changed (Unix time in seconds).
    TestState last_win_state = TestState::none;
    double last_win_state_time = 0.0;

    // Rebuilding the prototype of the custom component being edited failed ("Two pins are on the same square.").
    bool custom_prototype_invalid = false;
    bool is_logic_gate_racer = false;

    // The program editors' undo id and index when their texts were last saved and sent (index -1 after a
    // level load), and the answers awaited for them.
    int32_t code_editor_undo_id = 0;
    int32_t code_editor_undo_index = 0;
    bool assembly_pending = false;
    AssemblyResult last_assembly_result{};
    int32_t isa_editor_undo_id = 0;
    int32_t isa_editor_undo_index = 0;
    bool spec_pending = false;
    SpecParseResult last_spec_result{};

    ModelMessages messages{};  // while the first list is not empty the circuit must not run

    // The run and the level's tests; every applied build clears them.
    bool is_running = false;
    int64_t max_test_cycle = 0;  // highest cycle at which a test was won since the last reset or build
    int64_t max_test_cycle_test = 0;
    int64_t current_test = 0;
    bool awaiting_next_test = false;  // won while stepping: the next win moves on to the next test

    // The latest build, as applied from the build worker's answers.
    int64_t fallback_build_id = 0;  // the build sent under the level "main" after a failure; 0 when none
    CompileError compile_error = no_error;
    BusFlows bus_flows{};
    int64_t critical_path_custom = 0;
    std::map<PermanentId, std::pair<int64_t, int64_t>> live_buffer_refs{};
    // The memory components of the build, flattened ones included, and the buffer each holds; they stay valid
    // until the next build is applied.
    std::map<PermanentId, Buffer> memory_buffers{};
    // A custom component that holds itself: its board index and the text the board shows; 0 and "" when none.
    int64_t recursive_custom = 0;
    std::string recursive_custom_error{};

    bool probe_overlap = false;  // "You have more than one probe in the same square."
    // Set while the shown circuit must not be written back (a level's solution, "logic_gate_racer").
    bool no_save = false;
    // What the player must hear about the last load of the circuit (its file was damaged); "" when nothing.
    std::string load_notice{};
};

}  // namespace korvella
