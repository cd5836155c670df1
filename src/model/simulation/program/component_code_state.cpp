// Delay lines, registers and counters. Each stands twice in the solve order:
// the early version outputs the stored word (and keeps a copy in its output
// cache), the late version stores the next word into the early version's slot.
// Only the run pass advances anything; a refresh shows the output cache. The
// cycle loop's readers take the value from the output cache, its one copy.
#include <memory>
#include <utility>

#include "model/core/prototype_list.hpp"
#include "model/simulation/program/component_code_rules.hpp"

namespace korvella {

namespace {

bool keeps_a_word(ComponentKind kind) {
    switch (kind) {
    case com_delay_line_bit:
    case com_register_bit:
    case com_counter:
    case com_register_word:
    case com_register_word_config:
    case com_delay_line_word:
    case com_delay_line_word_config: return true;
    default: return false;
    }
}

void add_stored_output(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    load_and_output(*entry.component, entry.component_index, 0, "1", 0, ctx);
}

}  // namespace

void set_cached_outputs(const std::vector<Component>& components, CodeGenContext& ctx) {
    auto cached = std::make_shared<CachedOutputs>();
    for (const Component& component : components) {
        if (component.is_late_version || !keeps_a_word(component.kind) || component.outputs.empty()) continue;
        const ValueStructure& output = component.outputs[0];
        // A bus has drivers besides this one, and a value without a slot or width is never stored.
        if (output.kind == wck_bus || store_output_early_return(component, 0)) continue;
        if (component.memory.replay_index == NO_ALLOC) continue;
        const int64_t width = get_output_word_size(component.kind, 0, component.word_size).amount;
        set_key(*cached, output.index, CachedOutput{get_state_index(component.memory.replay_index, 0), width});
    }
    ctx.cached_outputs = std::move(cached);
}

void add_delay_line_bit_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& component = *entry.component;
    if (!component.is_late_version) {
        add_stored_output(entry, ctx);
        return;
    }
    store_bit(*entry.components, component.other_version, 0, plain_input(entry, 0, 1, ctx), ctx);
}

void add_register_bit_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& component = *entry.component;
    if (!component.is_late_version) {
        add_stored_output(entry, ctx);
        return;
    }
    if (ctx.refresh_pass) return;
    add_line("if " + plain_input(entry, 0, 1, ctx) + " == 1 {", ctx);
    add_indented(ctx,
                 [&] { store_bit(*entry.components, component.other_version, 0, plain_input(entry, 1, 1, ctx), ctx); });
    add_line("}", ctx);
}

// Written in both passes: the refresh pass keeps the empty if/else frame.
void add_counter_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& component = *entry.component;
    if (!component.is_late_version) {
        add_stored_output(entry, ctx);
        return;
    }
    const Component& early = get_list_entry(*entry.components, component.other_version);
    const int64_t early_index = component.other_version;
    add_line("if " + plain_input(entry, 0, 1, ctx) + " == 1 {\n", ctx);
    add_indented(
        ctx, [&] { store_word(*entry.components, early_index, 0, plain_input(entry, 1, early.word_size, ctx), ctx); });
    add_line("} else {\n", ctx);
    const std::string stored = load_memory_word(early, early.word_size);
    add_indented(ctx, [&] { store_word(*entry.components, early_index, 0, "(" + stored + " + 1)", ctx); });
    add_line("}", ctx);
}

void add_register_word_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& component = *entry.component;
    if (!component.is_late_version) {
        add_stored_output(entry, ctx);
        return;
    }
    if (ctx.refresh_pass) return;
    add_line("if " + plain_input(entry, 0, 1, ctx) + " == 1 {", ctx);
    add_indented(ctx, [&] {
        store_word(*entry.components, component.other_version, 0, plain_input(entry, 1, component.word_size, ctx), ctx);
    });
    add_line("}", ctx);
}

void add_delay_line_word_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& component = *entry.component;
    if (!component.is_late_version) {
        add_stored_output(entry, ctx);
        return;
    }
    if (ctx.refresh_pass) return;
    store_word(*entry.components, component.other_version, 0, plain_input(entry, 0, component.word_size, ctx), ctx);
}

}  // namespace korvella
