/*
 * Builds the source text of a simulation program for a synthetic circuit whose size grows with the
 * number of groups in the spec. build_circuit first fills a Gen with components, their state
 * offsets and the order of emission, then the frame functions append to its text. The circuit is
 * written twice, once as mode_refresh and once inside the cycle loop of mode_run. The run version
 * keeps pin values in program variables and saves stored words, inputs and output caches to
 * memory; the refresh version recomputes the pins from what was saved. Gen carries the bookkeeping
 * of both, so the circuit must be complete before text is written, and the refresh pass must come
 * before the run pass.
 */
#include "simlang_program_text.hpp"

#include <map>
#include <set>
#include <vector>

namespace simlang_bench {
namespace {

// A place in the simulation state area: index is a byte offset from #SIMULATION_STATE. When
// can_be_z is set, the byte at index - 1 is reserved for a flag that tells whether the value is
// driven.
struct Alloc {
    int64_t index = 0;
    int64_t size = 0;
    bool can_be_z = false;
    bool operator==(const Alloc&) const = default;
};

// Sentinel for a pin without storage, recognised by comparing all three fields. It cannot collide
// with a real allocation, since those start at offset 256.
const Alloc NO_ALLOC{1, 256, true};

// For an ordinary pin, index and replay name the same place. For the memory pin of a component
// they differ: index holds the stored word, and replay holds the copy of the last output that the
// refresh pass reads.
struct Pin {
    bool bus = false;
    Alloc index{};
    Alloc replay{};
    int64_t width = 0;
};

struct Comp {
    std::string kind{};
    int64_t word_size = 0;
    std::vector<Pin> inputs{};
    std::vector<Pin> outputs{};
    Pin memory{};
    bool late = false;
    // Position in Gen::comps of the early half that a late half writes to. It stays -1 for
    // components that are not split.
    int other = -1;
    std::vector<uint64_t> settings{};
    std::string label{};
    int64_t pid = 0;
    int ram = -1;           // ports: 0 little-endian RAM, 1 big-endian RAM
    bool immutable = false;
    int input_start = 0;
};

struct BusInfo {
    bool slow_path_seen = false;
    // Drivers of the bus that the run pass has still to emit. build_circuit counts them, and
    // add_circuit_code counts them down to find the last one.
    int uses_left = 0;
};

// Everything one generation run shares. It holds a reference to the spec, so the spec must outlive
// it. The declared sets describe a single pass and are cleared by add_circuit_code, while bus,
// comps and next_slot carry over from one pass to the next.
struct Gen {
    const ProgramSpec& spec;
    std::string text{};
    int64_t indent = 0;
    bool refresh = false;
    std::set<int64_t> declared{};
    std::set<int64_t> declared_z{};
    std::map<int64_t, BusInfo> bus{};
    std::vector<Comp> comps{};
    // Indices into comps in the order their code is emitted. A component absent from here, such as
    // the placeholder at index 0, produces no circuit code.
    std::vector<int> order{};
    int64_t next_slot = 256;
};

std::string dec(int64_t n) { return std::to_string(n); }
std::string udec(uint64_t n) { return std::to_string(n); }
std::string id(const Alloc& a) { return "id" + dec(a.index); }
std::string state(int64_t index) { return "#SIMULATION_STATE + " + dec(index); }

// The indent goes before the first line only. Text with a newline inside it continues at column 0,
// and a line that already ends in a newline leaves a blank line behind it.
void add_line(Gen& g, const std::string& line) {
    g.text.append(size_t(g.indent), ' ');
    g.text += line;
    g.text += "\n";
}

Alloc allocate(Gen& g, int64_t bytes, bool can_be_z) {
    // Skips one byte so that index - 1 belongs to this allocation. Without it the driven flag
    // would be written into space that belongs to the preceding one.
    if (can_be_z) ++g.next_slot;
    Alloc a{g.next_slot, bytes, can_be_z};
    // Rounds the size up to whole 8-byte words and adds a gap of 8. One byte at 256 moves the next
    // slot to 272, and 64 bytes would move it by 72.
    g.next_slot += (bytes + 7) / 8 * 8 + 8;
    return a;
}

Pin value_pin(Gen& g, int64_t width, bool bus = false) {
    Alloc a = allocate(g, (width + 7) / 8, bus);
    // Index and replay are the same place here, which lets store_output leave out the second
    // store.
    return {bus, a, a, width};
}

// ---- emitters, as the program text generator writes them ----

std::string input(Gen& g, const Comp& c, size_t pin, int64_t width, bool z_aware) {
    const Pin& vs = c.inputs[pin];
    // Two widths are in play: w is what the caller wants and r is what may be read from the pin.
    // Asking for 64 bits of an 8-bit pin reads a U8 and then widens it, while asking for 4 bits
    // reads a U4 straight away. Both are at least 1, so no U0 type is ever written.
    int64_t w = std::max<int64_t>(1, width);
    int64_t r = std::max<int64_t>(1, std::min(vs.width, w));
    if (vs.index == NO_ALLOC) return "(U" + dec(w) + " 0x0)";
    std::string b;
    // The refresh pass reads pins from the state area, where store_output has just put them. The
    // run pass uses the variable of the pin, provided the current pass has already declared it.
    if (g.refresh) {
        b = "load(<U" + dec(r) + ">, " + state(vs.index.index) + ")";
    } else if (g.declared.count(vs.index.index)) {
        b = "(U" + dec(r) + " v" + id(vs.index) + ")";
    } else {
        // The driver has not been emitted in this pass, so there is no variable to name and the
        // pin reads as 0. Components must therefore be added after those that feed them.
        b = "(U" + dec(r) + " 0)";
        if (z_aware) return b;
    }
    if (z_aware && vs.bus) {
        if (!g.refresh && g.declared_z.count(vs.index.index)) b = "(z" + id(vs.index) + " ? " + b + " : 0)";
        else if (!g.refresh) return "U" + dec(r) + " 0";
        else b = "(load(<U8>, " + state(vs.index.index - 1) + ") != 0 ? U64 " + b + " : U64 0)";
    }
    // The cast is added whenever the wanted width differs from that of the pin, so that the
    // expression around it works at the width the rule asked for.
    if (w != vs.width) b = "(U" + dec(w) + " (" + b + "))";
    return b;
}

void store_output(Gen& g, const Comp& c, int cid, size_t pin, const std::string& value, const std::string& z_text) {
    const Pin& vs = c.outputs[pin];
    // Lets rules store every output without checking. An unconnected one, such as the carry of the
    // final adder, emits nothing.
    if (vs.index == NO_ALLOC || vs.width < 1) return;
    // An empty z_text means that the output always drives, so the condition becomes the constant
    // 1. The condition is used for bus pins only.
    std::string ot = "U" + dec(vs.width) + " ", vt = ot, z = z_text.empty() ? "1" : z_text, i = id(vs.index);
    // Opens a bus at its first driver. The flag is not reset between passes, so it fires in the
    // refresh pass, and the run pass declares its bus variables further down. With the passes
    // swapped, the refresh code would use component_id_ variables that were never declared.
    if (vs.bus && !g.bus[vs.index.index].slow_path_seen) {
        g.bus[vs.index.index].slow_path_seen = true;
        if (g.refresh) {
            // The value and the driven flags are cleared before any driver runs, otherwise a bus
            // that nobody drives now would still show what the last refresh left there.
            add_line(g, "store(" + state(vs.index.index) + ", " + ot + " 0)");
            add_line(g, "store(" + state(vs.index.index - 1) + ", U1 0)");
            add_line(g, "store(" + state(vs.replay.index - 1) + ", U1 0)");
        }
        g.declared.insert(vs.index.index);
        add_line(g, "var v" + i + " = " + vt + " 0");
        // Starts with all bits set, the neutral value for the AND that each active driver applies
        // to it.
        add_line(g, "var and_field_" + i + " = ~v" + i);
        if (g.refresh) {
            add_line(g, "var component_id_" + i + " = 0");
            add_line(g, "var component_top_id_" + i + " = 0");
            add_line(g, "var pin_index_" + i + " = 0");
        }
    }
    if (!g.refresh) {
        // A pin may be stored more than once in a pass, as the keyboard rule does. The first store
        // declares the variable and later ones assign to it.
        bool was_declared = g.declared.count(vs.index.index) > 0;
        if (!was_declared) {
            g.declared.insert(vs.index.index);
            if (vs.bus) {
                add_line(g, "var v" + i + " = " + vt + "0");
                add_line(g, "var and_field_" + i + " = ~v" + i);
            } else {
                add_line(g, "var v" + i + " = " + ot + value);
            }
        }
        // Active drivers are merged by OR into v and by AND into and_field. If all agree the two
        // are equal; if they differ, v is larger. Drivers 5 and 5 give 5 and 5, while 5 and 3 give
        // 7 and 1. add_circuit_code emits the comparison after the last driver.
        if (vs.bus) {
            add_line(g, "if " + z + " != 0 {");
            add_line(g, "    v" + i + " |= " + vt + " (" + ot + "(" + value + "))");
            add_line(g, "    and_field_" + i + " &= " + vt + " (" + ot + "(" + value + "))");
            add_line(g, "}");
        } else if (was_declared) {
            add_line(g, "v" + i + " = " + ot + value);
        }
        return;
    }
    // The refresh pass names the culprits of a short circuit. Each active driver compares its
    // value with what earlier ones left in v, and on a difference it records both components, pins
    // and values in the settings. A component_id_ of 0 means that no driver has been active yet,
    // which works because real component indices start at 1.
    if (vs.bus) {
        add_line(g, "if " + z + " != 0 {");
        add_line(g, "    let value = " + vt + "(" + ot + "(" + value + "))");
        add_line(g, "    if component_id_" + i + " != 0 && v" + i + " != value {");
        add_line(g, "        set_setting(sim_short_circuit_component_id_1, U64 component_id_" + i + ")");
        add_line(g, "        set_setting(sim_short_circuit_component_id_2, U64 " + dec(cid) + ")");
        add_line(g, "        set_setting(sim_short_circuit_pin_1, U64 pin_index_" + i + ")");
        add_line(g, "        set_setting(sim_short_circuit_pin_2, U64 " + dec(int64_t(pin)) + ")");
        add_line(g, "        set_setting(sim_short_circuit_top_level_permanent_id_1, U64 component_top_id_" + i + ")");
        add_line(g, "        set_setting(sim_short_circuit_top_level_permanent_id_2, U64 " + dec(c.pid) + ")");
        add_line(g, "        set_setting(sim_short_circuit_any_top_level_wire_id, U64 5)");
        add_line(g, "        set_setting(sim_short_circuit_value_1, U64 v" + i + ")");
        add_line(g, "        set_setting(sim_short_circuit_value_2, U64 value)");
        add_line(g, "    }");
        add_line(g, "    v" + i + " |= value");
        add_line(g, "    and_field_" + i + " &= value");
        // Stores the value of this driver, not the merged one, so after a conflict the state area
        // holds what the last active driver put out.
        add_line(g, "    store(" + state(vs.index.index) + ", value)");
        if (!(vs.replay == vs.index)) add_line(g, "    store(" + state(vs.replay.index) + ", value)");
        add_line(g, "    component_id_" + i + " = " + dec(cid));
        add_line(g, "    component_top_id_" + i + " = " + dec(c.pid));
        add_line(g, "    pin_index_" + i + " = " + dec(int64_t(pin)));
        // Marks the bus as driven in the byte that allocate reserved in front of the value.
        add_line(g, "    store(" + state(vs.index.index - 1) + ", U8 1)");
        add_line(g, "    store(" + state(vs.replay.index - 1) + ", U8 1)");
        add_line(g, "}");
        return;
    }
    // Binding the value to a name first means the expression is evaluated once, even when it is
    // stored in two places. The name is built from the state offset, so it differs for each pin.
    std::string name = "value_" + i;
    add_line(g, "let " + name + " = " + value);
    add_line(g, "store(" + state(vs.index.index) + ", " + ot + "(" + name + "))");
    if (!(vs.replay == vs.index)) add_line(g, "store(" + state(vs.replay.index) + ", " + ot + "(" + name + "))");
}

// Emits the output of a stored word. The run pass copies the word to the replay slot before the
// late half overwrites it, so a later refresh shows what was output during the cycle and not what
// was stored for the next one.
void load_and_output(Gen& g, const Comp& c, int cid, const std::string& z) {
    std::string ow = dec(c.outputs[0].width), value;
    if (g.refresh) {
        value = "load(<U" + ow + ">, " + state(c.memory.replay.index) + ")";
    } else {
        value = "value_" + dec(cid);
        add_line(g, "let " + value + " = load(<U" + ow + ">, " + state(c.memory.index.index) + ")");
        add_line(g, "store(" + state(c.memory.replay.index) + ", " + value + ") // Output cache");
    }
    store_output(g, c, cid, 0, value, z);
}

void store_word(Gen& g, const Comp& early, const std::string& value) {
    // Refreshing must not advance the state: it can run many times between two cycles, and a
    // counter would otherwise count on each of them.
    if (g.refresh) return;
    add_line(g, "store(" + state(early.memory.index.index) + ", U" + dec(early.outputs[0].width) + " (" + value + "))");
}

std::string load_memory_word(const Comp& c, int64_t n) {
    std::string load = "load(<U" + dec(n) + ">, " + state(c.memory.index.index) + ")";
    // A full 64-bit word needs no mask. Below that the mask keeps the low n bits, 255 for n = 8. n
    // must be at least 1, because a C++ shift by 64 is undefined.
    if (n == 64) return load;
    return load + " & " + udec(~uint64_t(0) >> (64 - n));
}

// Digits for a binary literal: ones(8) after 0b gives a mask of 255.
std::string ones(int64_t n) { return std::string(size_t(n), '1'); }

// Despite the name this is the number of bits taken from the shift count, not a mask. A width of 8
// gives 3, so counts run from 0 to 7, and a width of 12 gives 4, so counts run up to 15. Widths
// from 33 to 64 give 7.
int shift_mask(int64_t w) {
    if (w <= 2) return 1;
    if (w <= 4) return 2;
    if (w <= 8) return 3;
    if (w <= 16) return 4;
    if (w <= 32) return 5;
    return w <= 64 ? 7 : 8;
}

// Shifts size left until its top bit reaches the sign bit, halving the mask each time. For 4096
// that takes 51 steps and leaves 4095. A size that is not a power of two gets the mask of the
// power below it, so 5000 also gives 4095. Zero skips the loop and leaves the full 63-bit mask.
std::string size_to_mask(int64_t size) {
    uint64_t mask = uint64_t(INT64_MAX);
    while (size > 0) {
        mask >>= 1;
        // The shift is done unsigned because moving a bit into the sign position is what ends the
        // loop.
        size = int64_t(uint64_t(size) << 1);
    }
    return udec(mask);
}

// ---- component rules ----

void two_operand(Gen& g, const Comp& c, int i, const std::string& open, const std::string& op, const std::string& close) {
    std::string a = input(g, c, 0, c.word_size, false), b = input(g, c, 1, c.word_size, false);
    store_output(g, c, i, 0, open + a + op + b + close, "");
}

void memory_port(Gen& g, const Comp& c, int i) {
    // Little-endian RAM is addressed from its start and big-endian RAM is mirrored from its end.
    // For 4096 bytes and 16-bit words, address 10 is offset 10 in the first and 4096 - 2 - 10 =
    // 4084 in the second.
    const RamBuffer& ram = c.ram == 0 ? g.spec.little_ram : g.spec.big_ram;
    int64_t w = c.word_size, bytes = (w + 7) / 8, n = int64_t(ram.size);
    std::string k = size_to_mask(n), p = udec(ram.permanent_id);
    if (c.kind == "com_load_port") {
        std::string port = ".load_port_" + dec(i);
        // The variable is a global that level_access declares for each load port under the same
        // component index, so the two names must be formed alike. It is set in both passes.
        add_line(g, port + " = Int " + input(g, c, 1, 32, false) + " & " + k);
        std::string en = input(g, c, 0, 1, false);
        // The refresh pass shows the cached word instead of reading the RAM again, because store
        // ports may have changed it since.
        if (g.refresh) return store_output(g, c, i, 0, "load(<U" + dec(w) + ">, " + state(c.memory.replay.index) + ")", en);
        std::string value = c.ram == 0 ? "load(<U" + dec(w) + ">, #DATA_" + p + " + " + port + ")"
                                       : "load(<U" + dec(w) + ">, #DATA_" + p + " + " + dec(n - bytes) + " - " + port + ")";
        add_line(g, "let value_" + dec(i) + " = " + value);
        store_output(g, c, i, 0, "value_" + dec(i), en);
        add_line(g, "store(" + state(c.memory.replay.index) + ", value_" + dec(i) + ") // Output cache");
        return;
    }
    std::string addr = "(" + input(g, c, 1, 32, false) + " & " + k + ")";
    std::string target = c.ram == 0 ? "#DATA_" + p + " + Int " + addr : "#DATA_" + p + " + Int (" + dec(n - bytes) + " - " + addr + ")";
    std::string beyond = c.ram == 0 ? "#DATA_" + p + " + " + dec(n) : "#DATA_" + p + " - " + dec(bytes);
    std::string en = input(g, c, 0, 1, false), data = input(g, c, 2, w, false);
    // A store port has no outputs, so a refresh has nothing to show, and emitting the store would
    // write the RAM a second time.
    if (g.refresh) return;
    add_line(g, "if Bool " + en + " {");
    add_line(g, "    store(" + target + ", " + data + ")\n");
    // The address mask allows a word to start at the last byte and run over the edge. With 4096
    // bytes, a 16-bit store at 4095 also touches byte 4096, and in the mirrored layout it touches
    // byte -1. The word beyond the edge is cleared again so that later reads there find 0. Single
    // bytes cannot cross.
    if (w > 8) add_line(g, "    store(" + beyond + ", U" + dec(w) + " 0)\n");
    add_line(g, "}");
}

void stateful(Gen& g, const Comp& c, int i) {
    // The early half puts out the stored word, and the late half, emitted after it, writes the
    // word for the next cycle. In the other order, the new value would already be visible in the
    // current cycle.
    if (!c.late) return load_and_output(g, c, i, "1");
    const Comp& early = g.comps[size_t(c.other)];
    // Input 0 chooses between loading input 1 and counting on from the stored word. The rule also
    // runs in the refresh pass, where store_word emits nothing and both branches stay empty.
    if (c.kind == "com_counter") {
        add_line(g, "if " + input(g, c, 0, 1, false) + " == 1 {\n");
        g.indent += 4;
        store_word(g, early, input(g, c, 1, early.word_size, false));
        g.indent -= 4;
        add_line(g, "} else {\n");
        g.indent += 4;
        store_word(g, early, "(" + load_memory_word(early, early.word_size) + " + 1)");
        g.indent -= 4;
        return add_line(g, "}");
    }
    if (g.refresh) return;
    // A delay line stores its input in every cycle, while the register below stores only when
    // input 0 is 1.
    if (c.kind == "com_delay_line_word") return store_word(g, early, input(g, c, 0, c.word_size, false));
    add_line(g, "if " + input(g, c, 0, 1, false) + " == 1 {");
    g.indent += 4;
    store_word(g, early, input(g, c, 1, c.word_size, false));
    g.indent -= 4;
    add_line(g, "}");
}

// Copies a pin into a field of .level_output, so the label must match a field of the Output type
// written by reset_and_types. The labels are collected in emission order, and run_modes lays out
// the output history in that same order.
void level_output(Gen& g, const Comp& c, std::vector<std::string>& names) {
    if (g.refresh) return;
    std::string name = c.label;
    names.push_back(name);
    if (c.kind == "com_level_output_word") {
        add_line(g, ".level_output." + name + " = U" + dec(c.word_size) + " (" + input(g, c, 0, c.word_size, false) + ")");
        // The z field is settled at generation time: it is true only for an input without storage.
        add_line(g, ".level_output." + name + "_is_z = " + (c.inputs[0].index == NO_ALLOC ? std::string("true") : std::string("false")));
        return;
    }
    std::string t = "U" + dec(c.word_size);
    // The two pins become bits 0 and 1 of one value, so 1 and 0 give 1, and 0 and 1 give 2.
    add_line(g, ".level_output." + name + " = " + t + " (" + input(g, c, 0, 1, false) + ") | (" + t + " " +
                    input(g, c, 1, 1, false) + " << 1)");
    add_line(g, ".level_output." + name + "_is_z = false || false");
}

void device(Gen& g, const Comp& c, int i) {
    if (c.kind == "com_push_button") return store_output(g, c, i, 0, "load(<U8>, #SIMULATION_PUSH_BUTTON + " + udec(c.settings[0]) + ")", "");
    if (c.kind == "com_time") {
        // The time advances in run cycles only, and the max keeps it from going back when
        // last_time or the cycle length changes. A refresh repeats the last value.
        if (!g.refresh) add_line(g, ".time_component_last = max(.time_component_last, U64 last_time + U64 (.cycle - cycles_at_start) * nanos_per_cycle)");
        return store_output(g, c, i, 0, ".time_component_last", "");
    }
    if (g.refresh) return;
    if (c.kind == "com_halt") {
        add_line(g, "if " + input(g, c, 0, 1, false) + " == 1 {");
        // The label is placed between backquotes as it stands, so a label must not contain a
        // backquote.
        add_line(g, "    set_error(`" + c.label + "`)");
        add_line(g, "    halt()");
        return add_line(g, "}");
    }
    add_line(g, "if " + input(g, c, 0, 1, false) + " == 1 {");
    // The index is capped at 7 and scaled by 8, which keeps the store inside the 64 bytes that
    // build_circuit allocates for this component.
    add_line(g, "    store(" + state(c.memory.index.index) + " + Int (min(7, " + input(g, c, 1, 64, false) + ") * 8), " +
                    input(g, c, 2, 64, false) + ")");
    add_line(g, "}");
}

// Outputs whether an event is waiting, whether the key is down, and the key. The cached U32 packs
// all three: bit 16 is the first, bit 0 the second, and bits 8 to 15 the third. Key 65 pressed
// gives 65536 + 65 * 256 + 1 = 82177, which the refresh pass takes apart again with shifts.
void keyboard(Gen& g, const Comp& c, int i) {
    std::string a = "#SIMULATION_KEYBOARD_CHARACTER", s = dec(c.memory.replay.index), n = dec(i);
    if (g.refresh) {
        store_output(g, c, i, 0, "load(<U32>, #SIMULATION_STATE + " + s + ") >> 16", "");
        store_output(g, c, i, 1, "load(<U1>, #SIMULATION_STATE + " + s + ")", "");
        return store_output(g, c, i, 2, "load(<U16>, #SIMULATION_STATE + " + s + ") >> 8", "");
    }
    // Declares the three outputs with 0 outside the branches. The stores below then become
    // assignments, and the variables remain visible to components that read them later.
    for (size_t k = 0; k < 3; ++k) store_output(g, c, i, k, "0", "");
    // The read index sits at offset 4096 and the write index at 4098, just behind the 4096 bytes
    // of events. The mask wraps the read index, which is advanced without a modulo: 4088 + 8 is
    // stored as 4096 and read back as 0.
    add_line(g, "let read_index_" + n + " = load(<U16>, " + a + " + 4096) & 0xfff");
    add_line(g, "let write_index_" + n + " = load(<U16>, " + a + " + 4098) & 0xfff");
    add_line(g, "let is_new_value_" + n + " = read_index_" + n + " != write_index_" + n);
    add_line(g, "if is_new_value_" + n + " && " + input(g, c, 0, 1, false) + " != 0 {");
    g.indent += 4;
    add_line(g, "let value = load(<U16>, " + a + " + Int read_index_" + n + ")");
    store_output(g, c, i, 0, "is_new_value_" + n, "");
    store_output(g, c, i, 1, "value", "");
    store_output(g, c, i, 2, "(value >> 8)", "");
    add_line(g, "if value > 0 { store(" + a + " + 4096, U16 (read_index_" + n + " + 8)) }");
    add_line(g, "store(#SIMULATION_STATE + " + s + ", ((U32 is_new_value_" + n + ") << 16) | U32 value) // Output cache");
    g.indent -= 4;
    add_line(g, "} else {");
    g.indent += 4;
    // Without an enabled read, the first output still reports that an event is waiting, but the
    // event is not consumed and the other outputs stay 0.
    store_output(g, c, i, 0, "(read_index_" + n + " != load(<U16>, " + a + " + 4098))", "");
    add_line(g, "store(#SIMULATION_STATE + " + s + ", U32 is_new_value_" + n + " << 16)");
    g.indent -= 4;
    add_line(g, "}");
}

void level_input(Gen& g, const Comp& c, int i) {
    std::string start = dec(c.input_start);
    if (g.refresh) return store_output(g, c, i, 0, ".input_replay[" + start + "]", "");
    store_output(g, c, i, 0, ".level_input." + c.label, "");
    // The run pass saves the input of the cycle in its replay slot, because the refresh pass has
    // no input of its own and reads the slot instead.
    add_line(g, ".input_replay[" + start + "] = U64 .level_input." + c.label);
}

// Chooses the code for a component by its kind name. A kind that matches no branch emits nothing
// and raises no error, so a misspelt name shows up only as pins that read 0.
void kind_rule(Gen& g, const Comp& c, int i, std::vector<std::string>& names) {
    const std::string& k = c.kind;
    int64_t w = c.word_size;
    std::string W = dec(w);
    if (k == "com_level_input_word") return level_input(g, c, i);
    if (k == "com_add") {
        std::string n = "sum_" + dec(i);
        if (w > 63) {
            add_line(g, "let " + n + "_1 = " + input(g, c, 0, w, false));
            add_line(g, "let " + n + "_2 = " + input(g, c, 1, w, false));
            add_line(g, "let " + n + " = (" + input(g, c, 2, w, false) + " & 1 + " + n + "_1 + " + n + "_2)");
            store_output(g, c, i, 0, n, "");
            return store_output(g, c, i, 1, "(" + n + " < " + n + "_1 || " + n + " < " + n + "_2)", "");
        }
        // Below 64 bits the sum is formed one bit wider than the operands, so the carry is simply
        // its top bit. At 8 bits, 200 + 100 is 300 in a U9: the cast in store_output keeps 44, and
        // 300 >> 8 gives a carry of 1.
        std::string v = dec(w + 1);
        add_line(g, "let " + n + "_1 = U" + v + " " + input(g, c, 0, w, false));
        add_line(g, "let " + n + "_2 = U" + v + " " + input(g, c, 1, w, false));
        add_line(g, "let " + n + " = ((U" + v + " " + input(g, c, 2, w, false) + " & 1) + " + n + "_1 + " + n + "_2)");
        store_output(g, c, i, 0, n, "");
        return store_output(g, c, i, 1, "(" + n + " >> " + W + ")", "");
    }
    if (k == "com_xor_word") return two_operand(g, c, i, "(", " ^ ", ")");
    if (k == "com_nand_word") return two_operand(g, c, i, "~(", " & ", ")");
    if (k == "com_mul") return two_operand(g, c, i, "(", " * ", ")");
    if (k == "com_equal") return two_operand(g, c, i, "(", " == ", ")");
    // Both operands are cast to the signed type, so at 8 bits 255 counts as -1 and is less than 1.
    // The unsigned rule below compares the same bits as 255 and 1.
    if (k == "com_less_s") return two_operand(g, c, i, "(S" + W + " (", ") < S" + W + " (", "))");
    if (k == "com_less_u") return two_operand(g, c, i, "(U64 (", ") < U64 (", "))");
    if (k == "com_not_word") return store_output(g, c, i, 0, "~" + input(g, c, 0, w, false), "");
    if (k == "com_neg") return store_output(g, c, i, 0, "(- " + input(g, c, 0, w, false) + ")", "");
    if (k == "com_inc") return store_output(g, c, i, 0, input(g, c, 0, w, false) + " + 1", "");
    if (k == "com_div" || k == "com_mod") {
        std::string d = "divident_" + dec(i), s = "divisor_" + dec(i), q = (k == "com_div" ? "quotient_" : "remainder_") + dec(i);
        add_line(g, "let " + d + " = " + input(g, c, 0, w, false));
        add_line(g, "let " + s + " = " + input(g, c, 1, w, false));
        add_line(g, "let " + q + " = " + d + (k == "com_div" ? " / " : " % ") + s);
        return store_output(g, c, i, 0, q, "");
    }
    if (k == "com_lsl" || k == "com_lsr") {
        std::string op = k == "com_lsl" ? " << " : " >> ";
        std::string a = input(g, c, 0, w, false);
        // At these four widths the shift count is passed at full width. Other widths take only
        // shift_mask bits of it, for example 4 bits at width 12.
        if (w == 8 || w == 16 || w == 32 || w == 64) return store_output(g, c, i, 0, "(" + a + op + input(g, c, 1, w, false) + ")", "");
        return store_output(g, c, i, 0, a + op + "U" + W + " " + input(g, c, 1, shift_mask(w), false), "");
    }
    // Cutting off the four characters of com_ leaves rol or ror, which is also the name of the
    // function called in the program.
    if (k == "com_rol" || k == "com_ror")
        return store_output(g, c, i, 0, k.substr(4) + "(" + input(g, c, 0, w, false) + ", " + input(g, c, 1, w, false) + ")", "");
    if (k == "com_asr") {
        std::string t = "S" + W;
        std::string a = input(g, c, 0, w, false);
        return store_output(g, c, i, 0, "asr(" + t + " " + a + ", " + t + " " + input(g, c, 1, shift_mask(w), false) + ")", "");
    }
    if (k == "com_clz") {
        if (w == 64) return store_output(g, c, i, 0, "clz(" + input(g, c, 0, w, false) + ")", "");
        // Narrow values are moved to the top of a U64 so that the unused high bits are not
        // counted. At 8 bits, 16 is shifted by 56 and has 3 leading zeros. The min keeps an input
        // of 0 from giving more than the word width.
        return store_output(g, c, i, 0, "min(clz(U64 " + input(g, c, 0, w, false) + " << " + dec(64 - w) + "), " + W + ")", "");
    }
    if (k == "com_ctz") return store_output(g, c, i, 0, "min(ctz(" + input(g, c, 0, w, false) + "), " + W + ")", "");
    if (k == "com_mux") {
        std::string s = input(g, c, 0, 1, false), a = input(g, c, 1, w, false), b = input(g, c, 2, w, false);
        return store_output(g, c, i, 0, s + " & 1 == 0 ? " + a + " : " + b, "");
    }
    if (k == "com_decoder_3") {
        std::string v = "val" + dec(i), d = input(g, c, 1, 1, false), s = input(g, c, 0, 3, false);
        // Input 1 disables the decoder by setting the value to 8, which none of the eight
        // comparisons matches. Otherwise the low three bits of input 0 pick the one output that
        // becomes 1.
        add_line(g, "var " + v + " = ((((" + d + ") & 1) == 1) ? 8 : U8 (" + s + " & 0b111))");
        for (int b = 0; b < 8; ++b) store_output(g, c, i, size_t(b), "(U64 (" + v + " == " + dec(b) + "))", "");
        return;
    }
    if (k == "com_splitter_bit_4") {
        std::string name = "input_" + dec(i);
        add_line(g, "let " + name + " = " + input(g, c, 0, 4, false));
        // Stored without a mask, because the cast to the one-bit output pin already drops the
        // upper bits.
        store_output(g, c, i, 0, name, "");
        for (int b = 1; b < 4; ++b) store_output(g, c, i, size_t(b), "(" + name + " >> " + dec(b) + ") & 1", "");
        return;
    }
    if (k == "com_maker_bit_4") {
        std::string v = "(U8 " + input(g, c, 0, 1, false);
        for (int b = 1; b < 4; ++b) v += " | ((" + input(g, c, size_t(b), 8, false) + " & 1) << " + dec(b) + ")";
        return store_output(g, c, i, 0, v + ")", "");
    }
    if (k == "com_maker_word_4") {
        std::string t = "U" + W + " ";
        // Each input supplies a quarter of the word. At 16 bits, input cuts wider pins down to 4
        // bits, and the parts land at bits 0, 4, 8 and 12.
        int64_t p = w / 4;
        std::string v = "(" + t + input(g, c, 0, p, false) + " | ((" + t + input(g, c, 1, p, false) + ") << " + t + " " + dec(p) +
                        ") |((" + t + input(g, c, 2, p, false) + ") << " + t + " " + dec(2 * p) + ") | ((" + t +
                        input(g, c, 3, p, false) + ") << " + t + " " + dec(3 * p) + "))";
        return store_output(g, c, i, 0, v, "");
    }
    if (k == "com_splitter_word_2") {
        // The word size is that of one half, so the input is read at twice that width. For 8-bit
        // halves, 0x1234 splits into 0x34 and 0x12.
        std::string t = "U" + W, a = input(g, c, 0, 2 * w, false);
        store_output(g, c, i, 0, "(" + t + " " + a + ")", "");
        return store_output(g, c, i, 1, "(" + t + " (" + a + " >> " + W + ")) & " + t + " 0b" + ones(w), "");
    }
    if (k == "com_concatenator_2") {
        std::string t = "U" + W + " ";
        // The second input is shifted by the width of the first, so the two need not be equally
        // wide.
        int64_t w0 = c.inputs[0].width;
        std::string v = "(" + t + input(g, c, 0, w0, false) + " | ((" + t + input(g, c, 1, c.inputs[1].width, false) + ") << " + dec(w0) + "))";
        return store_output(g, c, i, 0, v, "");
    }
    if (k == "com_constant") return store_output(g, c, i, 0, "( " + udec(c.settings[0]) + " & 0b" + ones(w) + ")", "");
    if (k == "com_static_indexer") {
        std::string x = input(g, c, 0, c.inputs[0].width, false);
        // The setting is held unsigned but means a signed offset, so it is cast back. A positive
        // offset of 3 reads from bit 3 upwards by shifting right, at the full input width so that
        // higher bits can move down. An offset of -3 shifts left by 3.
        int64_t t = int64_t(c.settings[0]);
        if (t > 0) return store_output(g, c, i, 0, "(U" + W + " (" + x + " >> " + dec(t) + "))", "");
        return store_output(g, c, i, 0, "(U" + W + " (" + x + ") << " + dec(-t) + ")", "");
    }
    if (k == "com_full_adder") {
        std::string n = dec(i);
        // A U2 holds the largest sum: three ones give 3, which splits into sum 1 and carry 1.
        add_line(g, "var sum" + n + " = U2 " + input(g, c, 0, 1, false) + " + U2 " + input(g, c, 1, 1, false) + " + U2 " + input(g, c, 2, 1, false));
        store_output(g, c, i, 0, "(sum" + n + " & 1)", "");
        return store_output(g, c, i, 1, "(sum" + n + " >> 1)", "");
    }
    if (k == "com_switch_word") {
        // The enable input is passed on as the driving condition, so on a bus pin a switch that is
        // off contributes nothing.
        std::string d = input(g, c, 1, w, false), e = input(g, c, 0, 1, false);
        return store_output(g, c, i, 0, d, e);
    }
    if (k == "com_level_gate") return store_output(g, c, i, 0, udec(c.settings[0]) + " & " + input(g, c, 0, 1, false), "");
    if (k == "com_register_word" || k == "com_counter" || k == "com_delay_line_word") return stateful(g, c, i);
    if (k == "com_load_port" || k == "com_store_port") return memory_port(g, c, i);
    if (k == "com_level_output_word" || k == "com_level_output_2_pin") return level_output(g, c, names);
    if (k == "com_keyboard") return keyboard(g, c, i);
    if (k == "com_push_button" || k == "com_time" || k == "com_halt" || k == "com_screen") return device(g, c, i);
}

// Emits all components once in g.order and returns the labels of the level outputs, which is an
// empty list for a refresh. The declared sets are cleared because each pass writes into a function
// of its own. The run pass uses up uses_left, so it can be emitted only once per Gen.
std::vector<std::string> add_circuit_code(Gen& g, bool refresh) {
    g.refresh = refresh;
    g.declared.clear();
    g.declared_z.clear();
    std::vector<std::string> names;
    for (int i : g.order) {
        const Comp& c = g.comps[size_t(i)];
        add_line(g, "\n\n");
        add_line(g, "// " + dec(i) + " " + c.kind + " " + dec(c.word_size) + (c.late ? " LATE " : " ") + dec(c.pid) + " " + c.label);
        kind_rule(g, c, i, names);
        if (refresh) continue;
        for (const Pin& out : c.outputs) {
            if (!out.bus) continue;
            BusInfo& info = g.bus[out.index.index];
            // The last driver has just been emitted, so the bus is final and readers that come
            // later in the order may use it. The run code merely halts on a conflict; the next
            // refresh records which components caused it.
            if (info.uses_left == 1 && g.declared.count(out.index.index)) {
                std::string n = id(out.index);
                add_line(g, "if v" + n + " > and_field_" + n + " {");
                add_line(g, "    halt()");
                add_line(g, "}");
                g.declared_z.insert(out.index.index);
                // True when the bus is driven. Without an active driver, v is 0 and and_field is
                // still all ones, so the test fails. One driver putting out 0 makes both 0, and
                // the test holds.
                add_line(g, "let z" + n + " = v" + n + " >= and_field_" + n);
            }
            --info.uses_left;
        }
    }
    return names;
}

// ---- the circuit ----

int add_comp(Gen& g, Comp c, bool in_order = true) {
    // The permanent id is derived from the position, so it is unique and does not change between
    // generations of the same circuit.
    c.pid = 1000 + int64_t(g.comps.size());
    g.comps.push_back(std::move(c));
    int index = int(g.comps.size()) - 1;
    if (in_order) g.order.push_back(index);
    return index;
}

Comp comp(const std::string& kind, int64_t w, std::vector<Pin> inputs, std::vector<Pin> outputs) {
    Comp c;
    c.kind = kind;
    c.word_size = w;
    c.inputs = std::move(inputs);
    c.outputs = std::move(outputs);
    return c;
}

// Keeps a width although there is no storage. As an input it reads as a typed 0, and as an output
// it is dropped.
Pin unconnected(int64_t width) { return {false, NO_ALLOC, NO_ALLOC, width}; }

// An early version outputting its stored word and a late version storing the next one.
Pin add_state(Gen& g, const std::string& kind, int64_t w, std::vector<Pin> late_inputs) {
    // Both halves refer to the same output pin and memory through the early component: the late
    // half has no outputs, so its store takes the width from the early one. Early must be added
    // first, because late needs its index.
    Pin out = value_pin(g, w);
    Comp early = comp(kind, w, {}, {out});
    early.memory = {false, allocate(g, 8, false), allocate(g, 8, false), w};
    int e = add_comp(g, early);
    Comp late = comp(kind, w, std::move(late_inputs), {});
    late.late = true;
    late.other = e;
    add_comp(g, late);
    return out;
}

// A negative out_width means that the result is as wide as the operands. Comparisons pass 1
// instead.
Pin op(Gen& g, const std::string& kind, int64_t w, std::vector<Pin> inputs, int64_t out_width = -1) {
    Pin out = value_pin(g, out_width < 0 ? w : out_width);
    add_comp(g, comp(kind, w, std::move(inputs), {out}));
    return out;
}

// One group: every kind rule fed from the two level inputs, ending in a word for the bus.
void add_group(Gen& g, const Pin& a, const Pin& b, const Pin& bus, int group) {
    Pin sum = value_pin(g, 8), carry = value_pin(g, 1);
    // The carry input is unconnected here and reads as 0, while the 64-bit adder below takes its
    // carry from this one.
    add_comp(g, comp("com_add", 8, {a, b, unconnected(8)}, {sum, carry}));
    Pin wide_sum = value_pin(g, 64), wide_carry = value_pin(g, 1);
    add_comp(g, comp("com_add", 64, {a, b, carry}, {wide_sum, wide_carry}));
    Pin x = op(g, "com_xor_word", 8, {sum, b});
    Pin n = op(g, "com_nand_word", 8, {x, a});
    Pin product = op(g, "com_mul", 8, {a, b});
    Pin quotient = op(g, "com_div", 8, {a, b});
    Pin remainder = op(g, "com_mod", 8, {product, b});
    Pin equal = op(g, "com_equal", 8, {a, b}, 1);
    Pin less = op(g, "com_less_s", 8, {a, b}, 1);
    Pin less_u = op(g, "com_less_u", 8, {quotient, remainder}, 1);
    Pin negated = op(g, "com_neg", 8, {n});
    Pin inverted = op(g, "com_not_word", 8, {negated});
    Pin incremented = op(g, "com_inc", 8, {inverted});
    Pin shifted = op(g, "com_lsl", 8, {incremented, b});
    // Width 12 takes the path for shifts that are not 8, 16, 32 or 64 bits wide.
    Pin narrow = op(g, "com_lsr", 12, {shifted, a});
    Pin rotated = op(g, "com_rol", 8, {shifted, a});
    Pin rotated_back = op(g, "com_ror", 8, {rotated, a});
    Pin arithmetic = op(g, "com_asr", 8, {rotated_back, b});
    Pin leading = op(g, "com_clz", 8, {arithmetic});
    Pin trailing = op(g, "com_ctz", 8, {narrow});
    Pin chosen = op(g, "com_mux", 8, {less, leading, trailing});
    std::vector<Pin> bits;
    for (int k = 0; k < 4; ++k) bits.push_back(value_pin(g, 1));
    add_comp(g, comp("com_splitter_bit_4", 4, {chosen}, bits));
    // The bits are wired in reverse, so the nibble mirrors the input: 0b0001 comes out as 0b1000.
    Pin nibble = op(g, "com_maker_bit_4", 4, {bits[3], bits[2], bits[1], bits[0]});
    std::vector<Pin> decoded;
    for (int k = 0; k < 8; ++k) decoded.push_back(value_pin(g, 1));
    add_comp(g, comp("com_decoder_3", 3, {nibble, less_u}, decoded));
    Pin word = op(g, "com_maker_word_4", 16, {nibble, nibble, a, b});
    Pin low = value_pin(g, 8), high = value_pin(g, 8);
    add_comp(g, comp("com_splitter_word_2", 8, {word}, {low, high}));
    Pin joined = op(g, "com_concatenator_2", 16, {low, high});
    Comp constant = comp("com_constant", 8, {}, {value_pin(g, 8)});
    // Larger than the 8-bit word on purpose of the mask in the rule: 300 & 255 leaves 44.
    constant.settings = {300};
    Pin constant_out = constant.outputs[0];
    add_comp(g, constant);
    Comp indexer = comp("com_static_indexer", 8, {joined}, {value_pin(g, 8)});
    // Odd groups shift right and even groups shift left, so two groups are enough to exercise both
    // branches of the rule.
    indexer.settings = {uint64_t(group % 2 ? 3 : -3)};
    Pin indexed = indexer.outputs[0];
    add_comp(g, indexer);
    Pin fa_sum = value_pin(g, 1), fa_carry = value_pin(g, 1);
    add_comp(g, comp("com_full_adder", 1, {equal, less, decoded[0]}, {fa_sum, fa_carry}));
    Pin registered = add_state(g, "com_register_word", 8, {fa_sum, indexed});
    Pin counted = add_state(g, "com_counter", 8, {fa_carry, constant_out});
    Pin delayed = add_state(g, "com_delay_line_word", 8, {counted});
    Comp gate = comp("com_level_gate", 1, {decoded[1]}, {value_pin(g, 1)});
    gate.settings = {1};
    add_comp(g, gate);
    // One store and one load port for each byte order. The store is emitted first, so the load in
    // the same cycle already sees the new data.
    for (int ram = 0; ram < 2; ++ram) {
        Comp store = comp("com_store_port", 16, {equal, a, joined}, {});
        store.ram = ram;
        add_comp(g, store);
        Comp load = comp("com_load_port", 16, {less, b}, {value_pin(g, 16)});
        load.ram = ram;
        // The data of a load port lives in the RAM buffer, so only the replay slot for the cached
        // output is allocated.
        load.memory = {false, NO_ALLOC, allocate(g, 8, false), 16};
        add_comp(g, load);
    }
    // Each group adds two drivers to the shared bus. Within a group they cannot both be on, since
    // a cannot be equal to b and less than b at once.
    add_comp(g, comp("com_switch_word", 8, {equal, registered}, {bus}));
    add_comp(g, comp("com_switch_word", 8, {less, delayed}, {bus}));
}

void build_circuit(Gen& g, int groups) {
    // Occupies index 0 so that real components start at 1, because the bus code takes a component
    // id of 0 to mean no driver. It is pushed directly and not through add_comp, which keeps it
    // out of the order.
    g.comps.push_back(comp("com_none", 0, {}, {}));
    Pin a = value_pin(g, 8), b = value_pin(g, 8);
    Comp in_a = comp("com_level_input_word", 8, {}, {a});
    in_a.label = "a";
    in_a.input_start = 0;
    add_comp(g, in_a);
    Comp in_b = comp("com_level_input_word", 8, {}, {b});
    in_b.label = "b";
    in_b.input_start = 1;
    add_comp(g, in_b);
    Pin bus = value_pin(g, 8, true);
    // The groups must come before the output that reads the bus, otherwise that output would be
    // emitted before the last driver.
    for (int k = 0; k < groups; ++k) add_group(g, a, b, bus, k);
    Pin total = value_pin(g, 8);
    add_comp(g, comp("com_add", 8, {a, b, unconnected(8)}, {total, unconnected(1)}));
    Comp out = comp("com_level_output_word", 8, {total}, {});
    out.label = "sum";
    add_comp(g, out);
    Pin equal = op(g, "com_equal", 8, {a, b}, 1);
    Pin less = op(g, "com_less_u", 8, {a, b}, 1);
    Comp pins = comp("com_level_output_2_pin", 2, {equal, less}, {});
    pins.label = "flags";
    add_comp(g, pins);
    Comp bus_out = comp("com_level_output_word", 8, {bus}, {});
    bus_out.label = "bus";
    add_comp(g, bus_out);
    Comp button = comp("com_push_button", 1, {}, {value_pin(g, 1)});
    button.settings = {12};
    add_comp(g, button);
    add_comp(g, comp("com_time", 64, {}, {value_pin(g, 64)}));
    Comp keys = comp("com_keyboard", 8, {equal}, {value_pin(g, 1), value_pin(g, 1), value_pin(g, 8)});
    keys.settings = {0};
    keys.memory = {false, NO_ALLOC, allocate(g, 8, false), 32};
    add_comp(g, keys);
    Comp screen = comp("com_screen", 64, {less, a, b}, {});
    screen.memory = {false, allocate(g, 64, false), NO_ALLOC, 64};
    add_comp(g, screen);
    Comp halt = comp("com_halt", 1, {equal}, {});
    // The emitted text contains a single backslash, so the compiler under test also meets one
    // inside a backquoted string.
    halt.label = "a equals b \\ stop";
    add_comp(g, halt);
    // Counts the drivers of each bus once the circuit is complete. A driver added after this would
    // make the conflict check come out too early. Two groups give a count of 4.
    for (int i : g.order)
        for (const Pin& out : g.comps[size_t(i)].outputs)
            if (out.bus) ++g.bus[out.index.index].uses_left;
}

// ---- the frame ----

const char* const COMPONENT_TYPES[] = {"com_off", "com_on", "com_not_bit", "com_and_bit", "com_add", "com_ram"};

// Writes the addresses of the shared areas as decimal pointer constants, so the text is tied to
// the areas given in the spec.
void header(Gen& g) {
    const SharedAreas& a = g.spec.areas;
    g.text += "\n\n";
    g.text += "var commands                          = Ptr " + udec(a.commands) + "\n";
    g.text += "var settings                          = Ptr " + udec(a.settings) + "\n";
    g.text += "var input_replay                      = [U64] " + udec(a.input_replay) + "\n";
    g.text += "var output_history_pins               = Ptr " + udec(a.output_history) + "\n";
    g.text += "var error_buffer                      = Ptr " + udec(a.error_buffer) + "\n";
    g.text += "var ui_buffer                         = Ptr " + udec(a.ui_buffer) + "\n";
    g.text += "var ctl_input_replay_reset            = [U64] " + udec(a.input_replay_reset) + "\n";
    g.text += "\n";
    g.text += "const #SIMULATION_STATE               = Ptr " + udec(a.state) + "\n";
    g.text += "const #SIMULATION_KEYBOARD_CHARACTER  = Ptr " + udec(a.keyboard_character) + "\n";
    g.text += "const #SIMULATION_KEYBOARD_COORDINATE = Ptr " + udec(a.keyboard_coordinate) + "\n";
    g.text += "const #SIMULATION_PUSH_BUTTON         = Ptr " + udec(a.push_button) + "\n";
    g.text += "\n";
    g.text += "type SimCommand Enum[run, refresh, mode_reset, quit_simulation]\n";
    g.text += "type CommandIndex Enum[ctl_command, ctl_command_id, ctl_cycle_speed_ms, ctl_exit, ctl_level_manual_input, "
              "ctl_level_manual_input_id, ctl_test]\n";
    // The order of the names is the layout of the settings area, since get_setting and set_setting
    // turn a name into its position times 8. sim_cycle is at offset 0 and sim_running, the
    // fifteenth, at 112. Inserting a name in the middle moves all that follow.
    g.text += "type StateIndex Enum[sim_cycle, sim_target_cycle, sim_test_result, sim_last_command_id, sim_error_component, "
              "sim_short_circuit_component_id_1, sim_short_circuit_component_id_2, sim_short_circuit_pin_1, "
              "sim_short_circuit_pin_2, sim_short_circuit_top_level_permanent_id_1, "
              "sim_short_circuit_top_level_permanent_id_2, sim_short_circuit_value_1, sim_short_circuit_value_2, "
              "sim_short_circuit_any_top_level_wire_id, sim_running]\n";
    g.text += "\n";
    g.text += "def get_command(idx: CommandIndex) U64 {\n    return load(<U64>, .commands + (Int idx) * 8)\n}\n\n";
    g.text += "def get_setting(idx: StateIndex) U64 {\n    return load(<U64>, .settings + (Int idx) * 8)\n}\n\n";
    g.text += "def set_setting(idx: StateIndex, value: U64) {\n    store(.settings + (Int idx) * 8, value)\n}\n\n";
}

void memory_constants(Gen& g) {
    for (const RamBuffer* ram : {&g.spec.little_ram, &g.spec.big_ram}) {
        // What follows the slashes is a comment in the generated program too, so it has no effect
        // there beyond being text to skip.
        std::string p = udec(ram->permanent_id), comment_a = " // \"\"\" & $(c_alloc(" + udec(ram->size) +
                                                                ") + 2048) & \"\\n\" & \"\"\"";
        g.text += "const #DATA_" + p + "       = Ptr " + udec(ram->data) + comment_a + "\n";
        g.text += "const #RESET_DATA_" + p + " = Ptr " + udec(ram->reset_data) + comment_a + "\n";
        g.text += "const #SETTINGS_" + p + "   = Ptr " + udec(ram->settings) + " // \"\"\" & $c_alloc(4096) & \"\\n\" & \"\"\"\n";
    }
}

void queries_and_setters(Gen& g) {
    g.text += "type TestResult Enum[pass, win, fail]\n\n";
    // Text is stored as its length followed by the characters from offset + 8. The title goes to
    // offset 100, so its characters start at 108 and 92 of them fit before the instruction fields
    // at 200.
    g.text += "\ndef set_text(text: String, offset: Int) {\n    let length = text.len()\n    store(.ui_buffer + offset, length)\n"
              "    var i = 0\n    while i < length {\n        store(.ui_buffer + offset + 8 + i, U8 text[i])\n        i += 1\n    }\n}\n\n";
    g.text += "type ComponentType Enum[";
    std::string counts;
    // The enum and the list of counts are built in one loop, so a type and its count share a
    // position. Only com_add, at position 4, has a count other than 0.
    for (size_t k = 0; k < std::size(COMPONENT_TYPES); ++k) {
        g.text += (k ? ", " : "") + std::string(COMPONENT_TYPES[k]);
        counts += (k ? ", " : "") + std::string(k == 4 ? "3" : "0");
    }
    g.text += "]\n\n";
    g.text += "def get_cycle() Int { return .cycle }\n";
    g.text += "def get_test() Int { return Int get_command(ctl_test) }\n";
    g.text += "def get_gate_score() Int { return 12}\n";
    g.text += "def get_delay_score() Int { return 34 }\n";
    g.text += "def get_component_count() Int { return 3 }\n";
    g.text += "def get_component_count(component_type: ComponentType) Int {\n    const #COUNTS = [" + counts +
              "]\n    return #COUNTS[Int component_type]\n}\n\n";
    g.text += "def ui_set_position(id: String, x: Int, y: Int) {\n    switch id\n";
    // Packs both coordinates into one word. The mask keeps a negative y from spilling into x: 3
    // and 5 give 196613.
    g.text += "        case \"title\" { store(.ui_buffer + 16, U64 (x << 16 | (y & 0xffff))) }\n}\n\n";
    g.text += "def ui_set_hidden(id: String, value: Bool) {\n    switch id\n";
    g.text += "        case \"table[0][1]\" { store(.ui_buffer + 24, U64 value) }\n";
    g.text += "        case \"title\" { store(.ui_buffer + 32, U64 value) }\n        case \"title\" { store(.ui_buffer + 40, U64 value) }\n}\n\n";
    g.text += "def ui_set_color(id: String, value: Int) {\n    switch id\n}\n\n";
    g.text += "def ui_set_text(id: String, text: String) {\n    switch id\n        case \"title\" { set_text(text, 100) }\n}\n\n";
    g.text += "def ui_set_instruction(index: Int, code: Int, pointer: Int) {\n    switch index\n        case 0 {\n"
              "            store(.ui_buffer + 200, code)\n            store(.ui_buffer + 208, pointer)\n        }\n}\n";
}

void level_access(Gen& g) {
    // The writing side of the event buffer that the keyboard rule reads. The key state goes to bit
    // 0 and the key to the high byte. The event is stored before the write index moves, so a
    // reader that sees the new index also finds the event.
    g.text += "def add_keyboard_value(key_down: Bool, key: U8) {\n";
    g.text += "    let value = U16 key_down | (U16 key) << 8\n";
    g.text += "    var index = load(<U16>, #SIMULATION_KEYBOARD_CHARACTER + 4098)\n";
    g.text += "    store(#SIMULATION_KEYBOARD_CHARACTER + index, value)\n";
    g.text += "    store(#SIMULATION_KEYBOARD_CHARACTER + 4098, (index + 8) % 4096)\n\n}\n";
    g.text += "def get_last_time() Int { return Int .time_component_last }\n";
    g.text += "def get_screen_connection(screen_name: String) String {\n    if screen_name == \"screen\" { return \"ram\" }\n}\n";
    g.text += "def get_memory(label: String) Int { \n    if label == \"\" { return 0 }\n}\n";
    // One global for each load port, numbered by its component index. memory_port assigns to
    // exactly these names.
    for (size_t i = 0; i < g.comps.size(); ++i)
        if (g.comps[i].kind == "com_load_port") g.text += "var load_port_" + std::to_string(i) + " = 0\n";
    g.text += "def get_load_port_input(label: String) Int { \n}\n";
    g.text += "def get_screen_settings(label: String, index: Int) Int { \n}\n";
    g.text += "def get_output(user_label: String, index: Int) Int { \n";
    g.text += "    if user_label == \"sum\" && index == 0 { return Int (U64 load(<U8>, #SIMULATION_STATE + 256)) }\n}\n";
    std::string little = udec(g.spec.little_ram.permanent_id), big = udec(g.spec.big_ram.permanent_id);
    std::string big_size = udec(g.spec.big_ram.size);
    g.text += "def get_ram_value(label: String, address: Int, size: @Size) @Size {\n";
    g.text += "    if label == 'little' { return load(type_of(size), #DATA_" + little + " + address) } \n";
    // The big-endian read, balanced as the generator writes it.
    g.text += "    if label == 'big' { return load(type_of(size), #DATA_" + big + " + (" + big_size +
              " - ((size(size) + 7) / 8)) - address) } \n}\n";
    g.text += "def set_ram_value(label: String, offset: Int, value: @Type) {\n";
    g.text += "    if label == 'little' { store(#DATA_" + little + " + offset, value) }\n";
    g.text += "    if label == 'big' { store(#DATA_" + big + " + " + big_size + " - offset - (size(value) + 7) / 8, value) }\n}\n";
}

void reset_and_types(Gen& g) {
    g.text += "\nconst #CYCLE_PAST_FAIL = " + std::to_string(g.spec.cycle_past_fail);
    // The enum order pass, win, fail gives the results a rank, so the larger of two is the one to
    // keep, and a pass never replaces a fail.
    g.text += "\ndef max(a: TestResult, b: TestResult) TestResult {\n    return TestResult max(U64 a, U64 b)\n}\n\n";
    // The buffer starts with a 2-byte length followed by the characters. The empty string passed
    // by reset_sim therefore clears the message by setting the length to 0.
    g.text += "def set_error(input: String) {\n\n    let len = input.len()\n\n    store(.error_buffer, U16 len)\n\n    var i = 0\n"
              "    while i < len {\n        store(.error_buffer + i + 2, U8 input[i])\n        i += 1\n    }\n}\n\n";
    // A cycle of -1 means that none has run. The loop works with .cycle + 1, so the first inputs
    // are asked for cycle 0.
    g.text += "\nvar cycle = -1\nvar last_command_id = U64 0\nvar last_level_manual_input = U64 0\nvar time_component_last = U64 0\n\n";
    g.text += "def reset_sim() {\n\n    .time_component_last = U64 0\n\n    set_error(\"\")\n\n";
    g.text += "    .global_seed = Seed (get_command(ctl_test) + 1) // 0 can't be seed\n\n";
    g.text += "    .last_level_manual_input = 0\n    set_setting(sim_cycle, U64 -1)\n";
    g.text += "    set_setting(sim_short_circuit_component_id_1, U64 0)\n    set_setting(sim_short_circuit_component_id_2, U64 0)\n";
    g.text += "    set_setting(sim_test_result, U64 pass)\n    .cycle = -1\n\n  \n";
    g.text += "    memory_clear(#SIMULATION_KEYBOARD_CHARACTER, 8192)\n    memory_clear(#SIMULATION_KEYBOARD_COORDINATE, 8192)\n";
    // Uses the final value of next_slot, so every allocation must have been made by now. One
    // allocated later would not be cleared on reset.
    g.text += "    memory_clear(#SIMULATION_STATE, " + std::to_string(g.next_slot + 1) + ")\n";
    for (const RamBuffer* ram : {&g.spec.little_ram, &g.spec.big_ram}) {
        // The 4096 extra bytes are a margin of 2048 on either side of the data. They take in the
        // words that store ports write just beyond the edges.
        std::string p = udec(ram->permanent_id), n = udec(ram->size + 4096);
        g.text += "    memory_clear(#DATA_" + p + " - 2048, " + n + ")\n";
        g.text += "    memory_copy(#RESET_DATA_" + p + " - 2048, #DATA_" + p + " - 2048, " + n + ")\n";
    }
    // The field names repeat the labels given in build_circuit, and the widths repeat those of the
    // components. A level pin added there needs its field here, or the circuit code refers to a
    // field that does not exist.
    g.text += "\n\n}\n\ntype Input {\n    a: U8,\n    b: U8,\n}\n\ntype Output {\n    sum: U8,\n    sum_is_z: Bool,\n    flags: U2,\n"
              "    flags_is_z: Bool,\n    bus: U8,\n    bus_is_z: Bool,\n}\n\nvar level_input = Input {}\nvar level_output = Output {}\n\n";
}

// The settings of a RAM start with a 16-bit count followed by that many 16-bit entries. With a
// count of 3 the scan runs from byte 2 up to byte 8. When an entry equals input a, the run halts.
void breakpoint_scan(Gen& g) {
    std::string p = udec(g.spec.little_ram.permanent_id), j = "9999";
    add_line(g, "var logic_idx_" + j + " = Int (U32 .level_input.a) & 0xffff");
    add_line(g, "var count_" + j + " = load(<U16>, #SETTINGS_" + p + ")");
    add_line(g, "var start_" + j + " = #SETTINGS_" + p + " + 2");
    add_line(g, "var finish_" + j + " = start_" + j + " + Int (count_" + j + " * 2)");
    add_line(g, "while Int start_" + j + " < Int finish_" + j + " {");
    add_line(g, "    if Int load(<U16>, start_" + j + ") == logic_idx_" + j + " {");
    add_line(g, "        halt()");
    add_line(g, "        break");
    add_line(g, "    }");
    add_line(g, "    start_" + j + " += 2");
    add_line(g, "}");
}

void run_modes(Gen& g) {
    g.text += "def mode_refresh() {\n\n    ";
    g.indent = 4;
    // Must stay ahead of the run pass, because the bus bookkeeping expects the refresh code to
    // open each bus first.
    add_circuit_code(g, true);
    g.text += "\n}\n\ndef mode_run(target_cycle: Int) {\n\n";
    // A run is refused after a win, after a fail once the cycle limit is reached, and after a
    // recorded short circuit. Only the reset clears these conditions.
    g.text += "    if get_setting(sim_test_result) == U64 win { return }\n";
    g.text += "    if (get_setting(sim_test_result) == U64 fail && .cycle + 1 >= #CYCLE_PAST_FAIL) { return }\n";
    g.text += "    if get_setting(sim_short_circuit_component_id_1) != 0 { return }\n\n    var halt_run = false\n\n";
    g.text += "    var original_start_time = Time 0\n    var orig_start_cycle = U64 .cycle\n    var last_time = original_start_time\n\n";
    g.text += "    var burst_cycles = 1\n\n    var nanos_per_cycle = U64 0\n\n    var i = 0\n    var last_target_speed = U64 0\n"
              "    var speed = U64 1\n\n";
    // The run ends when a new command id appears, when something halts it or when the target is
    // reached. The id is checked between bursts, so the length of a burst limits how quickly a
    // command is noticed.
    g.text += "    while get_command(ctl_command_id) == .last_command_id && !halt_run && target_cycle > .cycle {\n        i += 1\n\n";
    g.text += "        let target_speed = max(1, get_command(ctl_cycle_speed_ms))\n\n        if target_speed != last_target_speed {\n\n";
    // A change of speed restarts the reference time and cycle. Otherwise the time already spent
    // would be converted at the new speed and the target would jump.
    g.text += "            original_start_time = get_time()\n            orig_start_cycle = U64 .cycle\n"
              "            last_time = original_start_time\n\n";
    g.text += "            speed = min(U64 get_command(ctl_cycle_speed_ms), 10000000000000) // Cap at 10 ghz to avoid overflow\n"
              "            last_target_speed = target_speed\n\n        }\n\n";
    g.text += "        let cycles_at_start = .cycle\n        let burst_target = .cycle + burst_cycles\n\n"
              "        var burst_target_cycle = min(target_cycle, burst_target)\n\n";
    // Sets the end of the burst to the current cycle and raises halt_run, which stops the inner
    // and the outer loop. The statements after the call still run, so the current cycle is
    // completed and counted.
    g.text += "        def halt() {\n\n            .burst_target_cycle = .cycle\n            .halt_run = true\n\n        }\n\n";
    g.text += "        def handle_test_result(result: TestResult) {\n\n            if result != pass {\n\n                var res = result\n\n"
              "                halt() // Halt regardless of wether we are above '#CYCLE_PAST_FAIL'\n\n"
              "                set_setting(sim_test_result, max(get_setting(sim_test_result), U64 res))\n\n            }\n\n        }\n\n";
    g.text += "        while .cycle < burst_target_cycle {\n\n";
    g.text += "            if in_scope(get_input) {\n                .level_input = get_input(.cycle + 1)\n            }\n            \n\n";
    g.indent = 12;
    std::vector<std::string> names = add_circuit_code(g, false);
    breakpoint_scan(g);
    g.text += "\n    ";
    // Each output takes 9 bytes in the history, one for the z flag and eight for the value, and
    // each cycle takes one record for all outputs. With 3 outputs, the third one in cycle 1 starts
    // at 1 * 3 * 9 + 18 = 45, with its value at 46.
    if (g.spec.cycle_past_fail > 0)
        for (size_t i = 0; i < names.size(); ++i) {
            std::string n = std::to_string(i), count = std::to_string(names.size());
            g.text += "\n            let index_" + n + " = (.cycle + 1) * " + count + " * 9 + " + std::to_string(i * 9) + "\n\n";
            g.text += "            store(Ptr .output_history_pins + index_" + n + ", U1 .level_output." + names[i] + "_is_z)\n\n";
            g.text += "            store(Ptr .output_history_pins + index_" + n + " + 1, U64 .level_output." + names[i] + ")";
        }
    g.text += "\n\n\n\n            if in_scope(check_output) {\n                let result = check_output(.cycle + 1, .level_input, .level_output)\n"
              "                handle_test_result(result)\n            }\n\n            ";
    if (g.spec.cycle_past_fail != 0)
        g.text += "\n            if .cycle + 1 >= #CYCLE_PAST_FAIL {\n                halt()\n                .cycle = #CYCLE_PAST_FAIL - 2\n"
                  "            }\n          ";
    g.text += "\n            .cycle += 1 // Do this late as it signals to the front end that it can update\n\n        }\n\n";
    g.text += "        set_setting(sim_cycle, U64 .cycle)\n\n        let time_now = get_time()\n\n"
              "        let time_diff = U64 (time_now - last_time)\n\n        nanos_per_cycle = time_diff / U64 burst_cycles\n\n";
    // Adjusts the burst by one cycle per turn. It shrinks when a burst took more than 33 ms, but
    // never below 1, and grows otherwise.
    g.text += "        if time_now - last_time > 33.ms() {\n\n            // Burst took too long\n"
              "            burst_cycles = max(1, burst_cycles - 1)\n\n        } else {\n\n            // Burst was too fast\n"
              "            burst_cycles = burst_cycles + 1\n\n        }\n\n";
    g.text += "        #if in_scope(on_ui_update){\n\n            on_ui_update(.level_input, .level_output)\n\n        }\n\n";
    g.text += "        last_time = time_now\n\n\n        def get_target_cycle(time_now: Time) U64 {\n"
              "            let time_diff = U64 (time_now - .original_start_time)\n"
              "            return .orig_start_cycle + ((time_diff / 1000000) * .speed) / 1000000 // Double divide to prevent overflow\n"
              "        }\n\n        var run_target_cycle = get_target_cycle(time_now)\n\n        // Sleep any ahead of time away\n";
    // While the run is ahead of its target it sleeps and refreshes, and a new command ends the
    // wait. The cycle is lowered for the refresh and raised again straight after, and the two must
    // stay paired or the count would drift.
    g.text += "        while .cycle > Int run_target_cycle && get_command(ctl_command_id) == .last_command_id {\n\n"
              "            sleep(1.ms())\n            .cycle -= 1\n            mode_refresh()\n            .cycle += 1\n\n"
              "            run_target_cycle = get_target_cycle(get_time())\n\n        }\n\n    }\n\n}\n\n";
}

// Writes the outer loop that serves commands from the host. Leaving the inner loop starts the
// outer one again, which resets the simulation and runs the level source anew, while the labelled
// break ends the program.
void command_loop(Gen& g) {
    g.text += "var manual_input_seen = false\n\nrun_sim: while true {\n\n    reset_sim()\n\n    ";
    std::string script;
    for (char ch : g.spec.level_source) {
        script.push_back(ch);
        // Indents the level source by four spaces to match the block it is pasted into. The text
        // still parses as before only if no string in it spans several lines.
        if (ch == '\n') script += "    ";
    }
    g.text += script;
    g.text += "\n    while true {\n\n        mode_refresh()\n\n        #if in_scope(on_ui_update){\n\n"
              "            on_ui_update(.level_input, .level_output)\n\n        }\n\n";
    g.text += "        while get_command(ctl_command_id) == last_command_id {\n\n            #if in_scope(on_manual_input){\n\n"
              "                if last_level_manual_input != get_command(ctl_level_manual_input_id) {\n\n"
              "                    last_level_manual_input = get_command(ctl_level_manual_input_id)\n"
              "                    on_manual_input(Int get_command(ctl_level_manual_input))\n"
              "                    manual_input_seen = true\n\n                }\n\n            }\n\n"
              "            sleep(1.ms())\n\n        }\n\n";
    // A manual input takes effect with the next command: the loop is left before that command is
    // read, so the simulation is reset first. The command id is still unseen then and is handled
    // after the restart.
    g.text += "        if manual_input_seen {\n\n            manual_input_seen = false\n            break\n\n        }\n\n";
    g.text += "        last_command_id = get_command(ctl_command_id) // Read this before the command in case of race condition\n"
              "        set_setting(sim_last_command_id, last_command_id)\n        var command = SimCommand get_command(ctl_command)\n\n";
    g.text += "        switch command\n\n            case run {\n\n                var target_cycle = Int get_setting(sim_target_cycle)\n\n"
              "                set_setting(sim_running, U64 1)\n                mode_run(target_cycle)\n"
              "                set_setting(sim_running, U64 0)\n\n            }\n\n            case refresh {}\n\n";
    g.text += "            case mode_reset {\n\n                var i = 0\n                while i < 1024 {\n"
              "                    input_replay[i] = ctl_input_replay_reset[i]\n                    i += 1\n                }\n\n"
              "                break\n\n            }\n\n";
    g.text += "            case quit_simulation {\n\n                break run_sim // We need to break out instead of thread_exit() to "
              "make sure everything is cleaned up\n\n            }\n\n    }\n\n}\n";
}

}  // namespace

std::string generate_program_text(const ProgramSpec& spec) {
    Gen g{spec};
    g.text.reserve(16384);
    // Comes before any text, because later steps need the finished circuit: level_access lists the
    // load ports and reset_and_types the size of the state area.
    build_circuit(g, spec.groups);
    g.text += "\n";
    header(g);
    memory_constants(g);
    queries_and_setters(g);
    level_access(g);
    reset_and_types(g);
    run_modes(g);
    command_loop(g);
    // The move is written out because g.text is a member and not a local variable, so a plain
    // return would copy the whole text.
    return std::move(g.text);
}

}  // namespace simlang_bench
