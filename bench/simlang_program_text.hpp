// simlang_program_text: writes a simulation program text of the form the program generator
// (model/simulation/program_text) gives it, for a synthetic circuit made of repeated groups of
// components, without the model libraries: the compiler is measured and tested on its own. The
// compile benchmark sizes it to 50,000 lines; the compiler's tests run a small one against a
// scripted host.
#pragma once

#include <cstdint>
#include <string>

namespace simlang_bench {

struct SharedAreas {
    uint64_t commands = 0;
    uint64_t settings = 0;
    uint64_t input_replay = 0;
    uint64_t output_history = 0;
    uint64_t error_buffer = 0;
    uint64_t ui_buffer = 0;
    uint64_t input_replay_reset = 0;
    uint64_t state = 0;
    uint64_t keyboard_character = 0;
    uint64_t keyboard_coordinate = 0;
    uint64_t push_button = 0;
};

struct RamBuffer {
    uint64_t permanent_id = 77;
    uint64_t data = 0;
    uint64_t reset_data = 0;
    uint64_t settings = 0;
    uint64_t size = 256;
};

struct ProgramSpec {
    SharedAreas areas{};
    RamBuffer little_ram{};     // a little-endian RAM with a load and a store port per group
    RamBuffer big_ram{78};      // a big-endian RAM, likewise
    int groups = 1;             // repetitions of the component group
    int64_t cycle_past_fail = 0;
    std::string level_source{}; // the level script text, pasted into the main program
};

std::string generate_program_text(const ProgramSpec& spec);

// Where the group's first level output word ends up: the test reads it back.
constexpr int STATE_BYTES_PER_GROUP = 4096;

}  // namespace simlang_bench
