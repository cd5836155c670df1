// Delay lines, registers and counters. Each stands twice in the solve order:
// the early version outputs the stored word (and keeps a copy in its output
// cache), the late version stores the next word into the early version's slot.
// Only the run pass advances anything; a refresh shows the output cache. The
// cycle loop's readers take the value from the output cache, its one copy.
// A register, which stores only while enabled, has its cache written only
// after it stored: the store is logged, and the next cycle copies the logged
// words into their caches before any component runs.
#include <memory>
#include <string>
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

bool stores_when_enabled(ComponentKind kind) {
    return kind == com_register_bit || kind == com_register_word || kind == com_register_word_config;
}

// A logged store packs the cache's state index, the stored word's and its bytes into one word.
constexpr int64_t LOG_INDEX_BITS = 24;
constexpr int64_t LOG_BYTES_LIMIT = int64_t{1} << 15;
// A store's log costs a call in the cycle's code, more bytes than the cache store it saves in the cycles the
// register does not store. On a large board the bytes of code decide the rate (past some 200,000 components
// the code no longer fits the shared cache): past this many steps every cache is written each cycle.
constexpr size_t LOGGED_STEPS_MAX = 50'000;

bool fits_the_log(const CachedOutputs::Copy& copy) {
    const int64_t limit = int64_t{1} << LOG_INDEX_BITS;
    return copy.cache >= 0 && copy.cache < limit && copy.stored >= 0 && copy.stored < limit && copy.bytes > 0 &&
           copy.bytes < LOG_BYTES_LIMIT;
}

uint64_t log_entry(const CachedOutputs::Copy& copy) {
    return uint64_t(copy.cache) | uint64_t(copy.stored) << LOG_INDEX_BITS |
           uint64_t(copy.bytes) << (2 * LOG_INDEX_BITS);
}

CachedOutputs::Copy cache_copy(const Component& early) {
    return {get_state_index(early.memory.replay_index, 0), get_state_index(early.memory.index, 0),
            early.memory.index.size.amount, get_output_word_size(early.kind, 0, early.word_size).amount};
}

void add_stored_output(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    load_and_output(*entry.component, entry.component_index, 0, "1", 0, ctx);
}

// In a register's block of a store: the store goes to the log, from which the next cycle copies it into the cache.
void log_the_store(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& early = get_list_entry(*entry.components, entry.component->other_version);
    if (early.outputs.empty()) return;
    const CachedOutput* cached = cached_output(ctx, early.outputs[0].index);
    if (cached == nullptr || cached->log_number < 0) return;
    add_line_of(ctx, "log_register_store(", cached->log_number, ")");
}

bool logs_stores(const CodeGenContext& ctx) {
    return ctx.cached_outputs != nullptr && !ctx.cached_outputs->written_after.empty();
}

}  // namespace

void set_cached_outputs(const std::vector<Component>& components, CodeGenContext& ctx) {
    auto cached = std::make_shared<CachedOutputs>();
    for (const int64_t position : ctx.solve_order) {
        const Component& component = get_list_entry(components, position);
        if (component.is_late_version || !keeps_a_word(component.kind) || component.outputs.empty()) continue;
        const ValueStructure& output = component.outputs[0];
        // A bus has drivers besides this one, and a value without a slot or width is never stored.
        if (output.kind == wck_bus || store_output_early_return(component, 0)) continue;
        if (component.memory.replay_index == NO_ALLOC || component.memory.index == NO_ALLOC) continue;
        const CachedOutputs::Copy copy = cache_copy(component);
        const bool logged =
            stores_when_enabled(component.kind) && fits_the_log(copy) && ctx.solve_order.size() <= LOGGED_STEPS_MAX;
        const int64_t log_number = logged ? int64_t(cached->written_after.size()) : -1;
        set_key(cached->values, output.index, CachedOutput{copy.cache, copy.width, log_number});
        if (logged) cached->written_after.push_back(copy);
    }
    ctx.cached_outputs = std::move(cached);
}

void add_output_cache_log(const CodeGenContext& ctx, std::string& text) {
    if (!logs_stores(ctx)) return;
    const std::vector<CachedOutputs::Copy>& copies = ctx.cached_outputs->written_after;
    // A store writes the register's number, a short call in the cycle's code; a copy looks the number up.
    text += "const #OUTPUT_CACHE_COPIES = [";
    for (size_t k = 0; k < copies.size(); ++k) {
        if (k != 0) text += ", ";
        append_decimal(text, log_entry(copies[k]));
    }
    text += "]\nvar output_cache_log: [U32; ";
    append_decimal(text, int64_t(copies.size()));
    text += "]\nvar output_cache_log_count = 0\nvar output_caches_stale = true\n\n";
    text += "def log_register_store(number: Int) {\n";
    text += "    .output_cache_log[.output_cache_log_count] = U32 number\n";
    text += "    .output_cache_log_count += 1\n";
    text += "}\n\n";
    const std::string index_mask = decimal(get_max_size(LOG_INDEX_BITS));
    text += "def copy_output_cache(entry: U64) {\n";
    text += "    let cache = Int (entry & " + index_mask + ")\n";
    text += "    let stored = Int ((entry >> " + decimal(LOG_INDEX_BITS) + ") & " + index_mask + ")\n";
    text += "    var byte = Int (entry >> " + decimal(2 * LOG_INDEX_BITS) + ")\n";
    text += "    switch byte\n";
    for (const int64_t bytes : {int64_t{1}, int64_t{2}, int64_t{4}, int64_t{8}}) {
        text += "        case " + decimal(bytes) + " { store(#SIMULATION_STATE + cache, load(<U" + decimal(8 * bytes) +
                ">, #SIMULATION_STATE + stored)) }\n";
    }
    text += "        else {\n";
    text += "            while byte > 0 {\n";
    text += "                byte -= 1\n";
    text += "                store(#SIMULATION_STATE + cache + byte, load(<U8>, #SIMULATION_STATE + stored + byte))\n";
    text += "            }\n";
    text += "        }\n";
    text += "}\n\n";
    text += "def copy_output_caches() {\n";
    text += "    var k = 0\n";
    text += "    while k < " + decimal(int64_t(copies.size())) + " {\n";
    text += "        copy_output_cache(U64 #OUTPUT_CACHE_COPIES[k])\n";
    text += "        k += 1\n";
    text += "    }\n";
    text += "}\n\n";
}

void add_output_cache_copies(CodeGenContext& ctx) {
    if (!logs_stores(ctx)) return;
    // After a refresh, and so before the first cycle of every run, all of them: the state may have been
    // written from outside (a restored board's).
    add_line("if .output_caches_stale {", ctx);
    add_line("    copy_output_caches()", ctx);
    add_line("    .output_caches_stale = false", ctx);
    add_line("    .output_cache_log_count = 0", ctx);
    add_line("}", ctx);
    add_line("if .output_cache_log_count != 0 {", ctx);
    add_line("    var logged = 0", ctx);
    add_line("    while logged < .output_cache_log_count {", ctx);
    add_line("        copy_output_cache(U64 #OUTPUT_CACHE_COPIES[Int .output_cache_log[logged]])", ctx);
    add_line("        logged += 1", ctx);
    add_line("    }", ctx);
    add_line("    .output_cache_log_count = 0", ctx);
    add_line("}", ctx);
}

void add_output_caches_stale(const CodeGenContext& ctx, std::string& text) {
    if (logs_stores(ctx)) text += ".output_caches_stale = true\n\n    ";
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
    add_indented(ctx, [&] {
        store_bit(*entry.components, component.other_version, 0, plain_input(entry, 1, 1, ctx), ctx);
        log_the_store(entry, ctx);
    });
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
        log_the_store(entry, ctx);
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
