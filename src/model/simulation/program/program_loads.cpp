/*
 * Writes the expressions that read values in the program text. append_input does the main work: it
 * picks the source of a pin's value from the pass and from what the context has declared or cached
 * so far, then wraps that read in a bus guard and a width change where needed. Since it looks at
 * the declared values, run pass code must ask for an input only after the code that declares it
 * has been written. The other functions address a component's own stored state.
 */
#include "model/simulation/program/program_loads.hpp"

#include <algorithm>

#include "model/core/checked_math.hpp"
#include "model/core/errors.hpp"
#include "model/simulation/program/program_emitters.hpp"

namespace korvella {

namespace {

std::string unsigned_type(int64_t width) { return "U" + std::to_string(width); }

std::string allocation_slot(const Allocation& allocation) {
    return "#SIMULATION_STATE + " + std::to_string(get_state_index(allocation, 0));
}

}  // namespace

// The parentheses are opened from the outside in and closed in reverse, under the same conditions.
// An 8-bit value held in vid5 and asked for at 16 bits, with no guard and no cache, gives "(U16
// ((U8 vid5)))".
void append_input(std::string& text, const Component& component, int64_t input_position, Bits width, bool z_aware,
                  const CodeGenContext& context) {
    const ValueStructure& value = get_pin(component.inputs, input_position, "input");
    // A width of zero or less is read as one bit, so the text never names a type U0.
    const int64_t wanted = std::max<int64_t>(1, width.amount);
    if (value.index == NO_ALLOC) {
        text += "(U";
        append_decimal(text, wanted);
        text += " 0x0)";
        return;
    }

    // Reads no more bits than the value has or the caller wants: 8 for an 8-bit value wanted at
    // 16, 4 for the same value wanted at 4.
    const int64_t read_width = std::max<int64_t>(1, std::min(value.word_size.amount, wanted));
    KV_CHECK(value.index.index != 0, "slot 0 names no value");
    const bool refresh = context.refresh_pass;
    const int64_t state_index = refresh ? get_state_index(value.index, 0) : 0;
    const bool declared = !refresh && context.declared_values.contains(value.index);
    // Undriven in the run pass: no variable to read yet.
    if (!refresh && !declared && z_aware) {
        text += "(U";
        append_decimal(text, read_width);
        text += " 0)";
        return;
    }
    const bool z_guard = z_aware && value.kind == wck_bus;
    // No zid variable has been declared for this bus yet, so the guard would name something
    // unknown to the program; a plain zero takes its place.
    if (z_guard && !refresh && !context.declared_z_values.contains(value.index)) {
        text += 'U';
        append_decimal(text, read_width);
        text += " 0";
        return;
    }
    // From the inside out: the read, the bus guard, the cut or widening to the width asked for.
    const bool resized = wanted != value.word_size.amount;
    if (resized) {
        text += "(U";
        append_decimal(text, wanted);
        text += " (";
    }
    // The refresh pass has no zid variables and tests the flag byte kept in the state area. Both
    // branches are cast to U64 so that they have one type.
    if (z_guard && refresh) {
        text += "(load(<U8>, #SIMULATION_STATE + ";
        append_decimal(text, get_z_state_index(value.index));
        text += ") != 0 ? U64 ";
    } else if (z_guard) {
        text += "(zid";
        append_decimal(text, value.index.index);
        text += " ? ";
    }
    if (refresh) {
        text += "load(<U";
        append_decimal(text, read_width);
        text += ">, #SIMULATION_STATE + ";
        append_decimal(text, state_index);
        text += ')';
    } else if (const CachedOutput* cached = declared ? cached_output(context, value.index) : nullptr) {
        // The load uses the width the word was cached at, and the cut to the width wanted follows
        // outside it.
        const bool cut = cached->width != read_width;
        if (cut) {
            text += "(U";
            append_decimal(text, read_width);
            text += ' ';
        }
        // The stamp word holds the number of the cycle in which the register last stored. If it
        // equals stamp_cycle, the slot has been overwritten in this cycle and the earlier word
        // comes from the cache; otherwise the slot still holds it.
        if (cached->stamp >= 0 && reads_late(context, component, value.index.index)) {
            // After the late version: the word may be the next cycle's already.
            text += "(load(<U64>, #SIMULATION_STATE + ";
            append_decimal(text, cached->stamp);
            text += ") == .stamp_cycle ? load(<U";
            append_decimal(text, cached->width);
            text += ">, #SIMULATION_STATE + ";
            append_decimal(text, cached->cache);
            text += ") : ";
        }
        text += "load(<U";
        append_decimal(text, cached->width);
        text += ">, #SIMULATION_STATE + ";
        append_decimal(text, cached->slot);
        text += ')';
        // Closes the choice opened above, so this condition must stay the same as the one there.
        if (cached->stamp >= 0 && reads_late(context, component, value.index.index)) text += ')';
        if (cut) text += ')';
    } else {
        text += "(U";
        append_decimal(text, read_width);
        text += declared ? " vid" : " 0)";
        if (declared) {
            append_decimal(text, value.index.index);
            text += ')';
        }
    }
    if (z_guard) text += refresh ? " : U64 0)" : " : 0)";
    if (resized) text += "))";
}

std::string input(const Component& component, int64_t input_position, Bits width, bool z_aware,
                  const CodeGenContext& context) {
    std::string text{};
    append_input(text, component, input_position, width, z_aware, context);
    return text;
}

std::string input(const Component& component, int64_t input_position, int64_t width, bool z_aware,
                  const CodeGenContext& context) {
    return input(component, input_position, bits(width), z_aware, context);
}

std::string load_memory_word(const Component& component, Bits width) {
    KV_CHECK(component.memory.index != NO_ALLOC, "");
    const std::string load =
        "load(<" + unsigned_type(width.amount) + ">, " + allocation_slot(component.memory.index) + ")";
    if (width.amount == 64) return load;
    // The result has no parentheses around it, so a caller that builds it into a larger expression
    // must add them. A width of 12 masks with 4095.
    return load + " & " + std::to_string(get_max_size(width.amount));
}

// With a depth of 2 and 32-bit words there are 3 entries of 5 bytes, so entry 4 wraps to entry 1
// and starts at byte 5. The parentheses around the entry let a caller pass a sum.
std::string get_address(const ValueStructure& memory, const std::string& entry, int64_t byte_offset,
                        const PipelineRing& ring) {
    const int64_t entries = checked_add(ring.depth, int64_t{1});
    const int64_t entry_bytes = checked_add(to_bytes(ring.word_size).amount, int64_t{1});
    return allocation_slot(memory.index) + " + ((" + entry + ") % " + std::to_string(entries) + ") * " +
           std::to_string(entry_bytes) + " + " + std::to_string(byte_offset);
}

}  // namespace korvella
