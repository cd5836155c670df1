#include "c_fused_values.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <unordered_map>

#include "call_facts.hpp"
#include "native/threads.hpp"
#include "program_walk.hpp"

namespace simlang {
namespace {

constexpr unsigned MAX_FUSE_THREADS = 8;
// Values of a fused declaration at most: a gate's expression is a handful.
constexpr int FUSED_VALUE_NODES_MAX = 48;

// A value the C text computes without side effects, each operand written once (no temporaries that a
// conditional or a helper would read twice), with at most `budget` nodes.
bool is_pure(const Program& p, int value, int& budget) {
    if (value < 0 || --budget < 0) return false;
    const Value& v = p.values[size_t(value)];
    switch (v.kind) {
    case vk_constant:
    case vk_variable:
    case vk_zero: return is_scalar_type(p.types, v.type);
    case vk_convert: return is_scalar_type(p.types, v.type) && is_pure(p, v.a, budget);
    case vk_unary: return is_pure(p, v.a, budget);
    case vk_binary:
        if (v.op == bo_concat || v.op == bo_div || v.op == bo_mod || v.operand_type == TYPE_STRING) return false;
        return is_pure(p, v.a, budget) && is_pure(p, v.b, budget);
    case vk_builtin:
        // A load from a constant address, as a circuit's state is read.
        return v.op == bi_load && v.count == 1 && is_scalar_type(p.types, v.type) &&
               p.values[size_t(p.value_lists[size_t(v.first)])].kind == vk_constant;
    default: return false;
    }
}

bool is_pure(const Program& p, int value) {
    int budget = FUSED_VALUE_NODES_MAX;
    return is_pure(p, value, budget);
}

// How often a function's body names each of its own plain locals, up to 3: its declaration, and every read
// and write (a place names its variable too).
struct UseCount {
    const Program& p;
    int function;
    std::vector<uint8_t>& uses;
    void operator()(int var) const {
        const Variable& v = p.variables[size_t(var)];
        if (v.function == function && !v.captured && uses[size_t(var)] < 3) ++uses[size_t(var)];
    }
};

// Whether a value loads from memory.
bool reads_memory_directly(const Program& p, int value) {
    if (value < 0) return false;
    const Value& v = p.values[size_t(value)];
    if (v.kind == vk_builtin && v.op == bi_load) return true;
    if (reads_memory_directly(p, v.a) || reads_memory_directly(p, v.b) || reads_memory_directly(p, v.c)) return true;
    for (int i = 0; i < v.count; ++i)
        if (reads_memory_directly(p, p.value_lists[size_t(v.first + i)])) return true;
    return false;
}

// The values of a statement that may read a fused value, pure as a whole; -1 when there are none.
struct ReaderValues {
    int first = -1;
    int second = -1;
};

ReaderValues reader_values(const Program& p, const Action& a) {
    switch (a.kind) {
    case ak_declare:
        if (a.a >= 0 && is_pure(p, a.a)) return {a.a, -1};
        return {};
    case ak_assign:
        if (p.values[size_t(a.a)].kind == vk_variable && is_pure(p, a.b)) return {a.b, -1};
        return {};
    case ak_if:
        if (is_pure(p, a.a)) return {a.a, -1};
        return {};
    case ak_eval: {
        const Value& v = p.values[size_t(a.a)];
        if (v.kind != vk_builtin || v.op != bi_store || v.count != 2) return {};
        const int address = p.value_lists[size_t(v.first)], stored = p.value_lists[size_t(v.first + 1)];
        if (!is_pure(p, address) || !is_pure(p, stored)) return {};
        return {address, stored};
    }
    default: return {};
    }
}

struct FuseWalk {
    const Program& p;
    int function;
    const std::vector<uint8_t>& uses;
    std::vector<uint8_t>& assigned;  // own locals written after their declaration
    std::vector<int>& fused;
};

// What a fused value reads when it is computed at its reader's place, its own and those of the values fused into it.
struct FusedReads {
    std::vector<int> locals{};  // plain locals of the function
    bool reads_memory = false;  // a load, or a variable that a call could change (a global, a captured one)
    int height = 0;             // of the chain of fused values down to it
    int nodes = 0;
};

bool is_own_local(const FuseWalk& w, int var) {
    const Variable& v = w.p.variables[size_t(var)];
    return v.function == w.function && !v.captured;
}

// Marks the function's own plain locals that a statement assigns after their declaration (or a loop counts).
void mark_assigned(const FuseWalk& w, int block, std::vector<uint8_t>& assigned) {
    const ActionBlock& b = w.p.blocks[size_t(block)];
    for (int i = 0; i < b.count; ++i) {
        const Action& a = w.p.actions[size_t(w.p.action_lists[size_t(b.first + i)])];
        const int var = written_variable(w.p, a);
        if (var >= 0 && is_own_local(w, var)) assigned[size_t(var)] = 1;
        for (int inner : inner_blocks(w.p, a)) mark_assigned(w, inner, assigned);
    }
}

bool is_candidate(const FuseWalk& w, const Action& a) {
    if (a.kind != ak_declare || a.a < 0) return false;
    const Variable& v = w.p.variables[size_t(a.var)];
    return is_own_local(w, a.var) && w.uses[size_t(a.var)] == 2 && is_scalar_type(w.p.types, v.type) &&
           w.p.values[size_t(a.a)].type == v.type && is_pure(w.p, a.a);
}

// What the declaration's value reads, through the values already fused into it.
FusedReads reads_of_value(const FuseWalk& w, int value, const std::unordered_map<int, FusedReads>& fused_reads) {
    FusedReads r{};
    int budget = FUSED_VALUE_NODES_MAX;
    is_pure(w.p, value, budget);
    r.nodes = FUSED_VALUE_NODES_MAX - budget;
    std::vector<int> named{};
    auto visit = [&](int var) { named.push_back(var); };
    visit_value(w.p, value, visit);
    for (int var : named) {
        const auto inner = fused_reads.find(var);
        if (w.fused[size_t(var)] >= 0 && inner != fused_reads.end()) {
            r.locals.insert(r.locals.end(), inner->second.locals.begin(), inner->second.locals.end());
            r.reads_memory = r.reads_memory || inner->second.reads_memory;
            r.height = std::max(r.height, inner->second.height);
            r.nodes += inner->second.nodes;
        } else if (is_own_local(w, var)) {
            r.locals.push_back(var);
        } else {
            r.reads_memory = true;
        }
    }
    r.reads_memory = r.reads_memory || reads_memory_directly(w.p, value);
    ++r.height;
    return r;
}

void fuse_block(FuseWalk& w, int block) {
    const ActionBlock& b = w.p.blocks[size_t(block)];
    auto action_at = [&](int k) -> const Action& { return w.p.actions[size_t(w.p.action_lists[size_t(b.first + k)])]; };
    // The statement that reads each local named once, where that read may take its value.
    std::unordered_map<int, int> reader_at{};
    for (int k = 0; k < b.count; ++k) {
        const Action& a = action_at(k);
        for (int inner : inner_blocks(w.p, a)) fuse_block(w, inner);
        const ReaderValues reader = reader_values(w.p, a);
        auto note_read = [&](int var) {
            if (is_own_local(w, var) && w.uses[size_t(var)] == 2) reader_at[var] = k;
        };
        if (reader.first >= 0) visit_value(w.p, reader.first, note_read);
        if (reader.second >= 0) visit_value(w.p, reader.second, note_read);
    }
    std::unordered_map<int, FusedReads> fused_reads{};
    for (int i = 0; i < b.count; ++i) {
        const Action& a = action_at(i);
        if (!is_candidate(w, a)) continue;
        const auto reader = reader_at.find(a.var);
        if (reader == reader_at.end() || reader->second <= i) continue;
        FusedReads r = reads_of_value(w, a.a, fused_reads);
        if (r.height > FUSED_CHAIN_MAX || r.nodes > FUSED_VALUE_NODES_MAX) continue;
        // Past other statements only what none of them can change: locals written by their declaration alone,
        // which lies before the value's own. Memory, and variables a call could change, only into the next one.
        const bool settled = !r.reads_memory && std::none_of(r.locals.begin(), r.locals.end(),
                                                             [&](int var) { return w.assigned[size_t(var)] != 0; });
        if (reader->second != i + 1 && !settled) continue;
        w.fused[size_t(a.var)] = a.a;
        fused_reads.emplace(a.var, std::move(r));
    }
}

}  // namespace

std::vector<int> fused_values(const Program& program) {
    const Program& p = program;
    std::vector<int> fused(p.variables.size(), -1);
    std::vector<uint8_t> uses(p.variables.size(), 0);
    std::vector<uint8_t> assigned(p.variables.size(), 0);
    // Each function's walk touches its own variables alone, so the functions are walked side by side.
    std::atomic<size_t> next{0};
    const size_t count = p.functions.size();
    const size_t threads = std::min<size_t>(count, std::min(korvella::usable_cores(), MAX_FUSE_THREADS));
    const std::vector<std::exception_ptr> errors = korvella::on_threads(threads, [&](size_t) {
        for (size_t f = next++; f < count; f = next++) {
            const Function& fn = p.functions[f];
            if (fn.body < 0) continue;
            UseCount counter{p, int(f), uses};
            visit_block(p, fn.body, counter);
            FuseWalk w{p, int(f), uses, assigned, fused};
            mark_assigned(w, fn.body, assigned);
            fuse_block(w, fn.body);
        }
    });
    for (const std::exception_ptr& error : errors)
        if (error) std::rethrow_exception(error);
    return fused;
}

}  // namespace simlang
