/*
 * Writes the statements that put output values and memory words where later statements find them.
 * context.refresh_pass selects between two forms: the run pass keeps outputs in local variables,
 * while the refresh pass writes them to the state area and checks buses for disagreeing drivers.
 * load_and_output turns a component's memory into a value text and normally hands it to
 * store_output, which declares a bus before its first driver and then dispatches to the pass. The
 * context carries what must be remembered between calls, namely which values are declared and
 * which buses have been started, so the order of calls decides the text.
 */
#include "model/simulation/program/program_stores.hpp"

#include "model/core/errors.hpp"
#include "model/core/prototype_list.hpp"
#include "model/simulation/program/program_emitters.hpp"

namespace korvella {

namespace {

int64_t output_width(const Component& component, int64_t output_position) {
    // The pin itself is not needed; the call is there for its check of the position. Functions
    // here go through it before indexing component.outputs directly.
    get_pin(component.outputs, output_position, "output");
    return get_output_word_size(component.kind, uint16_t(output_position), component.word_size).amount;
}

int64_t slot(const Allocation& allocation, int64_t offset = 0) { return get_state_index(allocation, offset); }
// The flag beside a value that tells whether anything drives it: declare_bus clears it and an
// active driver sets it to 1.
int64_t z_slot(const Allocation& allocation) { return get_z_state_index(allocation); }

// The number in the names of a value's variables ("vid12"), checked as get_id checks it.
int64_t id_number(const Allocation& allocation) {
    KV_CHECK(allocation.index != 0, "slot 0 names no value");
    return allocation.index;
}

BusValueInfo& bus_info(CodeGenContext& context, const Allocation& allocation) {
    // A lookup that does not insert, so a bus nobody registered raises an error instead of
    // silently getting a fresh entry.
    auto found = context.bus_infos.find(allocation);
    if (found == context.bus_infos.end()) throw KeyError("key not found: " + get_id(allocation));
    return found->second;
}

constexpr std::string_view SLOT = "#SIMULATION_STATE + ";

// The pieces one store is made of.
struct StoreParts {
    int64_t id = 0;            // number in the value's variable names
    int64_t output_width = 0;  // "U8 ": the output pin's width
    int64_t value_width = 0;   // the value's own width
    // The text of the drive condition, merely viewed: the caller's string has to outlive the
    // parts, which store_output keeps only for one call.
    std::string_view drive{};
    // This and the next two fields identify the driver in the short-circuit settings.
    int64_t component_id = 0;
    int64_t pin = 0;
    int64_t top_id = 0;
};

StoreParts store_parts(const Component& component, int64_t component_id, int64_t output_position,
                       std::string_view drive) {
    const ValueStructure& value = component.outputs[size_t(output_position)];
    return {id_number(value.index),
            output_width(component, output_position),
            value.word_size.amount,
            drive.empty() ? std::string_view("1") : drive,
            component_id,
            output_position,
            component.top_level_permanent_id.value};
}

// The variables of a bus, once per generation, before its first driver.
void declare_bus(const ValueStructure& value, const StoreParts& t, CodeGenContext& context) {
    // Clearing comes before any driver, so a bus on which nothing is active reads as 0 and as not
    // driven, whatever the previous pass left there.
    if (context.refresh_pass) {
        add_line_of(context, "store(", SLOT, slot(value.index), ", U", t.output_width, "  0)");
        add_line_of(context, "store(", SLOT, z_slot(value.index), ", U1 0)");
        add_line_of(context, "store(", SLOT, z_slot(value.replay_index), ", U1 0)");
    }
    context.declared_values.insert(value.index);
    // vid collects the drivers by OR and starts at 0; and_field collects them by AND and starts
    // with all bits set, which is why it is taken from ~vid before vid changes. Drivers 3 and 6
    // give 7 and 2; with equal drivers the two come out equal.
    add_line_of(context, "var vid", t.id, " = U", t.value_width, "  0");
    add_line_of(context, "var and_field_id", t.id, " = ~vid", t.id);
    if (context.refresh_pass) {
        // Only the refresh pass reports conflicts, so only it remembers the last driver. A
        // component id of 0 means that no driver has been active yet.
        add_line_of(context, "var component_id_id", t.id, " = 0");
        add_line_of(context, "var component_top_id_id", t.id, " = 0");
        add_line_of(context, "var pin_index_id", t.id, " = 0");
    }
}

void store_run_pass(const ValueStructure& value, std::string_view text, const StoreParts& t, CodeGenContext& context) {
    // Has to be read before the insertion below, since the end of the function uses it to tell a
    // first store from a repeated one. For value 12 of width 8, the first store writes "var vid12
    // = U8 ..." and a later one just "vid12 = U8 ...".
    const bool was_declared = context.declared_values.contains(value.index);
    if (!was_declared) {
        context.declared_values.insert(value.index);
        if (value.kind == wck_bus) {
            add_line_of(context, "var vid", t.id, " = U", t.value_width, " 0");
            add_line_of(context, "var and_field_id", t.id, " = ~vid", t.id);
        } else {
            add_line_of(context, "var vid", t.id, " = U", t.output_width, " ", text);
        }
    }
    if (value.kind == wck_bus) {
        add_line_of(context, "if ", t.drive, " != 0 {");
        // The text is taken at the pin's width first and then at the bus's: an 8-bit pin on a
        // 16-bit bus contributes U16 (U8 (text)). An inactive driver skips both lines and leaves
        // the bus as it was.
        add_line_of(context, "    vid", t.id, " |= U", t.value_width, "  (U", t.output_width, " (", text, "))");
        add_line_of(context, "    and_field_id", t.id, " &= U", t.value_width, "  (U", t.output_width, " (", text,
                    "))");
        add_line_of(context, "}");
    } else if (was_declared) {
        add_line_of(context, "vid", t.id, " = U", t.output_width, " ", text);
    }
}

// Merges one driver into its bus and records a disagreement with the drivers before it.
void store_refresh_bus(const ValueStructure& value, std::string_view text, const StoreParts& t,
                       CodeGenContext& context) {
    add_line_of(context, "if ", t.drive, " != 0 {");
    add_line_of(context, "    let value = U", t.value_width, " (U", t.output_width, " (", text, "))");
    // Must come before the merge, while vid still holds only the earlier drivers. If component 5
    // drove 3 and component 9 now drives 6, the settings receive ids 5 and 9 and values 3 and 6,
    // and only then does vid become 7. Drivers that agree are not reported.
    add_line_of(context, "    if component_id_id", t.id, " != 0 && vid", t.id, " != value {");
    add_line_of(context, "        set_setting(sim_short_circuit_component_id_1, U64 component_id_id", t.id, ")");
    add_line_of(context, "        set_setting(sim_short_circuit_component_id_2, U64 ", t.component_id, ")");
    add_line_of(context, "        set_setting(sim_short_circuit_pin_1, U64 pin_index_id", t.id, ")");
    add_line_of(context, "        set_setting(sim_short_circuit_pin_2, U64 ", t.pin, ")");
    add_line_of(context, "        set_setting(sim_short_circuit_top_level_permanent_id_1, U64 component_top_id_id",
                t.id, ")");
    add_line_of(context, "        set_setting(sim_short_circuit_top_level_permanent_id_2, U64 ", t.top_id, ")");
    add_line_of(context, "        set_setting(sim_short_circuit_any_top_level_wire_id, U64 ",
                value.any_top_level_wire_id, ")");
    add_line_of(context, "        set_setting(sim_short_circuit_value_1, U64 vid", t.id, ")");
    add_line_of(context, "        set_setting(sim_short_circuit_value_2, U64 value)");
    add_line_of(context, "    }");
    add_line_of(context, "    vid", t.id, " |= value");
    add_line_of(context, "    and_field_id", t.id, " &= value");
    add_line_of(context, "    store(", SLOT, slot(value.index), ", value)");
    if (value.replay_index != value.index)
        add_line_of(context, "    store(", SLOT, slot(value.replay_index), ", value)");
    // Set last and only by an active driver, so that the next one is compared with, and reported
    // against, the latest driver that really took part.
    add_line_of(context, "    component_id_id", t.id, " = ", t.component_id);
    add_line_of(context, "    component_top_id_id", t.id, " = ", t.top_id);
    add_line_of(context, "    pin_index_id", t.id, " = ", t.pin);
    add_line_of(context, "    store(", SLOT, z_slot(value.index), ", U8 1)");
    add_line_of(context, "    store(", SLOT, z_slot(value.replay_index), ", U8 1)");
    add_line_of(context, "}");
}

void store_refresh_pass(const ValueStructure& value, std::string_view text, const StoreParts& t,
                        CodeGenContext& context) {
    // Several sources are allowed only on a bus, because the plain path below has no merging and
    // its let would be declared once for each source.
    if (value.input_count > 1 && value.kind != wck_bus) {
        internal_check_failed(__FILE__, __LINE__, "value_struct.kind == wck_bus",
                              "This should always at least pretend it could be z, as that means we can ignore a "
                              "pathological corner case that there is no point in optimizing");
    }
    if (value.kind == wck_bus) {
        store_refresh_bus(value, text, t, context);
        return;
    }
    // The text is evaluated once and its result stored in both places, so the live value and the
    // replay value cannot differ. A shared slot is written once.
    add_line_of(context, "let value_id", t.id, " = ", text);
    add_line_of(context, "store(", SLOT, slot(value.index), ", U", t.output_width, " (value_id", t.id, "))");
    if (value.replay_index != value.index) {
        add_line_of(context, "store(", SLOT, slot(value.replay_index), ", U", t.output_width, " (value_id", t.id, "))");
    }
}

// The sentence is made only when the check fails: stores run thousands of times.
template <class Sentence>
void check_has_memory(const Component& component, Sentence sentence) {
    // Without memory there is no slot to write, so generation stops here rather than producing a
    // store to a wrong place.
    if (component.memory.index == NO_ALLOC) {
        internal_check_failed(__FILE__, __LINE__, "component.memory.index != NO_ALLOC", sentence());
    }
}

}  // namespace

// True when store_output would write nothing: the output feeds no value or has no width. It is
// also the position check on which store_output relies.
bool store_output_early_return(const Component& component, int64_t output_position) {
    const ValueStructure& value = get_pin(component.outputs, output_position, "output");
    return value.index == NO_ALLOC || output_width(component, output_position) < 1;
}

void store_output(const Component& component, int64_t component_id, int64_t output_position, std::string_view value,
                  std::string_view drive, CodeGenContext& context) {
    if (store_output_early_return(component, output_position)) return;
    const ValueStructure& output = component.outputs[size_t(output_position)];
    const StoreParts parts = store_parts(component, component_id, output_position, drive);
    if (output.kind == wck_bus) {
        BusValueInfo& info = bus_info(context, output.index);
        // The flag lives in the context's bus entry, so the declaration is written once, before
        // the first driver, whichever component that is. Entries carried over to another
        // generation with the flag still set would leave that bus undeclared.
        if (!info.slow_path_seen) {
            info.slow_path_seen = true;
            declare_bus(output, parts, context);
        }
    }
    // The drive condition has an effect only on buses; for any other kind both passes store the
    // value unconditionally.
    if (context.refresh_pass) {
        store_refresh_pass(output, value, parts, context);
    } else {
        store_run_pass(output, value, parts, context);
    }
}

// Gives a condition that is true when the value is not driven. No allocation means nothing can
// drive it, a value with a z variable is undriven when that variable is false, and any other value
// counts as driven.
std::string get_output_z_value(const Allocation& allocation, const CodeGenContext& context) {
    if (allocation == NO_ALLOC) return "true";
    if (context.declared_z_values.contains(allocation)) return "!z" + get_id(allocation);
    return "false";
}

std::string get_output_z_value(const Component& component, int64_t input_position, const CodeGenContext& context) {
    const Allocation& allocation = get_pin(component.inputs, input_position, "input").index;
    // The z test has to come first: a bus is also listed in declared_values, and the next line
    // would call it driven regardless of its z variable. An input found in neither set has had no
    // driver written so far and counts as undriven.
    if (context.declared_z_values.contains(allocation)) return get_output_z_value(allocation, context);
    if (context.declared_values.contains(allocation)) return "false";
    return "true";
}

// Two places are involved: memory.index holds the stored word and memory.replay_index the output
// cache. The run pass copies the word to the cache, and the refresh pass shows the cache. If a
// register holding 5 is output and then store_word puts 9 in it, a refresh with separate slots
// still shows 5, the value that cycle really put out.
void load_and_output(const Component& component, int64_t component_id, int64_t output_position, std::string_view drive,
                     int64_t byte_offset, CodeGenContext& context) {
    const int64_t width = output_width(component, output_position);
    if (width < 1) return;
    const ValueStructure& memory = component.memory;
    const int64_t cache = slot(memory.replay_index, byte_offset);
    std::string value{};
    const Allocation& output = component.outputs[size_t(output_position)].index;
    const CachedOutput* stamped = stamped_output(context, output);
    if (context.refresh_pass && stamped != nullptr) {
        // The cache holds the last cycle's word only where that cycle stored; the refresh leaves it so for whoever
        // reads the cache from outside.
        value += "shown_";
        append_decimal(value, component_id);
        // A stamp equal to the current cycle marks the cache as fresh. With stamp_cycle at 42, a
        // stamp of 42 takes the cached word, while 41 takes the word from memory, which has not
        // been stored over in this cycle.
        add_line_of(context, "let ", value, " = (load(<U64>, ", SLOT, stamped->stamp, ") == .stamp_cycle ? load(<U",
                    width, ">, ", SLOT, cache, ") : load(<U", width, ">, ", SLOT, slot(memory.index), "))");
        add_line_of(context, "store(", SLOT, cache, ", ", value, ") // Output cache");
    } else if (context.refresh_pass) {
        value += "load(<U";
        append_decimal(value, width);
        value += ">, ";
        value += SLOT;
        append_decimal(value, cache);
        value += ')';
    } else if (stamped != nullptr) {
        // Its readers take it from its word: no variable, no copy.
        context.declared_values.insert(output);
        return;
    } else if (cached_output(context, output) != nullptr) {
        // Its readers take it from the cache: no variable.
        add_line_of(context, "store(", SLOT, cache, ", load(<U", width, ">, ", SLOT, slot(memory.index),
                    ")) // Output cache");
        context.declared_values.insert(output);
        return;
    } else {
        // The let is named after the component, so the word is loaded once and serves both the
        // cache and the output.
        value += "value_";
        append_decimal(value, component_id);
        add_line_of(context, "let ", value, " = load(<U", width, ">, ", SLOT, slot(memory.index), ")");
        add_line_of(context, "store(", SLOT, cache, ", ", value, ") // Output cache");
    }
    store_output(component, component_id, output_position, value, drive, context);
}

void store_bit(const std::vector<Component>& components, int64_t position, int64_t output_position,
               std::string_view value, CodeGenContext& context) {
    (void)output_position;  // a bit's width needs no pin
    // A refresh only shows current values; storing here would advance the memory without a cycle
    // having run. store_word returns early for the same reason.
    if (context.refresh_pass) return;
    const Component& component = get_list_entry(components, position);
    check_has_memory(component,
                     [&] { return to_text(component.kind) + " " + (component.is_late_version ? "true" : "false"); });
    add_line_of(context, "store(", SLOT, slot(component.memory.index), ", U1 ", value, ")");
}

void store_word(const std::vector<Component>& components, int64_t position, int64_t output_position,
                std::string_view value, CodeGenContext& context) {
    if (context.refresh_pass) return;
    const Component& component = get_list_entry(components, position);
    check_has_memory(component, [] { return std::string(); });
    // The memory word takes the width of the given output pin, so the position has to be that of
    // the pin showing the memory; a pin without width stores nothing.
    const int64_t width = output_width(component, output_position);
    if (width < 1) return;
    add_line_of(context, "store(", SLOT, slot(component.memory.index), ", U", width, " (", value, "))");
}

}  // namespace korvella
