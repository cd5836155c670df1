/*
 * Writes the two functions that drive the circuit: mode_refresh, which recomputes it from the
 * state area, and mode_run, which steps it up to a target cycle. mode_run is put together from
 * fixed pieces of text around the generated circuit code: the entry checks, the loops, the level's
 * input, the circuit, breakpoints, output history, the level's check, and the pacing. A cycle's
 * work is written inside the inner loop while .cycle still holds the number before it, which is
 * why the code there says .cycle + 1. halt() does not leave the loop at once: it lowers the burst
 * target, so the current cycle is finished first.
 */
#include "model/simulation/program/program_run_modes.hpp"

#include <algorithm>
#include <string>

#include "model/core/errors.hpp"
#include "model/core/model_state.hpp"
#include "model/core/simulator_types.hpp"
#include "model/simulation/program/component_code.hpp"
#include "model/simulation/program/program_emitters.hpp"

namespace korvella {

namespace {

// One byte that tells whether the output is undriven, then its value in 8 bytes. The program text
// in add_output_history has the 9 written out in places, so both must change together.
constexpr int64_t HISTORY_RECORD_BYTES = 9;

// The leading brace closes mode_refresh, so this text must follow directly on its body. The
// function returns at once after a win, after a fail at or past the limit, or on a short circuit.
// last_target_speed starts at 0 while the loop's target_speed is at least 1, so the first pass
// always takes the start time before any pacing is worked out.
const char* const MODE_RUN_HEAD =
    "\n"
    "}\n"
    "\n"
    "def mode_run(target_cycle: Int) {\n"
    "\n"
    "    if get_setting(sim_test_result) == U64 win { return }\n"
    "    if (get_setting(sim_test_result) == U64 fail && .cycle + 1 >= #CYCLE_PAST_FAIL) { return }\n"
    "    if get_setting(sim_short_circuit_component_id_1) != 0 { return }\n"
    "\n"
    "    var halt_run = false\n"
    "\n"
    "    var original_start_time = Time 0\n"
    "    var orig_start_cycle = U64 .cycle\n"
    "    var last_time = original_start_time\n"
    "\n"
    "    var burst_cycles = 1\n"
    "\n"
    "    var nanos_per_cycle = U64 0\n"
    "\n"
    "    var i = 0\n"
    "    var last_target_speed = U64 0\n"
    "    var speed = U64 1\n"
    "\n";

// The loops of mode_run, after the variables the cycle loop keeps from one cycle to the next.
const char* const MODE_RUN_LOOPS =
    "    while get_command(ctl_command_id) == .last_command_id && !halt_run && target_cycle > .cycle {\n"
    "        i += 1\n"
    "\n"
    "        let target_speed = max(1, get_command(ctl_cycle_speed_ms))\n"
    "\n"
    "        if target_speed != last_target_speed {\n"
    "\n"
    "            original_start_time = get_time()\n"
    "            orig_start_cycle = U64 .cycle\n"
    "            last_time = original_start_time\n"
    "\n"
    "            speed = min(U64 get_command(ctl_cycle_speed_ms), 10000000000000) // Cap at 10 ghz to avoid overflow\n"
    "            last_target_speed = target_speed\n"
    "\n"
    "        }\n"
    "\n"
    "        let cycles_at_start = .cycle\n"
    "        let burst_target = .cycle + burst_cycles\n"
    "\n"
    "        var burst_target_cycle = min(target_cycle, burst_target)\n"
    "\n"
    "        def halt() {\n"
    "\n"
    "            .burst_target_cycle = .cycle\n"
    "            .halt_run = true\n"
    "\n"
    "        }\n"
    "\n"
    "        def handle_test_result(result: TestResult) {\n"
    "\n"
    "            if result != pass {\n"
    "\n"
    "                var res = result\n"
    "\n"
    "                halt() // Halt regardless of wether we are above '#CYCLE_PAST_FAIL'\n"
    "\n"
    "                set_setting(sim_test_result, max(get_setting(sim_test_result), U64 res))\n"
    "\n"
    "            }\n"
    "\n"
    "        }\n"
    "\n"
    "        while .cycle < burst_target_cycle {\n"
    "\n";

// Paces the run. A burst that took over 33 ms makes the next one a cycle shorter, but never less
// than 1; otherwise the next is a cycle longer. The speed counts cycles per 1000000 ms: after
// 1500000 ms at 4000000, the two parts give 4000000 + 2000000 cycles. At the capped speed the
// second product stays just under 10^19, which fits 64 bits. While the program waits, .cycle is
// lowered around mode_refresh so that the circuit sees the same number as in the last cycle run.
const char* const MODE_RUN_TAIL =
    "\n"
    "            .cycle += 1 // Do this late as it signals to the front end that it can update\n"
    "\n"
    "        }\n"
    "\n"
    "        set_setting(sim_cycle, U64 .cycle)\n"
    "\n"
    "        let time_now = get_time()\n"
    "\n"
    "        let time_diff = U64 (time_now - last_time)\n"
    "\n"
    "        nanos_per_cycle = time_diff / U64 burst_cycles\n"
    "\n"
    "        if time_now - last_time > 33.ms() {\n"
    "\n"
    "            // Burst took too long\n"
    "            burst_cycles = max(1, burst_cycles - 1)\n"
    "\n"
    "        } else {\n"
    "\n"
    "            // Burst was too fast\n"
    "            burst_cycles = burst_cycles + 1\n"
    "\n"
    "        }\n"
    "\n"
    "        #if in_scope(on_ui_update){\n"
    "\n"
    "            on_ui_update(.level_input, .level_output)\n"
    "\n"
    "        }\n"
    "\n"
    "        last_time = time_now\n"
    "\n"
    "\n"
    "        def get_target_cycle(time_now: Time) U64 {\n"
    "            let time_diff = U64 (time_now - .original_start_time)\n"
    "            let ms = time_diff / 1000000\n"
    "            // ms * speed / 1000000 in two parts, so that no product wraps (a whole ms * speed would after\n"
    "            // half an hour at the top speed)\n"
    "            return .orig_start_cycle + (ms / 1000000) * .speed + ((ms % 1000000) * .speed) / 1000000\n"
    "        }\n"
    "\n"
    "        var run_target_cycle = get_target_cycle(time_now)\n"
    "\n"
    "        // Sleep any ahead of time away\n"
    "        while .cycle > Int run_target_cycle && get_command(ctl_command_id) == .last_command_id {\n"
    "\n"
    "            sleep(1.ms())\n"
    "            .cycle -= 1\n"
    "            mode_refresh()\n"
    "            .cycle += 1\n"
    "\n"
    "            run_target_cycle = get_target_cycle(get_time())\n"
    "\n"
    "        }\n"
    "\n"
    "    }\n"
    "\n"
    "}\n"
    "\n";

// Levels of this kind are written without the calls to get_input and check_output, without output
// history and without the cycle limit.
bool is_architecture(const CodeGenContext& context) { return context.level.kind == LevelKind::architecture; }

std::string to_text(const BusValueInfo& info) {
    return std::string("(slow_path_seen: ") + (info.slow_path_seen ? "true" : "false") +
           ", fast_pass_uses_left: " + decimal(info.fast_pass_uses_left) + ")";
}

// Has to run after add_run_pass, when the code for the run phase is complete. A bus with uses
// still open by then means the text is incomplete, and the error names its allocation.
void check_buses_resolved(const CodeGenContext& context) {
    for (const auto& [allocation, info] : context.bus_infos) {
        if (info.fast_pass_uses_left == 0) continue;
        internal_check_failed(
            __FILE__, __LINE__, "info.fast_pass_uses_left == 0",
            "Not all bus values are resolved in the run phase " + to_text(allocation) + " " + to_text(info));
    }
}

// The position in the list of the RAM's first plain load port; -1 without one.
int64_t find_load_port(const std::vector<Component>& components, const Component& ram) {
    for (const PortData& port : ram.connected_port_data) {
        // The id is used as a position in the component list, so it is checked against the list's
        // bounds first.
        if (port.component_id < 0 || port.component_id >= int64_t(components.size())) continue;
        if (components[size_t(port.component_id)].kind == com_load_port) return port.component_id;
    }
    return -1;
}

// Halts the run when a program memory's load port reads an address that holds a breakpoint.
void add_breakpoint_scan(const std::vector<Component>& components, size_t j, int64_t load_port,
                         CodeGenContext& context) {
    // The position j ends each variable name, as in count_3, so that the scans of several RAMs can
    // stand in the same loop body without a clash.
    const Component& ram = components[j];
    const std::string id = to_text(ram.permanent_id);
    // Reads the address through the run pass variables, so the scan must be written after the
    // circuit code that declares them.
    const std::string address = input(components[size_t(load_port)], 1, int64_t{32}, false, context);
    const std::string logic = "logic_idx_" + decimal(int64_t(j));
    const std::string count = "count_" + decimal(int64_t(j));
    const std::string start = "start_" + decimal(int64_t(j));
    const std::string finish = "finish_" + decimal(int64_t(j));
    // The list never runs past the settings area: a 16-bit count, then at most this many 16-bit addresses.
    const int64_t max_breakpoints = 4096 / 2 - 1;
    // Most runs set no breakpoint: then a cycle reads the count alone.
    add_line("var " + count + " = Int load(<U16>, #SETTINGS_" + id + ")", context);
    add_line("if " + count + " != 0 {", context);
    // The list holds 16-bit addresses, so only the low 16 bits are compared: address 0x12345 stops
    // at a breakpoint on 0x2345.
    add_line("    var " + logic + " = Int " + address + " & 0xffff", context);
    add_line("    var " + start + " = #SETTINGS_" + id + " + 2", context);
    // The largest count, 2047, puts the end at 2 + 4094 = 4096 bytes, the end of the settings
    // area.
    add_line("    var " + finish + " = " + start + " + Int (min(" + count + ", " + decimal(max_breakpoints) + ") * 2)",
             context);
    add_line("    while Int " + start + " < Int " + finish + " {", context);
    add_line("        if Int load(<U16>, " + start + ") == " + logic + " {", context);
    add_line("            halt()", context);
    // One match is enough, as halt() has already ended the run; the break just saves the rest of
    // the scan.
    add_line("            break", context);
    add_line("        }", context);
    add_line("        " + start + " += 2", context);
    add_line("    }", context);
    add_line("}", context);
}

void add_breakpoint_scans(const std::vector<Component>& components, CodeGenContext& context) {
    for (size_t j = 0; j < components.size(); ++j) {
        const Component& ram = components[j];
        // Only a RAM filled by the assembler is scanned, and its late version is passed over so
        // that the list is not searched twice in a cycle.
        if (ram.kind != com_ram || ram.is_late_version || initial_data(ram) != ini_assembler) continue;
        if (ram.buffer.data == 0) continue;  // no settings constant to read the list from
        const int64_t load_port = find_load_port(components, ram);
        // A RAM that no plain load port reads gets no scan, as there is no address to compare.
        if (load_port >= 0) add_breakpoint_scan(components, j, load_port, context);
    }
}

// Whether every record of cycles 0 to #CYCLE_PAST_FAIL fits the history area.
bool history_fits(int64_t cycle_past_fail, int64_t outputs) {
    // Computed in 128 bits, since a large cycle limit times the outputs could overflow 64 bits and
    // seem to fit. A limit of 999 with 3 outputs needs 1000 * 3 * 9 = 27000 bytes.
    __int128 bytes = (__int128(cycle_past_fail) + 1) * outputs * HISTORY_RECORD_BYTES;
    return bytes <= SIMULATION_OUTPUT_HISTORY_PINS_SIZE;
}

void add_output_history(const std::vector<std::string>& names, const LevelPinFields& fields, CodeGenContext& context) {
    const auto count = int64_t(names.size());
    // Where not every record fits, the ones past the area are not written.
    const bool guarded = !history_fits(context.level.cycle_past_fail, count);
    for (int64_t i = 0; i < count; ++i) {
        const std::string& name = names[size_t(i)];
        // The loop index still moves on, so the skipped output leaves a gap and the others keep
        // the place that their position in the list gives them.
        if (!fields.output_widths.contains(name)) continue;  // an unnamed output has no field to record
        const std::string index = "index_" + decimal(i);
        std::string open;
        std::string close;
        if (guarded) {
            // Tests the end of the whole record, so that no record is written in part at the edge
            // of the area.
            open = "if " + index + " + 9 <= " + decimal(SIMULATION_OUTPUT_HISTORY_PINS_SIZE) + " { ";
            close = " }";
        }
        // Records are ordered by cycle, then by output. With 2 outputs, output 1 of cycle 4 starts
        // at 4 * 2 * 9 + 9 = 81.
        context.text += "\n            let " + index + " = (.cycle + 1) * " + decimal(count) + " * 9 + " +
                        decimal(i * HISTORY_RECORD_BYTES) + "\n";
        context.text += "\n            " + open + "store(Ptr .output_history_pins + " + index + ", U1 .level_output." +
                        name + "_is_z)" + close + "\n";
        context.text += "\n            " + open + "store(Ptr .output_history_pins + " + index +
                        " + 1, U64 .level_output." + name + ")" + close;
    }
}

// The history is written before the level's check. Both read .level_output, so this text has to
// follow the circuit code that fills it.
void add_cycle_checks(const std::vector<std::string>& names, const LevelPinFields& fields, CodeGenContext& context) {
    if (is_architecture(context)) return;
    if (context.level.cycle_past_fail > 0) add_output_history(names, fields, context);
    context.text +=
        "\n\n\n\n"
        "            if in_scope(check_output) {\n"
        "                let result = check_output(.cycle + 1, .level_input, .level_output)\n"
        "                handle_test_result(result)\n"
        "            }\n"
        "\n"
        "            ";
    // A limit of 0 means that the level has none, so the clamp is left out. Otherwise .cycle is
    // set to the limit minus 2 and the loop's late increment makes it the limit minus 1: with 100
    // it stays at 99, and the entry check of mode_run then refuses to go on after a fail.
    if (context.level.cycle_past_fail == 0) return;
    context.text +=
        "\n"
        "            if .cycle + 1 >= #CYCLE_PAST_FAIL {\n"
        "                halt()\n"
        "                .cycle = #CYCLE_PAST_FAIL - 2\n"
        "            }\n"
        "          ";
}

// Tells whether a register notes the cycle it stored in. Without such a note nothing compares with
// stamp_cycle, and the counter need not be advanced. reset_sim sets the counter and the notes to
// 0, so they match until the first cycle raises the counter to 1.
bool stores_stamps(const CodeGenContext& context) {
    if (context.cached_outputs == nullptr) return false;
    return std::ranges::any_of(context.cached_outputs->slots,
                               [](const auto& slot) { return slot.used && slot.value.stamp >= 0; });
}

}  // namespace

void add_run_modes(const std::vector<Component>& components, const LevelPinFields& fields, int64_t max_value_index,
                   CodeGenContext& context) {
    // The plan is made once and handed to each later step, so the caches, the shared values and
    // the run pass rest on the same decisions.
    const RunPassPlan plan = plan_cycle_loop(components, context);
    // The form computing every value keeps a variable for each, as the reference it is.
    if (context.run_pass == RunPassForm::as_needed) {
        // Done before any circuit code is written, because append_input asks the context for
        // cached outputs while it writes.
        set_cached_outputs(components, plan, context.solve_order, max_value_index, context);
    }
    context.text += "def mode_refresh() {\n\n    ";
    context.indent = 4;
    add_circuit_code(components, true, fields.input_names, fields.output_widths, context);

    context.text += MODE_RUN_HEAD;
    context.indent = 4;
    // Written between the head and the loops, so these variables are declared once for each call
    // of mode_run and last from cycle to cycle.
    add_shared_block_values(components, plan, context);
    context.text += MODE_RUN_LOOPS;
    // The level's input is fetched before the circuit code of the cycle, so that the input pins
    // see the values of the cycle about to run.
    if (!is_architecture(context)) {
        context.text +=
            "            if in_scope(get_input) {\n"
            "                .level_input = get_input(.cycle + 1)\n"
            "            }\n"
            "            \n"
            "\n";
    }
    // Numbers the cycles for the registers' notes of the cycle they stored in.
    if (stores_stamps(context)) context.text += "            .stamp_cycle += 1\n\n";
    // Twelve blanks match the depth here: the function and its two nested loops. add_run_pass and
    // the breakpoint scans both write at this indent.
    context.indent = 12;
    // The names come back in the order of the outputs, and that order fixes each output's place in
    // the history records.
    const std::vector<std::string> names =
        add_run_pass(components, plan, fields.input_names, fields.output_widths, context);
    check_buses_resolved(context);
    add_breakpoint_scans(components, context);
    context.text += "\n    ";
    add_cycle_checks(names, fields, context);
    context.text += MODE_RUN_TAIL;
}

}  // namespace korvella
