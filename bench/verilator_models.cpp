/*
 * Turns a circuit into a timed Verilator run whose results can be compared, in three steps that
 * must come in order. export_model writes the Verilog and fills a ModelShape with the port,
 * instance and module names; build_model generates a C++ test bench from that shape, has Verilator
 * compile both and returns the binary's path; run_model starts the binary and parses what it
 * prints. The generated program and the parser share nothing but that printed text, so the line
 * keys written by test_bench_text and report_lines must change together with run_model.
 */
#include "verilator_models.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "model/exports/verilog/verilog.hpp"
#include "model/exports/verilog/verilog_names.hpp"
#include "support/command_run.hpp"

namespace korvella {

namespace {

using namespace verilog;

constexpr const char* TEST_BENCH = "test_bench";
// Verilator's own passes and the make that compiles its C++: a few jobs, as the machine is shared.
constexpr const char* VERILATOR_JOBS = "3";

// Single quotes keep the shell from splitting or expanding the text, so paths with spaces work.
// The text itself must hold no single quote, as that would end the quoting early.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

// A file that can't be opened reads as an empty string, not as an error. build_model relies on
// this: a missing stamp reads as "", which no decimal hash equals, so the model is built.
std::string read_model_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The shell's `command -v` exits with 0 only when it finds the name, and its output is dropped
// because only the status counts.
bool is_on_path(const std::string& name) { return run_command("command -v " + name + " >/dev/null").status == 0; }

// Looks the instance up by the component's permanent id, not by its place in the list. Callers
// check for null before they use the result.
const verilog_instance* instance_of(const verilog_module& module, const Component& component) {
    return find_entry(module.instances, component.permanent_id.value);
}

// The export's files, the module first.
std::vector<std::string> model_files(const std::string& export_folder, const std::string& top) {
    std::vector<std::string> files{export_folder + "/" + top + ".v"};
    std::vector<std::string> modules{};
    for (const auto& entry : std::filesystem::directory_iterator(export_folder + "/" + BUILTIN_FOLDER)) {
        if (entry.path().extension() == ".v") modules.push_back(entry.path().string());
    }
    // A directory is listed in no fixed order. The file order enters both the command and the
    // stamp's hash, so without the sort an unchanged export could be built again.
    std::sort(modules.begin(), modules.end());
    files.insert(files.end(), modules.begin(), modules.end());
    return files;
}

// Only the state components' outputs and the memories' bytes are kept readable.
std::string state_config(const ModelShape& shape) {
    // A Verilator configuration file must open with this line. The entries go by module, not by
    // instance, so one line covers all instances of a module, and public_flat_rd gives read access
    // only.
    std::string text = "`verilator_config\n";
    for (const std::string& module : shape.modules) {
        text += "public_flat_rd -module \"" + module + "\" -var \"out\"\n";
    }
    for (const std::string& module : shape.memory_modules) {
        text += "public_flat_rd -module \"" + module + "\" -var \"ram\"\n";
    }
    return text;
}

// Verilator joins the levels of the hierarchy with __DOT__: top "chip", instance "reg_1" and
// variable "out" give root.chip__DOT__reg_1__DOT__out. It resolves only if the build kept that
// variable public.
std::string member(const ModelShape& shape, const std::string& instance, const std::string& variable) {
    return "root." + shape.top + "__DOT__" + instance + "__DOT__" + variable;
}

std::string input_lines(const ModelShape& shape) {
    std::string text{};
    for (const std::string& port : shape.inputs) {
        // All inputs get the same table value in a cycle, cut to each port's own width by the
        // cast. The reference must be removed from the type first, since the model declares its
        // ports as references.
        text +=
            "        model." + port + " = static_cast<std::remove_reference_t<decltype(model." + port + ")>>(input);\n";
    }
    return text;
}

std::string observation_lines(const ModelShape& shape) {
    std::string text{};
    for (const std::string& port : shape.inputs) {
        // An input counts only in cycles where its enable is high, and what is recorded is the
        // table's value, not the port's narrowed one. The added constant marks the observation as
        // an input, as the one below marks an output.
        text += "        if (model." + port + "_en) observe(cycle, input + OBSERVED_INPUT);\n";
    }
    for (const std::string& port : shape.outputs) {
        text += "        if (model." + port + "_en) observe(cycle, uint64_t(model." + port + ") + OBSERVED_OUTPUT);\n";
    }
    return text;
}

std::string sample_lines(const ModelShape& shape) {
    std::string text{};
    for (size_t k = 0; k < shape.state.size(); ++k) {
        // The position k goes into the hash beside the value, so the order of shape.state matters:
        // a run compared with this one must number its components the same way.
        text += "            sampled += state_hash(cycle, " + std::to_string(k) + ", uint64_t(" +
                member(shape, shape.state[k], "out") + "));\n";
    }
    return text;
}

std::string report_lines(const ModelShape& shape) {
    std::string text{};
    for (const std::string& instance : shape.state) {
        text += "    std::printf(\"state %\" PRIu64 \"\\n\", uint64_t(" + member(shape, instance, "out") + "));\n";
    }
    for (size_t k = 0; k < shape.memories.size(); ++k) {
        // One line per memory, with the bytes in decimal after the key. memory_sizes[k] belongs to
        // memories[k], so the two lists must keep the same length and order.
        text += "    std::printf(\"memory\");\n    for (int64_t address = 0; address < " +
                std::to_string(shape.memory_sizes[k]) + "; ++address) std::printf(\" %u\", unsigned(" +
                member(shape, shape.memories[k], "ram") + "[address]));\n    std::printf(\"\\n\");\n";
    }
    return text;
}

// The reset as the export's side file asks for it, then each cycle: the inputs set, the logic settled and
// observed, the clock's edge, and the state sampled after it.
std::string test_bench_text(const ModelShape& shape) {
    const std::string model = "V" + shape.top;
    // The clock falls at the end of a cycle without an eval; the next cycle's first eval takes in
    // that fall together with the new inputs. The timer starts after the reset, so reset cycles
    // cost no measured time. The input table repeats: with 3 inputs, cycle 4 uses inputs[1]. The
    // digest is a plain sum, so the order of observations within a cycle doesn't change it.
    return "// Written by the side-by-side benchmark for the exported module " + shape.top +
           ".\n#include <chrono>\n#include <cinttypes>\n#include <cstdint>\n#include <cstdio>\n#include <cstdlib>\n"
           "#include <type_traits>\n#include <vector>\n\n#include \"" +
           model + ".h\"\n#include \"" + model +
           "___024root.h\"\n#include \"support/sim_circuits/observation_hash.hpp\"\n#include \"verilated.h\"\n\n"
           "using namespace korvella::sim_circuits;\n\n"
           "int main(int argc, char** argv) {\n"
           "    if (argc < 2) return 2;\n"
           "    const int64_t cycles = std::strtoll(argv[1], nullptr, 10);\n"
           "    std::vector<uint64_t> inputs{};\n"
           "    for (int k = 2; k < argc; ++k) inputs.push_back(std::strtoull(argv[k], nullptr, 10));\n"
           "    VerilatedContext context{};\n    " +
           model + " model{&context};\n    " + model +
           "___024root& root = *model.rootp;\n"
           "    (void)root;\n"
           "    uint64_t count = 0;\n    uint64_t digest = 0;\n    uint64_t sampled = 0;\n"
           "    const auto observe = [&](int64_t cycle, uint64_t value) {\n"
           "        count += 1;\n        digest += observation_hash(cycle, value);\n    };\n"
           "    model.clk = 0;\n    model.rst = 1;\n    model.eval();\n"
           "    for (int64_t k = 0; k < " +
           std::to_string(shape.reset_cycles) +
           "; ++k) {\n        model.clk = 1;\n        model.eval();\n        model.clk = 0;\n        model.eval();\n"
           "    }\n    model.rst = 0;\n"
           "    const auto began = std::chrono::steady_clock::now();\n"
           "    for (int64_t cycle = 0; cycle < cycles; ++cycle) {\n"
           "        const uint64_t input = inputs.empty() ? 0 : inputs[size_t(cycle) % inputs.size()];\n"
           "        (void)input;\n" +
           input_lines(shape) + "        model.eval();\n" + observation_lines(shape) +
           "        model.clk = 1;\n        model.eval();\n        model.clk = 0;\n"
           "        if (is_sampled_cycle(cycle, cycles)) {\n" +
           sample_lines(shape) +
           "        }\n    }\n"
           "    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - "
           "began).count();\n"
           "    std::printf(\"seconds %.9f\\nlevel %\" PRIu64 \" %\" PRIu64 \"\\nsampled %\" PRIu64 \"\\n\", seconds, "
           "count, digest, sampled);\n" +
           report_lines(shape) + "    model.final();\n    return 0;\n}\n";
}

std::string build_command(const std::string& folder, const std::vector<std::string>& files, const ModelShape& shape,
                          VerilatorBuild build) {
    // --build makes Verilator run make itself, so this one command goes from Verilog to the
    // finished binary. -Wno-fatal keeps warnings in the exported modules from stopping it.
    std::string command = "verilator --cc --exe --build -O3 -Wno-fatal -Wno-lint -Wno-style --top-module " + shape.top +
                          " -Mdir " + quoted(folder + "/obj") + " -o " + quoted(folder + "/" + TEST_BENCH) + " -j " +
                          VERILATOR_JOBS;
    // The public build needs no configuration file because --public already exposes every signal;
    // the state-only build reads its short list from state.vlt.
    command += build == vb_public ? " --public" : " " + quoted(folder + "/state.vlt");
    for (const std::string& file : files) command += " " + quoted(file);
    command += " " + quoted(folder + "/test_bench.cpp");
    // The include path lets the generated test bench find observation_hash.hpp, which it includes
    // relative to the tests folder.
    command += " -CFLAGS " + quoted(std::string("-O3 -I") + KORVELLA_TESTS_FOLDER);
    // Verilator's makefile would compile the model at -Os after our flags: -O3 wins only in its own variables.
    command += " -MAKEFLAGS " + quoted("CXX=g++ OPT_FAST=-O3 OPT_GLOBAL=-O3");
    return command;
}

bool parse_number(std::istream& in, uint64_t& value) { return bool(in >> value); }

}  // namespace

std::string missing_verilator() {
    for (const char* tool : {"verilator", "g++", "make"}) {
        if (!is_on_path(tool)) return std::string(tool) + " is not installed";
    }
    return "";
}

std::string export_model(const std::vector<Component>& components, const std::vector<int64_t>& state,
                         const std::vector<int64_t>& memories, const std::string& folder, const std::string& name,
                         ModelShape& shape) {
    // Whatever the folder held is deleted, so it must belong to the export alone. Module files
    // left from an earlier export would otherwise be picked up by model_files and compiled in.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const verilog_export_settings settings{folder, name, false};
    const std::string exported = export_verilog(components, {}, settings);
    if (!exported.empty()) return exported;
    // Built from the same components and settings as the files just written, so that the names
    // read here are the ones in the Verilog.
    const verilog_module module = build_verilog_module(components, settings);
    shape = ModelShape{};
    shape.top = module.name;
    // One cycle more than the slowest memory's reset: a maximum of 256 gives 257, and a maximum of
    // 0 still gives one. A circuit without a clock gets none.
    shape.reset_cycles = module.uses_clock ? module.side_info.max_ram_reset_cycles + 1 : 0;
    for (const Component& component : components) {
        if (component.is_late_version) continue;
        const std::string port = module_name_for(component.user_label);
        // The port must also be listed in the export's side information; otherwise the test bench
        // would name a port that the model may not have.
        if (component.kind == com_level_input_switched && contains_key(module.side_info.inputs, port)) {
            shape.inputs.push_back(port);
        }
        if (component.kind == com_level_output_switched && contains_key(module.side_info.outputs, port)) {
            shape.outputs.push_back(port);
        }
    }
    // Keeps each module name once, in the order first seen, since many instances can share a
    // module.
    const auto add_module = [](std::vector<std::string>& modules, const std::string& module_name) {
        if (std::find(modules.begin(), modules.end(), module_name) == modules.end()) modules.push_back(module_name);
    };
    for (int64_t index : state) {
        // at() throws for an index outside the list, a negative one included, as the cast makes it
        // huge. The error return below leaves the shape partly filled, so it must not be used
        // then.
        const verilog_instance* instance = instance_of(module, components.at(size_t(index)));
        if (instance == nullptr) return "component " + std::to_string(index) + " has no instance in the export";
        shape.state.push_back(instance->instance_name);
        add_module(shape.modules, instance->module_name);
    }
    for (int64_t index : memories) {
        const Component& memory = components.at(size_t(index));
        const verilog_instance* instance = instance_of(module, memory);
        if (instance == nullptr) return "memory " + std::to_string(index) + " has no instance in the export";
        shape.memories.push_back(instance->instance_name);
        add_module(shape.memory_modules, instance->module_name);
        // Pushed once per memory, unlike memory_modules, which drops duplicates and so can't be
        // indexed alongside memories.
        shape.memory_sizes.push_back(memory.buffer.size.amount);
    }
    return "";
}

std::string build_model(const std::string& export_folder, const ModelShape& shape, VerilatorBuild build,
                        const std::string& folder, std::string& error) {
    std::filesystem::create_directories(folder);
    const std::vector<std::string> files = model_files(export_folder, shape.top);
    const std::string bench_text = test_bench_text(shape);
    const std::string config = state_config(shape);
    const std::string command = build_command(folder, files, shape, build);
    // What the build depends on: the module texts, the test bench and the command.
    std::string sources = command + "\n" + bench_text + "\n" + config + "\n";
    // The contents are hashed, not just the paths, so an edited module under an unchanged name
    // still causes a build.
    for (const std::string& file : files) sources += read_model_file(file);
    sources += read_model_file(std::string(KORVELLA_TESTS_FOLDER) + "/support/sim_circuits/observation_hash.hpp");
    const std::string stamp = std::to_string(std::hash<std::string>{}(sources));
    const std::string binary = folder + "/" + TEST_BENCH;
    // Both are needed: the stamp tells which sources were built, and the binary may have been
    // deleted since.
    if (std::filesystem::exists(binary) && read_model_file(folder + "/stamp") == stamp) return binary;
    std::filesystem::remove_all(folder + "/obj");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the command reads it.
    std::ofstream(folder + "/test_bench.cpp") << bench_text;
    std::ofstream(folder + "/state.vlt") << config;
    const CommandRun built = run_command(command);
    if (built.status != 0) {
        error = "Verilator's build failed (" + folder + "):\n" + built.output.substr(0, 4000);
        return "";
    }
    // Written only after a successful build, so sources that failed to build are tried again on
    // the next call.
    std::ofstream(folder + "/stamp") << stamp;
    return binary;
}

ModelRun run_model(const std::string& test_bench, const std::string& export_folder, int64_t cycles,
                   const std::vector<uint64_t>& inputs) {
    // The shell changes folder before it starts the binary, so a relative test_bench path would be
    // looked up from export_folder.
    std::string command = "cd " + quoted(export_folder) + " && " + quoted(test_bench) + " " + std::to_string(cycles);
    for (uint64_t input : inputs) command += " " + std::to_string(input);
    const CommandRun ran = run_command(command);
    ModelRun run{};
    if (ran.status != 0) {
        run.error = "the test bench failed: " + ran.output.substr(0, 2000);
        return run;
    }
    std::istringstream lines(ran.output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string key{};
        words >> key;
        // Stays true for keys not handled below, so lines the model prints itself, such as those
        // of a $display, are skipped without an error.
        bool read = true;
        if (key == "seconds") {
            read = bool(words >> run.seconds);
        } else if (key == "level") {
            read = parse_number(words, run.observed.level.count) && parse_number(words, run.observed.level.digest);
        } else if (key == "sampled") {
            read = parse_number(words, run.observed.sampled);
        } else if (key == "state") {
            run.observed.state.emplace_back();
            read = parse_number(words, run.observed.state.back());
        } else if (key == "memory") {
            std::vector<uint8_t>& bytes = run.observed.memories.emplace_back();
            // Read as unsigned because extracting into a uint8_t would take single characters:
            // "memory 12 255" must give the two bytes 12 and 255.
            for (unsigned byte = 0; words >> byte;) bytes.push_back(uint8_t(byte));
        }
        if (!read) run.error = "the test bench wrote an unreadable line: " + line;
    }
    // seconds starts at 0, so this also catches output without a "seconds" line. An error found
    // while parsing is kept, as it says more.
    if (run.seconds <= 0 && run.error.empty()) run.error = "the test bench reported no time: " + ran.output;
    return run;
}

}  // namespace korvella
